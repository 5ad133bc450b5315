// The assertion exception: the catalogue's assertion text, the failed condition, file and line.
#pragma once

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/UnicodeString.h"

namespace UTL {

class XAssert : public Exception {
public:
    XAssert(const char* text, const char* file, int line);
    XAssert(const char16_t* text, const char* file, int line);

    // The message composed again from the stored values.
    UnicodeString Text() const;
    // Catalogue text, text, line break, file, "\nLine " and the line number. Returned by value so
    // that no static buffer is shared between callers. The wide form goes through 8-bit text, as
    // assertion texts are plain.
    static UnicodeString Msg(const char* text, const char* file, int line);
    static UnicodeString Msg(const char16_t* text, const char* file, int line);

    const UnicodeString& FirstText() const { return text_; }
    const AnsiString& FileName() const { return file_; }
    int Line() const { return line_; }

    const char* ClassName() const override { return "XAssert"; }

private:
    UnicodeString text_;
    AnsiString file_;
    int line_;
};

}  // namespace UTL
