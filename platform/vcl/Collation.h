// The user locale's order of texts, as the platform's locale comparison gives it for Latin
// script: letters first by their base letter without regard to accents or case ("ä" beside "a",
// "ß" as "ss"), then unaccented before accented, then a lower-case letter before its upper-case
// form, and last by code.
#pragma once

#include <string_view>

namespace collation {

// Below 0, 0 or above 0. With ignoreCase the case step is left out (texts that differ only in
// case compare equal).
int Compare(std::u16string_view a, std::u16string_view b, bool ignoreCase);

}  // namespace collation
