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
    for (const auto& key : ini_->KeyNames(section)) values->Add(ini_->ReadString(section, key, UnicodeString()));
}

CIniFile3::CIniFile3(const UnicodeString& fileName) : ini_(new TMemIniFile(fileName)) {}

CIniFile3::~CIniFile3() { delete ini_; }

void CIniFile3::Init(const UnicodeString& fileName) {
    delete ini_;
    ini_ = nullptr;
    ini_ = new TMemIniFile(fileName);
}

bool SectionExists(const UnicodeString& fileName, const UnicodeString& section) {
    TIniFile ini(fileName);
    return ini.SectionExists(section);
}

void ReadSections(const UnicodeString& fileName, TStrings* list) {
    TIniFile ini(fileName);
    list->Clear();
    for (const auto& s : ini.SectionNames()) list->Add(s);
}

void WriteSection(const UnicodeString& fileName, const UnicodeString& section, TStrings* keys, TStrings* values) {
    TIniFile ini(fileName);
    for (int i = 0; i < keys->Count(); ++i) ini.WriteString(section, keys->Get(i), values->Get(i));
}

void ReadSection(const UnicodeString& fileName, const UnicodeString& section, TStrings* keys, TStrings* values) {
    TIniFile ini(fileName);
    keys->Clear();
    values->Clear();
    for (const auto& k : ini.KeyNames(section)) keys->Add(k);
    for (int i = 0; i < keys->Count(); ++i) values->Add(ini.ReadString(section, keys->Get(i), UnicodeString()));
}

void ReadSectionValues(const UnicodeString& fileName, const UnicodeString& section, TStrings* values) {
    TStringList keys;
    ReadSection(fileName, section, &keys, values);
}

void CopyIniFile(const UnicodeString& target, const UnicodeString& source) {
    TStringList sections;
    ReadSections(source, &sections);
    for (int i = 0; i < sections.Count(); ++i) {
        TStringList keys, values;
        ReadSection(source, sections[i], &keys, &values);
        WriteSection(target, sections[i], &keys, &values);
    }
}

}  // namespace BTL
