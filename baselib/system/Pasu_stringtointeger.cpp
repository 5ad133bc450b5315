/*
 * Passes the text to the platform's integer scanner and hands back both results.
 */
#include "baselib/system/Pasu_stringtointeger.h"

#include <cstdint>

#include "platform/vcl/IntParse.h"

void StringToInteger(const UnicodeString& text, int& value, int& code) {
    int32_t v = 0;
    code = static_cast<int>(vcl::ScanInt32(text.view(), v));
    value = v;
}
