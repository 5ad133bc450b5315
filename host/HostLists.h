// The host's list dialogs ("CLST" and its kinds) as the add-in reaches them.
#pragma once

namespace host {

// NewLink/DelLink and the methods of "CLST", "ALST_Base", "CLST_EI_Facility", "CLST_Inventory",
// "CLST_VDE_0100" and "CLST_Customer".
void RegisterListMethods();

}  // namespace host
