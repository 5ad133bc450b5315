// One call each to test a section, list sections, read or write a section as two parallel
// lists, read a section's values and copy a whole ini file into another. Every helper opens a
// platform TIniFile for the call, so values go to and come from the file at once.
#pragma once

#include "platform/vcl/StringList.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

bool SectionExists(const UnicodeString& fileName, const UnicodeString& section);
void ReadSections(const UnicodeString& fileName, TStrings* list);
// Raises EStringListError when there are fewer values than keys, after the earlier pairs.
void WriteSection(const UnicodeString& fileName, const UnicodeString& section, TStrings* keys, TStrings* values);
void ReadSection(const UnicodeString& fileName, const UnicodeString& section, TStrings* keys, TStrings* values);
void ReadSectionValues(const UnicodeString& fileName, const UnicodeString& section, TStrings* values);
void CopyIniFile(const UnicodeString& target, const UnicodeString& source);

}  // namespace BTL
