#include "baselib/system/PROP_IniFile.h"

#include <vector>

#include "baselib/system/PROP_Document.h"
#include "baselib/system/PROP_IniValue.h"
#include "baselib/system/Win_sys_utilitiesw.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/StringList.h"

namespace PROP {

namespace {
const char16_t kInfoSection[] = u"__INFO__";
// The header key of a file whose values hold character references, and its value.
const char16_t kReferencesKey[] = u"CharReferences..";
const char16_t kReferencesOn[] = u"1";
}  // namespace

// AIniFileImp

AIniFileImp::AIniFileImp(ADocument* document, const UnicodeString& fileName, const UnicodeString& section)
    : BTL::CWIN_IniFile(fileName, section), mDocument(document) {}

bool AIniFileImp::FileIsMarked() {
    UnicodeString saved = getSection();
    setSection(kInfoSection);
    bool marked = ReadString(kReferencesKey, UnicodeString()) == kReferencesOn;
    setSection(saved);
    return marked;
}

void AIniFileImp::ReadMark() { mReferences = FileIsMarked(); }

// A file written before it held references keeps its other values, read as they stand: those
// that resolving references would change are written again in the marked form.
void AIniFileImp::StoreForReferences() {
    UnicodeString saved = getSection();
    TStringList sections;
    ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) {
        UnicodeString section = sections.Strings(i);
        if (section == kInfoSection) continue;
        setSection(section);
        TStringList keys;
        ReadKeys(section, &keys);
        for (int k = 0; k < keys.Count(); ++k) {
            UnicodeString value = ReadString(keys.Strings(k), UnicodeString());
            if (value.Pos(u"&#") > 0) WriteString(keys.Strings(k), EncodeIniValue(value, getUseUnicode(), true));
        }
    }
    setSection(saved);
}

void AIniFileImp::WriteHeader(bool valuesNeedReferences) {
    const bool exists = FileExists();
    const bool marked = exists && FileIsMarked();
    const bool mark = !marked && valuesNeedReferences;
    if (mark && exists) StoreForReferences();
    mReferences = marked || mark;
    UnicodeString saved = getSection();
    setSection(kInfoSection);
    if (exists) {
        WriteValue(u"ChangeDate......", DateTimeToStr(Now()));
        WriteValue(u"ChangeAuthor....", WIN::GetUserNameW());
    } else {
        WriteValue(u"CreationDateTime", DateTimeToStr(Now()));
        WriteValue(u"CreationAuthor..", WIN::GetUserNameW());
        WriteValue(u"ChangeDate......", DateTimeToStr(Now()));
        WriteValue(u"ChangeAuthor....", WIN::GetUserNameW());
        WriteValue(u"Translation.....", u"?");
    }
    if (mark) WriteString(kReferencesKey, kReferencesOn);
    setSection(saved);
}

void AIniFileImp::WriteValue(const UnicodeString& key, const UnicodeString& value) {
    WriteString(key, EncodeIniValue(value, getUseUnicode(), mReferences));
}

UnicodeString AIniFileImp::ReadValue(const UnicodeString& key) { return ReadText(ReadString(key, UnicodeString())); }

UnicodeString AIniFileImp::StoredText(const UnicodeString& text) {
    return mReferences ? EscapeIniText(text, getUseUnicode()) : text;
}

UnicodeString AIniFileImp::ReadText(const UnicodeString& stored) const {
    return mReferences ? DecodeIniValue(stored) : stored;
}

// Section per object

CSectionFormatIniFile::CSectionFormatIniFile(ADocument* document, const UnicodeString& fileName)
    : imp_(new Implementation(document, fileName)) {}

CSectionFormatIniFile::~CSectionFormatIniFile() { delete imp_; }

void CSectionFormatIniFile::Write() {
    const CObjects& objects = *imp_->mDocument->mObjects;
    std::vector<CProperties> written;
    written.reserve(objects.size());
    bool references = false;
    for (auto it = objects.sbegin(); it != objects.send(); ++it) {
        written.emplace_back();
        it->second->GetProperties(written.back());
        for (const CProperty& p : written.back())
            references = references || NeedsReferences(p.mValue, imp_->getUseUnicode());
    }
    imp_->WriteHeader(references);
    auto properties = written.begin();
    for (auto it = objects.sbegin(); it != objects.send(); ++it, ++properties) {
        imp_->setSection(it->second->mName);
        imp_->EraseSection(it->second->mName);
        for (const CProperty& p : *properties) imp_->WriteValue(p.mName, p.mValue);
    }
    imp_->Flush();
}

void CSectionFormatIniFile::Read() {
    imp_->ReadMark();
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
    std::vector<UnicodeString> texts;
    texts.reserve(imp_->mDocument->mObjects->size());
    bool references = false;
    for (const CObjects::Ptr& o : *imp_->mDocument->mObjects) {
        texts.push_back(o->GetPropString());
        references = references || NeedsReferences(texts.back(), imp_->getUseUnicode());
    }
    imp_->WriteHeader(references);
    imp_->EraseSection(imp_->getSection());
    auto text = texts.begin();
    for (const CObjects::Ptr& o : *imp_->mDocument->mObjects) imp_->WriteCommaText(o->mName, imp_->StoredText(*text++));
    imp_->Flush();
}

void CKeyFormatIniFile::Read() {
    imp_->DiscardCache();
    imp_->ReadMark();
    TStringList keys;
    imp_->ReadKeys(imp_->getSection(), &keys);
    for (int k = 0; k < keys.Count(); ++k) imp_->ReadKey(keys.Strings(k));
}

void CKeyFormatIniFile::Implementation::ReadKey(const UnicodeString& key) {
    UnicodeString text = ReadText(ReadCommaText(key, UnicodeString()));
    if (mDocument->mObjects->Find(key)) return;
    mDocument->InsertNewObject(key)->SetProperties(text);
}

}  // namespace PROP
