/*
 * Moves sections between ini files and string lists in which a key and its value share an index.
 * ReadSections, ReadSection and WriteSection are the building blocks, and CopyIniFile runs them in
 * that order.
 */
#include "baselib/config/BTL_IniFile_Utilities.h"

#include "platform/vcl/IniFiles.h"

namespace BTL {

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
    // Keys and values must be two different lists, because the second loop counts keys while it
    // appends values.
    for (const auto& k : ini.KeyNames(section)) keys->Add(k);
    for (int i = 0; i < keys->Count(); ++i) values->Add(ini.ReadString(section, keys->Get(i), UnicodeString()));
}

void ReadSectionValues(const UnicodeString& fileName, const UnicodeString& section, TStrings* values) {
    TStringList keys;
    ReadSection(fileName, section, &keys, values);
}

// Merges into the target: nothing is erased there, so keys missing from the source stay. A source
// section without keys writes nothing.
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
