// Runs a block of checks with the point and then with the comma as decimal separator.
#pragma once

#include <functional>

#include "platform/win/International.h"

namespace testing_support {

// Sets the decimal separator (thousands separator the other one) until destroyed.
class ScopedSeparator {
public:
    explicit ScopedSeparator(char16_t decimal) {
        RegionalSettings r = DefaultRegionalSettings();
        r.decimalSeparator = decimal;
        r.thousandSeparator = decimal == u'.' ? u',' : u'.';
        SetRegionalSettings(r);
    }
    ~ScopedSeparator() { ResetRegionalSettings(); }
    ScopedSeparator(const ScopedSeparator&) = delete;
    ScopedSeparator& operator=(const ScopedSeparator&) = delete;
};

inline void UnderBothSeparators(const std::function<void(char16_t)>& checks) {
    for (char16_t sep : {u'.', u','}) {
        ScopedSeparator guard(sep);
        checks(sep);
    }
}

}  // namespace testing_support
