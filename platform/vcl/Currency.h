// The platform's currency: a fixed-point amount with four decimals, held as a 64-bit integer
// scaled by 10000.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/vcl/Exceptions.h"

class Currency {
public:
    Currency() = default;
    Currency(int value) : Val(int64_t(value) * 10000) {}
    Currency(double value) : Val(FromDouble(value)) {}

    static Currency FromScaled(int64_t scaled) {
        Currency c;
        c.Val = scaled;
        return c;
    }
    operator double() const { return double(Val) / 10000.0; }

    friend bool operator==(const Currency& a, const Currency& b) { return a.Val == b.Val; }
    friend bool operator<(const Currency& a, const Currency& b) { return a.Val < b.Val; }

    int64_t Val = 0;

private:
    // Rounded half to even, as the platform rounds; out of range is an overflow.
    static int64_t FromDouble(double value) {
        double scaled = std::nearbyint(value * 10000.0);
        if (!(scaled >= -9.2233720368547758e18 && scaled < 9.2233720368547758e18))
            throw EOverflow(u"Floating point overflow");
        return int64_t(scaled);
    }
};
