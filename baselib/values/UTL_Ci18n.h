// The few texts that must be there without any text catalogue.
#pragma once

namespace UTL {

enum EXStrings : int { kXS_InternalError = 0, kXS_IniFileReadOnly = 1 };

class Ci18n {
public:
    // The built-in 8-bit text of the id; null for an id without text. "%s" is left for the caller.
    static const char* GetString(EXStrings id);
};

}  // namespace UTL
