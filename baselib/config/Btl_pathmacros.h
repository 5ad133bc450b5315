// Path macros: "%Root", "%UserData" and the others stand for the product's folders in stored
// texts, so that a stored path survives another installation or user.
#pragma once

#include <utility>
#include <vector>

#include "platform/vcl/UnicodeString.h"

namespace BTL {

// The macro and folder pairs in the order they are tried: the seven standard ones, and with
// the short data macros ("%DATA", "%PDATA", "%TDATA") after them.
std::vector<std::pair<UnicodeString, UnicodeString>> DefaultPathMacros(bool withShortDataMacros);

// The first macro (in table order) found in the text, its first occurrence (with case) replaced
// by its folder without the trailing delimiter; the text unchanged when none is found.
UnicodeString ReplaceMacroToPath(const UnicodeString& text);
// The first folder (in table order, without its delimiter) found in the text ignoring case,
// its first occurrence replaced by its macro; the short data macros are never produced.
UnicodeString ReplacePathToMacro(const UnicodeString& text);

}  // namespace BTL
