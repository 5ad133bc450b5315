/*
 * Supplies the default behaviour of an ini back-end on top of a few primitive operations. Typed
 * values are turned into text and go through ReadString and WriteString, which act on the current
 * section; whole-section calls work key by key, with ReadKeys giving the stored names. ReadKeys
 * takes a section name but the string calls do not, so the section-wide reads and writes hold a
 * CIniImpSection, which switches the section and puts it back at the end.
 */
#include "baselib/config/BTL_INI_Imp.h"

#include <limits>
#include <memory>

#include "baselib/config/Btl_pathsutilities.h"
#include "baselib/config/ConfigText.h"
#include "platform/vcl/FileNames.h"
#include "platform/vcl/SysUtils.h"

namespace BTL {
namespace {

// key=value lines: the trimmed text before the first "=" and the trimmed text after it.
bool SplitLine(const UnicodeString& line, UnicodeString& key, UnicodeString& value) {
    // "a = b=c" splits at the first "=" into "a" and "b=c", so a value may hold further equals
    // signs. A line without one is refused, and the callers pass over it.
    int eq = line.Pos(u"=");
    if (eq == 0) return false;
    key = line.SubString(1, eq - 1).Trim();
    value = line.SubString(eq + 1, line.Length()).Trim();
    return true;
}

}  // namespace

AIniImp::AIniImp(const UnicodeString& fileName, int64_t userId) : userId_(userId) { AIniImp::SetFile(fileName); }

AIniImp::~AIniImp() = default;

void AIniImp::SetFile(const UnicodeString& name) {
    file_ = name;
    path_ = BTL::ExtractFilePath(name);
    fileName_ = ::ExtractFileName(name);
}

// A section is known only by its keys: one without keys counts as missing.
bool AIniImp::SectionExists(const UnicodeString& section) {
    TStringList keys;
    ReadKeys(section, &keys);
    return keys.Count() > 0;
}

bool AIniImp::KeyExists(const UnicodeString& section, const UnicodeString& key) {
    TStringList keys;
    ReadKeys(section, &keys);
    return keys.IndexOf(key) >= 0;
}

bool AIniImp::KeyExists2(const UnicodeString& key) { return KeyExists(GetSection(), key); }

void AIniImp::ReadValues(const UnicodeString& section, TStrings* list) {
    // ReadString below has no section argument and would otherwise read from whatever section is
    // current.
    CIniImpSection scope(this, section);
    list->Clear();
    TStringList keys;
    ReadKeys(section, &keys);
    for (int i = 0; i < keys.Count(); ++i) list->Add(ReadString(keys[i], UnicodeString()));
}

void AIniImp::ReadSectionValues(const UnicodeString& section, TStrings* list) {
    CIniImpSection scope(this, section);
    list->Clear();
    TStringList keys;
    ReadKeys(section, &keys);
    for (int i = 0; i < keys.Count(); ++i) list->Add(keys[i] + u"=" + ReadString(keys[i], UnicodeString()));
}

void AIniImp::ReadSectionValues2(const UnicodeString& section, TStrings* keys, TStrings* values) {
    CIniImpSection scope(this, section);
    keys->Clear();
    values->Clear();
    ReadKeys(section, keys);
    for (int i = 0; i < keys->Count(); ++i) values->Add(ReadString(keys->Get(i), UnicodeString()));
}

void AIniImp::WriteMissingSectionValues(const UnicodeString& section, TStrings* lines) {
    TStringList present;
    // Find below works only on a sorted list.
    present.Sorted(true);
    present.Duplicates(dupIgnore);
    ReadKeys(section, &present);
    CIniImpSection scope(this, section);
    for (int i = 0; i < lines->Count(); ++i) {
        UnicodeString key, value;
        int at;
        if (SplitLine(lines->Get(i), key, value) && !present.Find(key, at)) WriteString(key, value);
    }
}

void AIniImp::WriteSectionValues(const UnicodeString& section, TStrings* lines) {
    CIniImpSection scope(this, section);
    for (int i = 0; i < lines->Count(); ++i) {
        UnicodeString key, value;
        if (SplitLine(lines->Get(i), key, value)) WriteString(key, value);
    }
}

void AIniImp::Clear() {
    TStringList sections;
    // The names are collected first, so that erasing does not disturb the listing.
    ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) EraseSection(sections[i]);
}

bool AIniImp::ReadBool(const UnicodeString& key, bool defaultValue) {
    // Any number but 0 is true: "2" gives true, while "yes" is no number and gives the default.
    return StrToIntDef(ReadString(key, UnicodeString()), defaultValue ? 1 : 0) != 0;
}

