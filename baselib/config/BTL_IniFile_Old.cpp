/*
 * Walks the keys of one Windows ini section and hands each name to an action object. DoReadAll
 * does the walk; ReadAll and GetAllKeys differ in the action they pass. CallRead goes through the
 * virtual Read, so CSectionReader reuses the walk with an empty section name. MIniFile and
 * CIniFile3 work apart from this, on an owned in-memory ini.
 */
#include "baselib/config/BTL_IniFile_Old.h"

#include <vector>

#include "platform/win/CodePage.h"

namespace BTL {
namespace {

class CallRead : public CIniFile::AReadAction {
public:
    explicit CallRead(CIniFile* ini) : ini_(ini) {}
    void Perform(const UnicodeString& name) override { ini_->Read(name); }

private:
    CIniFile* ini_;
};

class AppendName : public CIniFile::AReadAction {
public:
    explicit AppendName(TStrings* list) : list_(list) {}
    void Perform(const UnicodeString& name) override { list_->Add(name); }

private:
    TStrings* list_;
};

constexpr unsigned kNameBuffer = 65535;

}  // namespace

CIniFile::CIniFile(const UnicodeString& section, ReadAction action) : WIN::CIniFileW(section), action_(std::move(action)) {}
CIniFile::CIniFile(const UnicodeString& section, const UnicodeString& fileName, ReadAction action)
    : WIN::CIniFileW(section, fileName), action_(std::move(action)) {}
CIniFile::CIniFile(const UnicodeString& section, const UnicodeString& fileName, const UnicodeString& folder,
                   ReadAction action)
    : WIN::CIniFileW(section, fileName, folder), action_(std::move(action)) {}

void CIniFile::Read(const UnicodeString& name) {
    if (action_) action_(name, this);
}

void CIniFile::DoReadAll(AReadAction& action) {
    // The names come as one block of NUL-terminated strings ended by an empty one, and the zero
    // fill guarantees that end. For "a", "bc" the walk stops at 0, 2 and 5, where it finds the
    // empty name.
    std::vector<char> buf(kNameBuffer, 0);
    DWORD n = GetKeys(buf.data(), kNameBuffer);
    if (n == 0) return;
    size_t pos = 0;
    while (pos < kNameBuffer && buf[pos]) {
        std::string name(buf.data() + pos);
        action.Perform(UnicodeString(codepage::ToUtf16(name, CP_ACP)));
        pos += name.size() + 1;
    }
}

void CIniFile::ReadAll() {
    CallRead action(this);
    DoReadAll(action);
}

void CIniFile::GetAllKeys(TStrings* list) {
    AppendName action(list);
    DoReadAll(action);
}

void CIniFile::ReadSections(TStrings* list) { BTL::ReadSections(GetIniFileName(), list); }

CSectionReader::CSectionReader(const UnicodeString& fileName, SectionAction action)
    : CIniFile(u"", fileName, nullptr), sectionAction_(std::move(action)) {}

void CSectionReader::Read(const UnicodeString& name) {
    if (sectionAction_) sectionAction_(name, FilePtr());
}

bool CSectionReader::SectionExists(const UnicodeString& section) { return BTL::SectionExists(GetIniFileName(), section); }

void MIniFile::ReadValues(const UnicodeString& section, TStrings* values) {
    values->Clear();
    // Goes through the reference to the owner's pointer, so an ini object must exist by now; a
    // default-made CIniFile3 has none until Init.
    for (const auto& key : ini_->KeyNames(section)) values->Add(ini_->ReadString(section, key, UnicodeString()));
}

CIniFile3::CIniFile3(const UnicodeString& fileName) : ini_(new TMemIniFile(fileName)) {}

CIniFile3::~CIniFile3() { delete ini_; }

void CIniFile3::Init(const UnicodeString& fileName) {
    delete ini_;
    // Nulled before the new object is made: if that constructor throws, the destructor must not
    // delete the old one again.
    ini_ = nullptr;
    ini_ = new TMemIniFile(fileName);
}

}  // namespace BTL
