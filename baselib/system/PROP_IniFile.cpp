#include "baselib/system/PROP_IniFile.h"

#include "baselib/system/PROP_Document.h"
#include "baselib/system/PROP_IniValue.h"
#include "baselib/system/Win_sys_utilitiesw.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/StringList.h"

namespace PROP {

namespace {
const char16_t kInfoSection[] = u"__INFO__";
}  // namespace

// AIniFileImp

AIniFileImp::AIniFileImp(ADocument* document, const UnicodeString& fileName, const UnicodeString& section)
    : BTL::CWIN_IniFile(fileName, section), mDocument(document) {}

void AIniFileImp::WriteHeader() {
    UnicodeString saved = getSection();
    setSection(kInfoSection);
    if (FileExists()) {
        WriteValue(u"ChangeDate......", DateTimeToStr(Now()));
        WriteValue(u"ChangeAuthor....", WIN::GetUserNameW());
    } else {
        WriteValue(u"CreationDateTime", DateTimeToStr(Now()));
        WriteValue(u"CreationAuthor..", WIN::GetUserNameW());
        WriteValue(u"ChangeDate......", DateTimeToStr(Now()));
        WriteValue(u"ChangeAuthor....", WIN::GetUserNameW());
        WriteValue(u"Translation.....", u"?");
    }
    setSection(saved);
}

void AIniFileImp::WriteValue(const UnicodeString& key, const UnicodeString& value) {
    WriteString(key, EncodeIniValue(value, getUseUnicode()));
}

UnicodeString AIniFileImp::ReadValue(const UnicodeString& key) { return DecodeIniValue(ReadString(key, UnicodeString())); }

// Section per object

CSectionFormatIniFile::CSectionFormatIniFile(ADocument* document, const UnicodeString& fileName)
    : imp_(new Implementation(document, fileName)) {}

CSectionFormatIniFile::~CSectionFormatIniFile() { delete imp_; }

void CSectionFormatIniFile::Write() {
    imp_->WriteHeader();
    const CObjects& objects = *imp_->mDocument->mObjects;
    for (auto it = objects.sbegin(); it != objects.send(); ++it) {
        CProperties properties;
        it->second->GetProperties(properties);
        imp_->setSection(it->second->mName);
        imp_->EraseSection(it->second->mName);
        for (const CProperty& p : properties) imp_->WriteValue(p.mName, p.mValue);
    }
    imp_->Flush();
}

void CSectionFormatIniFile::Read() {
    TStringList sections;
    imp_->ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        UnicodeString name = sections.Strings(i);
        // The file's values of a name already held are dropped, as the held object stays.
        if (name == kInfoSection || imp_->mDocument->mObjects->Find(name)) continue;
        imp_->mCurrent = imp_->mDocument->InsertNewObject(name);
        imp_->setSection(name);
        TStringList keys;
        imp_->ReadKeys(name, &keys);
        for (int k = 0; k < keys.Count(); ++k) imp_->ReadKey(keys.Strings(k));
    }
}

void CSectionFormatIniFile::Implementation::ReadKey(const UnicodeString& key) {
    if (mCurrent) mCurrent->AddProperty(key, ReadValue(key));
}

// Key per object

CKeyFormatIniFile::CKeyFormatIniFile(ADocument* document, const UnicodeString& fileName, const UnicodeString& section)
    : imp_(new Implementation(document, fileName, section)) {}

CKeyFormatIniFile::~CKeyFormatIniFile() { delete imp_; }

void CKeyFormatIniFile::Write() {
    imp_->WriteHeader();
    imp_->EraseSection(imp_->getSection());
    bool unicode = imp_->getUseUnicode();
    for (const CObjects::Ptr& o : *imp_->mDocument->mObjects)
        imp_->WriteCommaText(o->mName, EscapeIniText(o->GetPropString(), unicode));
    imp_->Flush();
}

void CKeyFormatIniFile::Read() {
    imp_->DiscardCache();
    TStringList keys;
    imp_->ReadKeys(imp_->getSection(), &keys);
    for (int k = 0; k < keys.Count(); ++k) imp_->ReadKey(keys.Strings(k));
}

void CKeyFormatIniFile::Implementation::ReadKey(const UnicodeString& key) {
    UnicodeString text = DecodeIniValue(ReadCommaText(key, UnicodeString()));
    if (mDocument->mObjects->Find(key)) return;
    mDocument->InsertNewObject(key)->SetProperties(text);
}

}  // namespace PROP
