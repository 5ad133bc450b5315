/*
 * Builds the full names of the working files, reads one host option and writes text files. The
 * functions ending in "In" take the temporary folder as a parameter; their counterparts without it
 * pass in the base library's folder.
 */
#include "instrument/VARN_M_WorkingFiles.h"

#include <string>

#include "addin/VARN_M_Ci18n.h"
#include "baselib/config/Btl_paths.h"
#include "instrument/VARN_M_InstrumentTexts.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/IniFiles.h"
#include "platform/win/CodePage.h"
#include "platform/win/Kernel32.h"

namespace VARN_M {

UnicodeString WorkingFolderIn(const UnicodeString& tempPath) {
    return tempPath + kWorkingFolderName + u"\\";
}

UnicodeString WorkingFileNameIn(const UnicodeString& tempPath, const UnicodeString& fileName) {
    return WorkingFolderIn(tempPath) + fileName;
}

UnicodeString TempDataFileNameIn(const UnicodeString& tempPath, bool import) {
    return WorkingFileNameIn(tempPath, import ? kTempImportFile : kTempExportFile);
}

UnicodeString GetWorkingFolder() { return WorkingFolderIn(BTL::GetTempPathW()); }

UnicodeString GetWorkingFileName(const UnicodeString& fileName) {
    return WorkingFileNameIn(BTL::GetTempPathW(), fileName);
}

UnicodeString GetTempDataFileName(bool import) { return TempDataFileNameIn(BTL::GetTempPathW(), import); }

bool ReadShowWarningAfterCancel(const UnicodeString& zvIniFile) {
    TIniFile ini(zvIniFile);
    return ini.ReadString(u"OPTIONS", u"ShowWarningAfterCancel", u"FALSE").Trim().UpperCase() == u"TRUE";
}

bool GetShowWarningAfterCancel() { return ReadShowWarningAfterCancel(BTL::GetUserIniPath() + u"zv.ini"); }

bool WriteTextFile(const AnsiString& text, const UnicodeString& fileName) {
    std::string bytes = text.str();
    // The text arrives in the ANSI code page, so one that declares UTF-8 must be converted or its
    // bytes would contradict the declaration. The name counts anywhere in the text, not just in an
    // XML declaration.
    if (text.UpperCase().Pos("UTF-8") > 0) bytes = codepage::Utf16ToUtf8(codepage::ToUtf16(bytes, CP_ACP));
    HANDLE h = CreateFileW(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw EFCreateError(Text(texts::kFileNotCreated, fileName));
    DWORD written = 0;
    // An empty text needs no write: CREATE_ALWAYS has already left a file of length zero.
    bool ok = bytes.empty() ||
              (WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size());
    // Closed before any write error is raised, so the handle does not leak; a failed close counts
    // as a failed write.
    bool closed = CloseHandle(h) != FALSE;
    if (!ok || !closed) throw EWriteError(Text(texts::kFileNotWritten, fileName));
    return true;
}

}  // namespace VARN_M
