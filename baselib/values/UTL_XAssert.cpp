/*
 * Composes the assertion message and keeps its parts. The constructors and Text() all reach
 * Compose through Msg, and a null text or file counts as empty. Text() looks up the catalogue text
 * anew on each call.
 */
#include "baselib/values/UTL_XAssert.h"

#include "baselib/config/BTL_Ci18n.h"
#include "platform/vcl/SysUtils.h"

namespace UTL {

namespace {

// For "x > 0", "a.cpp" and 12 the catalogue text is followed by "x > 0\na.cpp\nLine 12".
UnicodeString Compose(const UnicodeString& text, const char* file, int line) {
    return Ci18nRep::GetString(u"ids_ZV", u"kXS_Assert") + text + u"\n" + UnicodeString(AnsiString(file ? file : "")) +
           u"\nLine " + IntToStr(line);
}

}  // namespace

// The base is built before the members, so the message has to come from the arguments.
XAssert::XAssert(const char* text, const char* file, int line)
    : Exception(Msg(text, file, line)), text_(AnsiString(text ? text : "")), file_(file ? file : ""), line_(line) {}

XAssert::XAssert(const char16_t* text, const char* file, int line)
    : Exception(Msg(text, file, line)), text_(text ? text : u""), file_(file ? file : ""), line_(line) {}

UnicodeString XAssert::Text() const { return Msg(text_.c_str(), file_.c_str(), line_); }

UnicodeString XAssert::Msg(const char* text, const char* file, int line) {
    return Compose(UnicodeString(AnsiString(text ? text : "")), file, line);
}

UnicodeString XAssert::Msg(const char16_t* text, const char* file, int line) {
    return Compose(UnicodeString(AnsiString(UnicodeString(text ? text : u""))), file, line);
}

}  // namespace UTL
