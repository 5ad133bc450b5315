// The working folder and the names of the working files in it, and the text-file writer the
// container rests on.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/UnicodeString.h"

namespace VARN_M {

// The folder below the base library's temporary folder.
inline constexpr const char16_t* kWorkingFolderName = u"KELDRIX_ZENTA";

// Working files; every write replaces the file.
inline constexpr const char16_t* kTempImportFile = u"KELDRIX_ZENTA_Temp_Import.zrq";
inline constexpr const char16_t* kTempExportFile = u"KELDRIX_ZENTA_Temp_Export.zrq";
inline constexpr const char16_t* kTempSequencesFile = u"KELDRIX_ZENTA_Temp_Sequences.zrq";
inline constexpr const char16_t* kDefaultSequencesFile = u"KELDRIX_ZENTA_ZRQ_Def_Sequences.zrq";
inline constexpr const char16_t* kTempLanguageFile = u"KELDRIX_ZENTA_Temp_Lang.zrq";
inline constexpr const char16_t* kContainerScratchFile = u"Temp_File.zr";
inline constexpr const char16_t* kXmlScratchFile = u"Temp_XML_File.xml";
inline constexpr const char16_t* kDefinitionListFile = u"Def.json";
inline constexpr const char16_t* kTempDatabaseFile = u"database.db";
inline constexpr const char16_t* kKeptDataSetFile = u"KELDRIX ZENTA.zrq";

// The working folder inside the given temporary folder (which ends with a separator):
// temporary folder, "KELDRIX_ZENTA", "\".
UnicodeString WorkingFolderIn(const UnicodeString& tempPath);
// A working file's full name: temporary folder, "KELDRIX_ZENTA", "\", file name.
UnicodeString WorkingFileNameIn(const UnicodeString& tempPath, const UnicodeString& fileName);
// The data file of an import (true) or of an export (false).
UnicodeString TempDataFileNameIn(const UnicodeString& tempPath, bool import);

// The working folder below the base library's temporary folder, ending with a separator.
UnicodeString GetWorkingFolder();
// A working file's full name in the working folder.
UnicodeString GetWorkingFileName(const UnicodeString& fileName);
// The full name of the data file of an import (true) or of an export (false).
UnicodeString GetTempDataFileName(bool import);

// The host's option "ShowWarningAfterCancel" (section "OPTIONS" of its zv.ini in the user's ini
// folder), trimmed and compared with "TRUE" without regard to case; read at every call, so the
// host's own changes count at once. A missing file or key reads "FALSE".
bool GetShowWarningAfterCancel();
// The same on a given zv.ini.
bool ReadShowWarningAfterCancel(const UnicodeString& zvIniFile);

// Creates or replaces the file and writes the text; a text that names "UTF-8" (in any case) is
// converted from the ANSI code page to UTF-8 first. No byte-order mark. Raises EFCreateError when
// the file cannot be created and EWriteError when it cannot be written.
bool WriteTextFile(const AnsiString& text, const UnicodeString& fileName);

}  // namespace VARN_M
