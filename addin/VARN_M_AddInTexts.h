// The numbers of the language-file texts that the add-in's menus and commands show, named by what
// the text says. It includes every other subsystem's names, so that one unit sees them all and a
// name given twice does not build.
#pragma once

#include "export/VARN_M_ExportTexts.h"
#include "instrument/VARN_M_InstrumentTexts.h"
#include "xml/VARN_M_XmlTexts.h"

namespace VARN_M::texts {

// ---- the menus ----
constexpr int kMenuSettings = 300000002;
constexpr int kMenuHelp = 300000013;
constexpr int kMenuManual = 300000014;
constexpr int kMenuHints = 300000015;

// ---- the rights of the commands ----
constexpr int kNoImportRights = 300010132;  // installation testing and database level 5
constexpr int kNoExportRight = 300010133;   // database level 6

}  // namespace VARN_M::texts
