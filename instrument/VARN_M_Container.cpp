#include "instrument/VARN_M_Container.h"

#include <algorithm>
#include <new>
#include <string>
#include <vector>

#include "addin/AWU_AAddIn.h"
#include "addin/AW_HostLink.h"
#include "addin/VARN_M_Ci18n.h"
#include "addin/VARN_M_IniFile.h"
#include "baselib/config/BTL_SettingRange.h"
#include "baselib/forms/BTL_MessageBox.h"
#include "baselib/values/BTL_Stream.h"
#include "instrument/AWU_UnzipReader.h"
#include "instrument/AWU_ZipWriter.h"
#include "instrument/VARN_M_InstrumentTexts.h"
#include "instrument/VARN_M_WorkingFiles.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/IniFiles.h"
#include "platform/win/Kernel32.h"

namespace VARN_M {

const char kDefaultContainerPassword[] = "TuRoKa_SNELWARDI_Q";

AnsiString GetContainerPassword() {
    // Without a host there is no settings file of the add-in to read.
    AWU::AAddIn* fw = AWU::AAddIn::CurrentFramework();
    if (!AW::HostLink() || !fw) return AnsiString(kDefaultContainerPassword);
    return AnsiString(CIniFile::ReadContainerPassword(fw->GetIniFileName()));
}

int ContainerLimitMB() {
    AWU::AAddIn* fw = AWU::AAddIn::CurrentFramework();
    int mb = kDefaultContainerLimitMB;
    if (AW::HostLink() && fw) mb = TIniFile(fw->GetIniFileName()).ReadInteger(u"SPECIFIC", kContainerLimitKey, mb);
    return BTL::ClampSetting(mb, 1, kHighestContainerLimitMB);
}

namespace {

// Damaged: the entry's data failed. Under a password that may be a wrong one: the header holds
// one check byte, which a wrong password passes once in 256 times. TooLarge: the entry is larger
// than the limit, or memory ran out while it was read. Unsupported: a compression method this
// reader lacks.
enum class EReadResult { Text, Nothing, WrongPassword, Damaged, TooLarge, Unsupported };

// One attempt with one password; the text is set only on success, the method of the entry
// whenever it was found.
EReadResult ReadWith(const UnicodeString& fileName, const AnsiString& password, uint64_t limit, std::string& text,
                     int& method);

// A container that cannot be read for a reason the user can act on; the file name and the
// number go in as arguments, never as part of the format.
void ReportUnreadable(int textId, const UnicodeString& fileName, int number) {
    UnicodeString message = BTL::FormatOutsideText(Text(textId), {fileName, number}, 0, "container message");
    BTL::MessageBoxW(message.c_str(), MB_OK | MB_ICONERROR);
}

void ReportWrongPassword(const UnicodeString& fileName) {
    // The file name is inserted as it stands, never used as a format.
    UnicodeString message = Text(texts::kContainerPasswordWrong);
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
    bool told = false;
    return ReadContainerFile(fileName, told);
}

AnsiString ReadContainerFile(const UnicodeString& fileName, bool& told) {
    if (!FileExists(fileName)) return AnsiString();
    std::string text;
    const AnsiString password = GetContainerPassword();
    const int limitMB = ContainerLimitMB();
    const uint64_t limit = uint64_t(limitMB) * 1024 * 1024;
    int method = 0;
    EReadResult result = ReadWith(fileName, password, limit, text, method);
    bool refused = result == EReadResult::WrongPassword;
    const AnsiString stored(kDefaultContainerPassword);
    if ((refused || result == EReadResult::Damaged) && password != stored) {
        result = ReadWith(fileName, stored, limit, text, method);
        refused = refused || result == EReadResult::WrongPassword;
    }
    if (result == EReadResult::TooLarge) ReportUnreadable(texts::kContainerTooLarge, fileName, limitMB);
    if (result == EReadResult::Unsupported)
        ReportUnreadable(texts::kContainerMethodUnsupported, fileName, method);
    if (result != EReadResult::Text && refused) ReportWrongPassword(fileName);
    if (result != EReadResult::Text) {
        told = result == EReadResult::TooLarge || result == EReadResult::Unsupported || refused;
        return AnsiString();
    }
    size_t zero = text.find('\0');
    if (zero != std::string::npos) text.resize(zero);
    return AnsiString(std::move(text));
}

namespace {

EReadResult ReadWith(const UnicodeString& fileName, const AnsiString& password, uint64_t limit, std::string& text,
                     int& method) try {
    HZIP unzip = OpenUnzipFile(fileName, password.c_str());
    if (!unzip) return EReadResult::Nothing;
    struct Closer {
        HZIP h;
        ~Closer() { CloseUnzipFile(h); }
    } closer{unzip};

    int index = -1;
    TUnzipEntry entry;
    if (FindUnzipItem(unzip, kContainerEntryName, true, &index, &entry) != AWU::kZipOk) return EReadResult::Nothing;
    method = entry.method;
    // The reader never delivers more than the declared size, so this bounds what is inflated.
    if (entry.uncompressedSize > limit) return EReadResult::TooLarge;
    std::string read;
    std::vector<char> buffer(std::min(entry.uncompressedSize, kFirstBuffer) + 1);
    const size_t capacity = buffer.size() - 1;
    for (;;) {
        uint32_t r = UnzipItemToMemory(unzip, index, buffer.data(), static_cast<uint32_t>(capacity));
        if (r == AWU::kZipMore) {
            if (read.size() + capacity > limit) return EReadResult::TooLarge;
            read.append(buffer.data(), capacity);
            continue;
        }
        if (r == AWU::kZipBadPassword) return EReadResult::WrongPassword;
        if (r == AWU::kZipUnsupported) return EReadResult::Unsupported;
        if (r != AWU::kZipOk) return EReadResult::Damaged;
        // The reader has checked that the entry has exactly its declared size.
        size_t rest = entry.uncompressedSize > read.size() ? entry.uncompressedSize - read.size() : 0;
        read.append(buffer.data(), std::min(rest, capacity));
        break;
    }
    text = std::move(read);
    return EReadResult::Text;
} catch (const std::bad_alloc&) {
    return EReadResult::TooLarge;
}

}  // namespace

AnsiString LoadDataFileText(const UnicodeString& fileName) {
    bool told = false;
    return LoadDataFileText(fileName, told);
}

AnsiString LoadDataFileText(const UnicodeString& fileName, bool& told) {
    // The type is in the file's own name; a folder called "x.zrq" says nothing about it.
    size_t folderEnd = fileName.str().find_last_of(u"\\/");
    UnicodeString upper =
        UnicodeString(folderEnd == std::u16string::npos ? fileName.str() : fileName.str().substr(folderEnd + 1)).UpperCase();
    if (upper.Contains(u".ZRQ")) return ReadContainerFile(fileName, told);
    if (!upper.Contains(u".XML") && !upper.Contains(u".ORQ")) return AnsiString();
    // Read only, others may go on reading and writing it (open mode 64).
    BTL::CFileStream file(fileName, 64);
    // The same bound as a container's text: a text's length is an int, and memory is finite.
    const int limitMB = ContainerLimitMB();
    try {
        if (file->Size() > int64_t(limitMB) * 1024 * 1024) {
            ReportUnreadable(texts::kContainerTooLarge, fileName, limitMB);
            told = true;
            return AnsiString();
        }
        return file.ReadAll();
    } catch (const std::bad_alloc&) {
        ReportUnreadable(texts::kContainerTooLarge, fileName, limitMB);
        told = true;
        return AnsiString();
    }
}

}  // namespace VARN_M
