/*
 * Gives programs typed access to an ini storage. A call turns its value into the text form it
 * needs, such as bracketed comma text, escaped or scrambled text, and hands it to the back-end
 * behind imp_, which the object owns and which works in its current section. The const char*
 * overloads convert their key with K and then act like the UnicodeString ones. Copies between two
 * ini objects go through lists of key=value lines. A back-end has to be in place before any read
 * or write, for imp_ is used directly.
 */
#include "baselib/config/BTL_IniFile.h"

#include <memory>

#include "baselib/config/BTL_Ci18n.h"
#include "baselib/config/BTL_CryptString.h"
#include "baselib/config/ConfigText.h"
#include "baselib/values/Utl_CFlags.h"
#include "baselib/values/Utl_NumberVectors.h"
#include "platform/vcl/AnsiString.h"
#include "baselib/strings/Btl_str_setdecimalseparator.h"
#include "platform/vcl/SysUtils.h"
#include "platform/win/WinTypes.h"

namespace BTL {
namespace {

// A null key or text turns into an empty one here instead of reaching AnsiString.
UnicodeString K(const char* key) { return UnicodeString(AnsiString(key ? key : "")); }

// One pair of enclosing brackets removed from a text longer than one character.
UnicodeString Unbracket(const UnicodeString& s) {
    // "[1,2]" gives "1,2" and "[[a]]" gives "[a]"; a text with just one of the brackets stays as
    // it is. The length test keeps s[1] from being read on an empty text.
    if (s.Length() > 1 && s[1] == u'[' && s[s.Length()] == u']') return s.SubString(2, s.Length() - 2);
    return s;
}

// The same picture as AIDSIni::DefaultKeyFormat. ReadIDString finds texts written there under the
// default picture only while the two agree.
const UnicodeString& IdPicture() {
    static const UnicodeString picture(u"000000000");
    return picture;
}

}  // namespace

AIni::~AIni() { delete imp_; }

// The object owns its back-end: the old one is deleted, and the new one must come from new and
// belong to nobody else. The early return keeps the current back-end from being deleted when it is
// set again.
void AIni::SetImp(AIniImp* imp) {
    if (imp == imp_) return;
    delete imp_;
    imp_ = imp;
}

void AIni::Init(const UnicodeString& section, const UnicodeString& fileName, const UnicodeString& folder) {
    setSection(section);
    // The two parts are joined as they are, so folder must bring its closing separator.
    setFile(folder + fileName);
}

void AIni::Load() {
    // The back-end loads first, so that DoLoad finds the fresh values. Save runs the other way
    // round, so that what DoSave writes is there when the back-end stores it.
    imp_->Load();
    DoLoad();
}

void AIni::LoadAnsi() {
    imp_->LoadAnsi();
    DoLoad();
}

void AIni::Save() {
    DoSave();
    imp_->Save();
}

bool AIni::ShowReadOnlyWarinig() {
    bool readOnly = FileReadOnly();
    if (readOnly)
        Ci18nRep::MessageBox1_VASect(u"ids_BTL", u"IDS_IniFileReadOnlyWarning", MB_ICONWARNING | MB_OK,
                                     getFile().c_str());
    return readOnly;
}

void AIni::ReadKeys(TStrings* list) { ReadKeys(getSection(), list); }

void AIni::ReadKeys(const UnicodeString& section, TStrings* list) {
    CStringsUpdate update(list);
    imp_->ReadKeys(section, list);
}

void AIni::ReadValues(const UnicodeString& section, TStrings* list) {
    CStringsUpdate update(list);
    imp_->ReadValues(section, list);
}

void AIni::ReadSectionValues(const UnicodeString& section, TStrings* list) {
    CStringsUpdate update(list);
    imp_->ReadSectionValues(section, list);
}

void AIni::ReadSectionValues(const UnicodeString& section, TStrings* keys, TStrings* values) {
    CStringsUpdate u1(keys), u2(values);
    imp_->ReadSectionValues2(section, keys, values);
}

void AIni::ReadSectionValues(const UnicodeString& section, CStringPairs& pairs) {
    TStringList keys, values;
    imp_->ReadSectionValues2(section, &keys, &values);
    pairs.Clear();
    pairs.Add(&keys, &values);
}

void AIni::WriteMissingSectionValues(const UnicodeString& section, TStrings* lines) {
    imp_->WriteMissingSectionValues(section, lines);
}

void AIni::WriteSectionValues(const UnicodeString& section, TStrings* lines) { imp_->WriteSectionValues(section, lines); }

void AIni::SetSectionValues(const UnicodeString& section, TStrings* lines) {
    // Erasing first makes the section hold just the given lines. WriteSectionValues alone merges:
    // keys that lines does not name keep their values.
    EraseSection(section);
    WriteSectionValues(section, lines);
}

void AIni::WriteSectionValues(const UnicodeString& section, const CStringPairs& pairs) {
    TStringList lines;
    pairs.GetPairs(&lines);
    WriteSectionValues(section, &lines);
}

void AIni::SetSectionValues(const UnicodeString& section, const CStringPairs& pairs) {
    EraseSection(section);
    WriteSectionValues(section, pairs);
}

void AIni::WriteMissingSectionValues(const UnicodeString& section, AIni& other, const UnicodeString& otherSection) {
    TStringList lines;
    // The values travel as key=value lines, which the back-end splits again at the first "="; an
    // empty otherSection means the section of the same name.
    other.ReadSectionValues(otherSection.IsEmpty() ? section : otherSection, &lines);
    WriteMissingSectionValues(section, &lines);
}

void AIni::WriteSectionValues(const UnicodeString& section, AIni& other, const UnicodeString& otherSection) {
    TStringList lines;
    other.ReadSectionValues(otherSection.IsEmpty() ? section : otherSection, &lines);
    WriteSectionValues(section, &lines);
}

void AIni::SetSectionValues(const UnicodeString& section, AIni& other, const UnicodeString& otherSection) {
    // The erase runs before other is read, so other has to be a different storage or otherSection
    // a different section.
    EraseSection(section);
    WriteSectionValues(section, other, otherSection);
}

void AIni::WriteMissingValues(AIni& other) {
    TStringList sections;
    other.ReadSections(&sections);
    // Only sections that other has are visited; sections found just here are left alone, and so
    // are keys that already exist.
    for (int i = 0; i < sections.Count(); ++i) WriteMissingSectionValues(sections[i], other, UnicodeString());
}

void AIni::WriteValues(AIni& other) {
    TStringList sections;
    other.ReadSections(&sections);
    for (int i = 0; i < sections.Count(); ++i) WriteSectionValues(sections[i], other, UnicodeString());
}

void AIni::SetValues(AIni& other) {
    // Clear empties this storage before other is read, so the two must not share one.
    Clear();
    WriteValues(other);
}

bool AIni::ReadBool(const char* key, bool defaultValue) { return imp_->ReadBool(K(key), defaultValue); }
bool AIni::ReadBool(const UnicodeString& key, bool defaultValue) { return imp_->ReadBool(key, defaultValue); }
void AIni::WriteBool(const char* key, bool value) { imp_->WriteBool(K(key), value); }
void AIni::WriteBool(const UnicodeString& key, bool value) { imp_->WriteBool(key, value); }

bool AIni::ReadBool(const char* key, const char* trueWord, const char* falseWord, bool defaultValue) {
    UnicodeString v = imp_->ReadString(K(key), UnicodeString());
    if (v.IsEmpty()) return defaultValue;
    // Both sides are put in upper case, so with the words yes and no a stored "Yes" is true. An
    // empty value or another word, such as "maybe", gives the default.
    UnicodeString u = v.UpperCase();
    if (u == K(trueWord).UpperCase()) return true;
    if (u == K(falseWord).UpperCase()) return false;
    return defaultValue;
}

void AIni::WriteBool(const char* key, bool value, const char* trueWord, const char* falseWord) {
    imp_->WriteString(K(key), K(value ? trueWord : falseWord));
}

char AIni::ReadChar(const char* key, char defaultValue) { return imp_->ReadChar(K(key), defaultValue); }
char AIni::ReadChar(const UnicodeString& key, char defaultValue) { return imp_->ReadChar(key, defaultValue); }
void AIni::WriteChar(const char* key, char value) { imp_->WriteChar(K(key), value); }
void AIni::WriteChar(const UnicodeString& key, char value) { imp_->WriteChar(key, value); }
int AIni::ReadInt(const char* key, int defaultValue) { return imp_->ReadInteger(K(key), defaultValue); }
int AIni::ReadInt(const UnicodeString& key, int defaultValue) { return imp_->ReadInteger(key, defaultValue); }
void AIni::WriteInt(const char* key, int value) { imp_->WriteInteger(K(key), value); }
void AIni::WriteInt(const UnicodeString& key, int value) { imp_->WriteInteger(key, value); }
int64_t AIni::ReadInt64(const char* key, int64_t defaultValue) { return imp_->ReadInt64(K(key), defaultValue); }
int64_t AIni::ReadInt64(const UnicodeString& key, int64_t defaultValue) { return imp_->ReadInt64(key, defaultValue); }
void AIni::WriteInt64(const char* key, int64_t value) { imp_->WriteInt64(K(key), value); }
void AIni::WriteInt64(const UnicodeString& key, int64_t value) { imp_->WriteInt64(key, value); }

int AIni::ReadHex(const char* key, int defaultValue) {
    int v;
    return configtext::HexToInt(imp_->ReadString(K(key), u"0"), v) ? v : defaultValue;
}

double AIni::ReadFloat(const char* key, double defaultValue) { return ReadFloat(K(key), defaultValue); }

double AIni::ReadFloat(const UnicodeString& key, double defaultValue) {
    // The file keeps the point as its decimal separator whatever the user's locale says. Reading
    // and writing must agree on it, or 1.5 written under one setting would not be read under
    // another.
    BTL::CSetDecimalSeparator point('.');
    return imp_->ReadFloat(key, defaultValue);
}

void AIni::WriteFloat(const char* key, double value) { WriteFloat(K(key), value); }

void AIni::WriteFloat(const UnicodeString& key, double value) {
    BTL::CSetDecimalSeparator point('.');
    imp_->WriteFloat(key, value);
}

UnicodeString AIni::ReadString(const char* key, const char* defaultValue) {
    return imp_->ReadString(K(key), K(defaultValue));
}
UnicodeString AIni::ReadString(const char* key, const UnicodeString& defaultValue) {
    return imp_->ReadString(K(key), defaultValue);
}
UnicodeString AIni::ReadString(const UnicodeString& key, const UnicodeString& defaultValue) {
    return imp_->ReadString(key, defaultValue);
}
void AIni::WriteString(const char* key, const char* value) { imp_->WriteString(K(key), K(value)); }
void AIni::WriteString(const char* key, const UnicodeString& value) { imp_->WriteString(K(key), value); }
void AIni::WriteString(const UnicodeString& key, const UnicodeString& value) { imp_->WriteString(key, value); }

UnicodeString AIni::ReadStringEx(const UnicodeString& key, const UnicodeString& defaultValue) {
    // The brackets come off the default too, since it returns through the same call.
    return Unbracket(imp_->ReadString(key, defaultValue));
}
void AIni::WriteStringEx(const UnicodeString& key, const UnicodeString& value) {
    // The private-profile functions drop blanks at the ends of a value; inside the brackets they
    // survive, so " a " is stored as "[ a ]".
    imp_->WriteString(key, u"[" + value + u"]");
}
UnicodeString AIni::ReadCommaText(const char* key, const char* defaultValue) {
    return ReadStringEx(K(key), K(defaultValue));
}
UnicodeString AIni::ReadCommaText(const char* key, const UnicodeString& defaultValue) {
    return ReadStringEx(K(key), defaultValue);
}
UnicodeString AIni::ReadCommaText(const UnicodeString& key, const UnicodeString& defaultValue) {
    return ReadStringEx(key, defaultValue);
}
void AIni::WriteCommaText(const char* key, const char* value) { WriteStringEx(K(key), K(value)); }
void AIni::WriteCommaText(const char* key, const UnicodeString& value) { WriteStringEx(K(key), value); }
void AIni::WriteCommaText(const UnicodeString& key, const UnicodeString& value) { WriteStringEx(key, value); }

void AIni::ReadStrings(const char* key, TStrings* list) { ReadStrings(K(key), list); }
void AIni::ReadStrings(const UnicodeString& key, TStrings* list) { list->CommaText(ReadCommaText(key, UnicodeString())); }
void AIni::WriteStrings(const char* key, TStrings* list) { WriteStrings(K(key), list); }
void AIni::WriteStrings(const UnicodeString& key, TStrings* list) { WriteCommaText(key, list->CommaText()); }

void AIni::ReadFlags(const UnicodeString& key, UTL::CFlags& flags) {
    // As with the number vectors below, the brackets are off before the container parses the text,
    // and a missing key hands it an empty text.
    flags.setCommaText(ReadCommaText(key, UnicodeString()));
}
void AIni::WriteFlags(const UnicodeString& key, const UTL::CFlags& flags) { WriteCommaText(key, flags.getCommaText()); }

void AIni::ReadInts(const UnicodeString& key, UTL::CIntVector& values) {
    values.setCommaText(ReadCommaText(key, UnicodeString()));
}
void AIni::ReadInts(const UnicodeString& key, UTL::CInt64Vector& values) {
    values.setCommaText(ReadCommaText(key, UnicodeString()));
}
void AIni::WriteInts(const UnicodeString& key, const UTL::CIntVector& values) { WriteCommaText(key, values.getCommaText()); }
void AIni::WriteInts(const UnicodeString& key, const UTL::CInt64Vector& values) {
    WriteCommaText(key, values.getCommaText());
}
void AIni::ReadDoubles(const UnicodeString& key, UTL::CDoubleVector& values) {
    values.setCommaText(ReadCommaText(key, UnicodeString()));
}
void AIni::WriteDoubles(const UnicodeString& key, const UTL::CDoubleVector& values) {
    WriteCommaText(key, values.getCommaText());
}

void AIni::ReadBools(const UnicodeString& key, bool* values, int count, bool defaultValue) {
    UTL::CIntVector numbers(ReadCommaText(key, UnicodeString()));
    // A stored "[1,0]" with count 3 and default true gives true, false, true: entries the text
    // lacks take the default, and surplus ones are ignored. The array must have room for count
    // elements.
    for (int i = 0; i < count; ++i) values[i] = static_cast<unsigned>(i) < numbers.getCount() ? numbers[static_cast<unsigned>(i)] != 0 : defaultValue;
}

void AIni::WriteBools(const UnicodeString& key, const bool* values, int count) {
    UnicodeString text;
    for (int i = 0; i < count; ++i) {
        // The comma goes before every entry but the first: true, false, true becomes "1,0,1" and
        // is stored as "[1,0,1]".
        if (i) text += u",";
        text += values[i] ? u"1" : u"0";
    }
    WriteCommaText(key, text);
}

UnicodeString AIni::ReadEscSeqString(const char* key, const char* defaultValue) {
    return ReadEscSeqString(K(key), K(defaultValue));
}
UnicodeString AIni::ReadEscSeqString(const char* key, const UnicodeString& defaultValue) {
    return ReadEscSeqString(K(key), defaultValue);
}
UnicodeString AIni::ReadEscSeqString(const UnicodeString& key, const UnicodeString& defaultValue) {
    // A default is decoded like a stored text, so a caller has to pass it with its escapes.
    return configtext::ApplyEscapes(imp_->ReadString(key, defaultValue));
}
void AIni::WriteEscSeqString(const char* key, const char* value) { WriteEscSeqString(K(key), K(value)); }
void AIni::WriteEscSeqString(const char* key, const UnicodeString& value) { WriteEscSeqString(K(key), value); }
void AIni::WriteEscSeqString(const UnicodeString& key, const UnicodeString& value) {
    imp_->WriteString(key, configtext::InsertEscapes(value));
}

UnicodeString AIni::ReadCryptString(const char* key, const char* defaultValue) {
    return ReadCryptString(K(key), K(defaultValue));
}
UnicodeString AIni::ReadCryptString(const char* key, const UnicodeString& defaultValue) {
    return ReadCryptString(K(key), defaultValue);
}
UnicodeString AIni::ReadCryptString(const UnicodeString& key, const UnicodeString& defaultValue) {
    // Read with an empty default, so that the caller's plain default is returned as it is and
    // never reaches Decrypt. An empty stored value counts as missing.
    UnicodeString v = imp_->ReadString(key, UnicodeString());
    return v.IsEmpty() ? defaultValue : Decrypt(v);
}
void AIni::WriteCryptString(const char* key, const char* value) { WriteCryptString(K(key), K(value)); }
void AIni::WriteCryptString(const char* key, const UnicodeString& value) { WriteCryptString(K(key), value); }
void AIni::WriteCryptString(const UnicodeString& key, const UnicodeString& value) {
    imp_->WriteString(key, Encrypt(value));
}

UnicodeString AIni::ReadUTF8String(const UnicodeString& key, const UnicodeString& defaultValue) {
    return imp_->ReadUTF8String(key, defaultValue);
}
void AIni::WriteUTF8String(const UnicodeString& key, const UnicodeString& value) { imp_->WriteUTF8String(key, value); }

std::string AIni::ReadBinaryData(const UnicodeString& key) { return imp_->ReadBinaryData(key); }
int AIni::ReadBinaryData(const char* key, void* buffer, int size) { return imp_->ReadBinaryData(K(key), buffer, size); }
int AIni::ReadBinaryData(const UnicodeString& key, void* buffer, int size) {
    return imp_->ReadBinaryData(key, buffer, size);
}
void AIni::WriteBinaryData(const UnicodeString& key, const std::string& bytes) {
    imp_->WriteBinaryData(key, bytes.data(), static_cast<int>(bytes.size()));
}
void AIni::WriteBinaryData(const char* key, const void* data, int size) { imp_->WriteBinaryData(K(key), data, size); }
void AIni::WriteBinaryData(const UnicodeString& key, const void* data, int size) {
    imp_->WriteBinaryData(key, data, size);
}

void AIni::WriteData(const UnicodeString& key, const std::string& bytes) {
    std::u16string text;
    for (unsigned char b : bytes) {
        // Control bytes such as zero and line breaks cannot stand in an ini line. Each becomes the
        // mark 1 and a printable character: byte 10 gives 10 + 33 = 43, "+", and the range 0 to 31
        // lands on 33 to 64. The mark's own value is below 32 and so is escaped as well; a mark in
        // the stored text therefore begins an escape.
        if (b < 32) {
            text += u'\x01';
            text += static_cast<char16_t>(b + 33);
        } else {
            text += static_cast<char16_t>(b);
        }
    }
    WriteStringEx(key, UnicodeString(std::move(text)));
}

std::string AIni::ReadData(const UnicodeString& key, const std::string& defaultBytes) {
    std::u16string def;
    for (unsigned char b : defaultBytes) def += static_cast<char16_t>(b);
    UnicodeString v = imp_->ReadString(key, UnicodeString(def));
    // Through the 8-bit code page and back, as the value is stored.
    v = Unbracket(UnicodeString(AnsiString(v)));
    std::string bytes;
    const std::u16string& s = v.str();
    for (size_t i = 0; i < s.size(); ++i) {
        // Undoes WriteData: the mark and "+" give 43 - 33 = 10, and the extra step skips the
        // second character. A mark at the very end has no partner and is taken as a plain byte.
        if (s[i] == u'\x01' && i + 1 < s.size()) {
            bytes += static_cast<char>(s[i + 1] - 33);
            ++i;
        } else {
            bytes += static_cast<char>(s[i] & 0xFF);
        }
    }
    return bytes;
}

TDateTime AIni::ReadSqlDateTime(const char* key) {
    UnicodeString v = imp_->ReadString(K(key), UnicodeString());
    if (v.IsEmpty()) return TDateTime(0.0);
    // "yyyy-mm-dd hh:nn:ss.ccc": digits by position.
    auto field = [&](int from, int count) {
        // Positions count from 1. Characters that are no digits are passed over and the loop ends
        // with the text, so in "2024-03-05" the month at position 6 reads 3 and the time fields
        // read 0.
        int n = 0;
        for (int i = from; i < from + count && i <= v.Length(); ++i)
            if (v[i] >= u'0' && v[i] <= u'9') n = n * 10 + (v[i] - u'0');
        return n;
    };
    TDateTime date, time;
    // A date that does not exist gives 0.0, the same answer as an empty value.
    if (!TryEncodeDate(static_cast<uint16_t>(field(1, 4)), static_cast<uint16_t>(field(6, 2)),
                       static_cast<uint16_t>(field(9, 2)), date))
        return TDateTime(0.0);
    // A bad time costs only the time: "2024-03-05 25:00:00" keeps its date, at midnight.
    if (!TryEncodeTime(static_cast<uint16_t>(field(12, 2)), static_cast<uint16_t>(field(15, 2)),
                       static_cast<uint16_t>(field(18, 2)), static_cast<uint16_t>(field(21, 3)), time))
        time = TDateTime(0.0);
    // The whole part counts days and the fraction is the time of day, so noon adds 0.5.
    return TDateTime(date.Val + time.Val);
}

UnicodeString AIni::ReadString_V(const UnicodeString& key, const FormatArgs& args) {
    // Escapes are decoded before the arguments go in, so escape sequences inside an argument's
    // text are left alone.
    return FormatOutsideText(ReadEscSeqString(key, UnicodeString()), args, 0, "AIni::ReadString_V");
}

UnicodeString AIni::ReadIDString(int id, const UnicodeString& defaultValue) {
    // Id 5 is read from the key 000000005 of the current section.
    return ReadEscSeqString(configtext::FormatPicture(IdPicture(), id), defaultValue);
}

UnicodeString AIni::ReadIDString_V(int id, const FormatArgs& args) {
    return FormatOutsideText(ReadIDString(id, UnicodeString()), args, 0, "AIni::ReadIDString_V");
}

}  // namespace BTL