char AIniImp::ReadChar(const UnicodeString& key, char defaultValue) {
    AnsiString def(defaultValue);
    AnsiString text(ReadString(key, UnicodeString(def)));
    // A missing key already gave the default through ReadString; the test keeps text[1] from being
    // read on an empty text.
    return text.IsEmpty() ? '\0' : text[1];
}

char16_t AIniImp::ReadWChar(const UnicodeString& key, char16_t defaultValue) {
    UnicodeString text = ReadString(key, UnicodeString(defaultValue));
    return text.IsEmpty() ? u'\0' : text[1];
}

int AIniImp::ReadInteger(const UnicodeString& key, int defaultValue) {
    return StrToIntDef(ReadString(key, UnicodeString()), defaultValue);
}

int64_t AIniImp::ReadInt64(const UnicodeString& key, int64_t defaultValue) {
    return StrToInt64Def(ReadString(key, UnicodeString()), defaultValue);
}

double AIniImp::ReadFloat(const UnicodeString& key, double defaultValue) {
    UnicodeString text = ReadString(key, UnicodeString());
    // The two infinity words are caught before the number conversion and become the largest and
    // the lowest finite double.
    if (text == u"+oo") return std::numeric_limits<double>::max();
    if (text == u"-oo") return std::numeric_limits<double>::lowest();
    return configtext::ToDoubleDef(text, defaultValue);
}

void AIniImp::WriteBool(const UnicodeString& key, bool value) { WriteString(key, value ? u"1" : u"0"); }
void AIniImp::WriteChar(const UnicodeString& key, char value) { WriteString(key, UnicodeString(AnsiString(value))); }
void AIniImp::WriteWChar(const UnicodeString& key, char16_t value) { WriteString(key, UnicodeString(value)); }
void AIniImp::WriteInteger(const UnicodeString& key, int value) { WriteString(key, IntToStr(value)); }
void AIniImp::WriteInt64(const UnicodeString& key, int64_t value) { WriteString(key, IntToStr(value)); }
void AIniImp::WriteFloat(const UnicodeString& key, double value) { WriteString(key, FloatToStr(value)); }

UnicodeString AIniImp::ReadUTF8String(const UnicodeString& key, const UnicodeString& defaultValue) {
    // Key and default are converted just as WriteUTF8String converts key and value, so the key
    // matches and a returned default comes through the conversion back.
    UnicodeString text = ReadString(configtext::Utf8AsAnsi(key), configtext::Utf8AsAnsi(defaultValue));
    return configtext::AnsiAsUtf8(text);
}

void AIniImp::WriteUTF8String(const UnicodeString& key, const UnicodeString& value) {
    WriteString(configtext::Utf8AsAnsi(key), configtext::Utf8AsAnsi(value));
}

std::string AIniImp::ReadBinaryData(const UnicodeString& key) {
    return configtext::HexToBytes(ReadString(key, UnicodeString()));
}

int AIniImp::ReadBinaryData(const UnicodeString& key, void* buffer, int size) {
    UnicodeString text = ReadString(key, UnicodeString());
    int stored = text.Length() / 2;
    if (buffer && size > 0) {
        // For "0a0b0c" and size 2, stored is 3, four digits are decoded, two bytes are copied and
        // 3 is answered; an answer above size tells the caller that bytes were left out. A null
        // buffer or a size of 0 only asks for the count.
        std::string bytes = configtext::HexToBytes(text.SubString(1, 2 * std::min(size, stored)));
        std::copy(bytes.begin(), bytes.end(), static_cast<char*>(buffer));
    }
    return stored;
}

void AIniImp::WriteBinaryData(const UnicodeString& key, const void* data, int size) {
    if (!data || size <= 0) {
        // Nothing to store still replaces the old value, with an empty one.
        WriteString(key, UnicodeString());
        return;
    }
    WriteString(key, configtext::BytesToHex(std::string(static_cast<const char*>(data), static_cast<size_t>(size))));
}

CIniImpSection::CIniImpSection(AIniImp* imp, const UnicodeString& section) : imp_(imp), saved_(imp->GetSection()) {
    imp_->SetSection(section);
}

// Runs when an exception leaves the scope too, so a failed read does not leave the wrong section
// current. The back-end has to outlive this object.
CIniImpSection::~CIniImpSection() { imp_->SetSection(saved_); }

}  // namespace BTL
