#include "instrument/VARN_M_Container.h"

#include <algorithm>
#include <string>
#include <vector>

#include "addin/AWU_AAddIn.h"
#include "addin/AW_HostLink.h"
#include "addin/VARN_M_Ci18n.h"
#include "addin/VARN_M_IniFile.h"
#include "baselib/forms/BTL_MessageBox.h"
#include "baselib/values/BTL_Stream.h"
#include "instrument/AWU_UnzipReader.h"
#include "instrument/AWU_ZipWriter.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/vcl/Exceptions.h"
#include "platform/win/Kernel32.h"

namespace VARN_M {

const char kDefaultContainerPassword[] = "TuRoKa_SNELWARDI_Q";

AnsiString GetContainerPassword() {
    // Without a host there is no settings file of the add-in to read.
    AWU::AAddIn* fw = AWU::AAddIn::CurrentFramework();
    if (!AW::HostLink() || !fw) return AnsiString(kDefaultContainerPassword);
    return AnsiString(CIniFile::ReadContainerPassword(fw->GetIniFileName()));
}

namespace {

// Damaged: the entry's data failed. Under a password that may be a wrong one: the header holds
// one check byte, which a wrong password passes once in 256 times.
enum class EReadResult { Text, Nothing, WrongPassword, Damaged };

// One attempt with one password; the text is set only on success.
EReadResult ReadWith(const UnicodeString& fileName, const AnsiString& password, std::string& text);

void ReportWrongPassword(const UnicodeString& fileName) {
    // The file name is inserted as it stands, never used as a format.
    UnicodeString message = Text(300000080);
    int at = message.Pos(u"%s");
    if (at > 0) {
        message.Delete(at, 2);
        message.Insert(fileName, at);
    } else {
        message += u" " + fileName;
    }
    BTL::MessageBoxW(message.c_str(), MB_OK | MB_ICONERROR);
}

bool FileExists(const UnicodeString& name) {
    DWORD a = GetFileAttributesW(name.c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

// Larger declared sizes are not trusted for the first allocation: the buffer grows with the data.
constexpr uint32_t kFirstBuffer = 16u * 1024 * 1024;

}  // namespace

UnicodeString ContainerFileName(const UnicodeString& target) {
    std::u16string name = target.str();
    size_t folderEnd = name.find_last_of(u"\\/");
    size_t dot = name.find_last_of(u'.');
    if (dot == std::u16string::npos || (folderEnd != std::u16string::npos && dot < folderEnd)) return target;
    std::u16string ext = name.substr(dot + 1);
    if (ext == u"xml" || ext == u"orq") name.replace(dot + 1, std::u16string::npos, u"zrq");
    return UnicodeString(name);
}

bool WriteContainerFileVia(const UnicodeString& text, const UnicodeString& target, const UnicodeString& scratchFile) {
    UnicodeString archive = ContainerFileName(target);
    struct ScratchRemover {
        const UnicodeString& name;
        ~ScratchRemover() { DeleteFileW(name.c_str()); }
    } remover{scratchFile};
    if (!WriteTextFile(AnsiString(text), scratchFile) || !FileExists(scratchFile)) return false;

    AnsiString password = GetContainerPassword();
    HZIP zip = AWU::CreateZipFile(archive, password.c_str());
    if (!zip) return false;
    uint32_t added = AWU::AddFileToZip(zip, kContainerEntryName, scratchFile);
    uint32_t closed = AWU::CloseZipFile(zip);
    return added == AWU::kZipOk && closed == AWU::kZipOk;
}

bool WriteContainerFile(const UnicodeString& text, const UnicodeString& target) {
    return WriteContainerFileVia(text, target, GetWorkingFileName(kContainerScratchFile));
}

bool SaveDataFile(const AnsiString& text, const UnicodeString& fileName) {
    return WriteContainerFile(UnicodeString(text), fileName);
}

AnsiString ReadContainerFile(const UnicodeString& fileName) {
    if (!FileExists(fileName)) return AnsiString();
    std::string text;
    const AnsiString password = GetContainerPassword();
    EReadResult result = ReadWith(fileName, password, text);
    bool refused = result == EReadResult::WrongPassword;
    const AnsiString stored(kDefaultContainerPassword);
    if ((refused || result == EReadResult::Damaged) && password != stored) {
        result = ReadWith(fileName, stored, text);
        refused = refused || result == EReadResult::WrongPassword;
    }
    if (result != EReadResult::Text && refused) ReportWrongPassword(fileName);
    if (result != EReadResult::Text) return AnsiString();
    size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return AnsiString(std::move(text));
}

namespace {

EReadResult ReadWith(const UnicodeString& fileName, const AnsiString& password, std::string& text) {
    HZIP unzip = OpenUnzipFile(fileName, password.c_str());
    if (!unzip) return EReadResult::Nothing;
    struct Closer {
        HZIP h;
        ~Closer() { CloseUnzipFile(h); }
    } closer{unzip};

    int index = -1;
    TUnzipEntry entry;
    if (FindUnzipItem(unzip, kContainerEntryName, true, &index, &entry) != AWU::kZipOk) return EReadResult::Nothing;
    std::string read;
    std::vector<char> buffer(std::min(entry.uncompressedSize, kFirstBuffer) + 1);
    const size_t capacity = buffer.size() - 1;
    for (;;) {
        uint32_t r = UnzipItemToMemory(unzip, index, buffer.data(), static_cast<uint32_t>(capacity));
        if (r == AWU::kZipMore) {
            read.append(buffer.data(), capacity);
            continue;
        }
        if (r == AWU::kZipBadPassword) return EReadResult::WrongPassword;
        if (r != AWU::kZipOk) return EReadResult::Damaged;
        // The reader has checked that the entry has exactly its declared size.
        size_t rest = entry.uncompressedSize > read.size() ? entry.uncompressedSize - read.size() : 0;
        read.append(buffer.data(), std::min(rest, capacity));
        break;
    }
    text = std::move(read);
    return EReadResult::Text;
}

}  // namespace

AnsiString LoadDataFileText(const UnicodeString& fileName) {
    // The type is in the file's own name; a folder called "x.zrq" says nothing about it.
    size_t folderEnd = fileName.str().find_last_of(u"\\/");
    UnicodeString upper =
        UnicodeString(folderEnd == std::u16string::npos ? fileName.str() : fileName.str().substr(folderEnd + 1)).UpperCase();
    if (upper.Contains(u".ZRQ")) return ReadContainerFile(fileName);
    if (!upper.Contains(u".XML") && !upper.Contains(u".ORQ")) return AnsiString();
    // Read only, others may go on reading and writing it (open mode 64).
    BTL::CFileStream file(fileName, 64);
    return file.ReadAll();
}

}  // namespace VARN_M
