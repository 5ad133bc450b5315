// Small path helpers: trailing delimiters, full names, folder parts and the last components;
// and the path macros ("%Root", "%UserData" and the others), which stand for the product's
// folders in stored texts so that a stored path survives another installation or user.
#pragma once

#include "baselib/values/BTL_StringPairs.h"
#include "platform/vcl/UnicodeString.h"

namespace BTL {

UnicodeString AddPathDelimiter(const UnicodeString& path);
UnicodeString DelPathDelimiter(const UnicodeString& path);
// A bare file name made full below the current folder; anything else unchanged.
UnicodeString GetFullPath(const UnicodeString& path);
// The folder part with its final delimiter; empty for a bare name or the empty text.
UnicodeString ExtractFilePath(const UnicodeString& path);
UnicodeString GetEndSubPath(const UnicodeString& path, int count);

// Appends the seven standard macro and folder pairs, the folders as they are now.
void AddDefaultPathMacrosTo(CStringPairs& macros);
// The seven standard pairs, then the short data macros "%DATA", "%PDATA" and "%TDATA".
void AddDefaultPathMacrosTo2(CStringPairs& macros);
// The first macro (in table order, all ten) found in the text, its first occurrence (with
// case) replaced by its folder without the trailing delimiter; the text unchanged when none is.
UnicodeString ReplaceMacroToPath(const UnicodeString& text);
// The first folder (in table order, without its delimiter) found in the text ignoring case,
// its first occurrence replaced by its macro; the short data macros are never produced.
UnicodeString ReplacePathToMacro(const UnicodeString& text);

}  // namespace BTL
