#include "instrument/VARN_M_WorkingFiles.h"

#include <string>

#include "platform/vcl/Exceptions.h"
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

bool WriteTextFile(const AnsiString& text, const UnicodeString& fileName) {
    std::string bytes = text.str();
    if (text.UpperCase().Pos("UTF-8") > 0) bytes = codepage::Utf16ToUtf8(codepage::ToUtf16(bytes, CP_ACP));
    HANDLE h = CreateFileW(fileName.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) throw EFCreateError(u"Cannot create file \"" + fileName + u"\"");
    DWORD written = 0;
    bool ok = bytes.empty() ||
              (WriteFile(h, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) && written == bytes.size());
    bool closed = CloseHandle(h) != FALSE;
    if (!ok || !closed) throw EWriteError(u"Cannot write file \"" + fileName + u"\"");
    return true;
}

}  // namespace VARN_M
