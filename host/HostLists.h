// The host's list dialogs ("CLST" and its kinds) as the add-in reaches them.
#pragma once

namespace host {

// NewLink/DelLink and the methods of "CLST", "ALST_Base", "CLST_EI_Facility", "CLST_Inventory"
// and "CLST_Customer" ("CLST_VDE_0100" is the installation test's).
void RegisterListMethods();

}  // namespace host
