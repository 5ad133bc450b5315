// The working copy of the grid dialogs' template database and the connection to it.
#pragma once

#include "platform/unidac/Uni.h"
#include "platform/vcl/UnicodeString.h"

namespace VARN_M {

// The working copy: the working folder's "database.db".
UnicodeString GridDatabaseCopyPath();
// The template beside the add-in library.
UnicodeString GridDatabaseTemplatePath();
// Copies the template over the working copy and connects to it; raises with the reason when
// the template is missing or cannot be copied.
void ConnectGridDatabase(TUniConnection& connection);

}  // namespace VARN_M
