/*
 * Converts variants to numbers, dates, text, SQL literals and bytes, and builds variants from text
 * and bytes. At the core are converters that switch on the type code, report success as a bool and
 * write to an output argument. The throwing forms turn a false into an exception; the Def forms
 * pass the default in as that output, so a failed conversion has to leave it untouched. Null and
 * empty are treated by target: 0 for integers, NULL for SQL, failure for floating-point, currency,
 * date and plain text. VarToVStr and VStrToVar work as a pair on a "code:value" text.
 */
#include "baselib/values/BTL_VARI_Utilities.h"

#include <cmath>
#include <limits>
#include <string>

#include "baselib/strings/BTL_STR_UtilitiesW2.h"
#include "baselib/strings/Btl_str_setdecimalseparator.h"
#include "baselib/strings/Btl_str_utilitiesw.h"
#include "baselib/values/Utl_ValueText.h"
#include "platform/vcl/SysUtils.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/IntParse.h"

namespace BTL {

using namespace System;

namespace {

// The mask drops flag bits such as the array bit, so an array yields the code of its element type.
TVarType Masked(const Variant& v) { return VarType(v) & varTypeMask; }

bool IsStringCode(TVarType t) { return t == varOleStr || t == varString || t == varUString; }

// The value of a decimal with its scale and sign; rounded half to even for integers.
long double DecimalValue(const Variant& v) {
    const TDecimal& d = v.Decimal();
    // The digits fill 96 bits, so Hi32 is scaled by 2^64 before Lo64 is added. Lo64 = 12345 with
    // Scale 2 ends as 123.45.
    long double m = std::ldexp(static_cast<long double>(d.Hi32), 64) + static_cast<long double>(d.Lo64);
    for (int i = 0; i < d.Scale; ++i) m /= 10;
    return d.Negative ? -m : m;
}

bool DecimalToInt64(const Variant& v, int64_t& out) {
    // In the default rounding mode ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    long double r = std::nearbyintl(DecimalValue(v));
    // The upper bound is excluded because 2^63 itself does not fit, and casting a value out of
    // range is undefined. The negated form also turns away NaN.
    if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) return false;
    out = static_cast<int64_t>(r);
    return true;
}

// The strict integer test: left-trimmed, no leading x, the platform's integer conversion.
bool IsIntText(const UnicodeString& s) {
    UnicodeString t = s.TrimLeft();
    // Turned away before the platform's conversion sees it, so "x10" is no integer here.
    if (!t.IsEmpty() && (t[1] == u'x' || t[1] == u'X')) return false;
    int32_t v = 0;
    return vcl::ParseInt32(t.view(), v);
}

UnicodeString Digits(int64_t v) { return UnicodeString(std::to_string(v).c_str()); }

}  // namespace

// Looks at the type code alone, so an empty string is neither null nor empty here.
bool IsNullOrEmpty(const Variant& v) { return VarType(v) == varEmpty || VarType(v) == varNull; }

// A decimal counts whatever its scale; a string counts when the 64-bit reader accepts it, and the
// number read is dropped.
bool IsIntType(const Variant& v) {
    TVarType t = Masked(v);
    if (t == varSmallint || t == varInteger || t == varDecimal || t == varInt64) return true;
    if (IsStringCode(t)) {
        int64_t x = 0;
        return UTL::valuetext::ToInt64(v.AsString(), x);
    }
    return false;
}

bool IsFloatType(const Variant& v) {
    TVarType t = Masked(v);
    switch (t) {
        case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency: case varDecimal:
        case varInt64:
            return true;
        default:
            return IsStringCode(t) && UTL::valuetext::IsDouble(v.AsString());
    }
}

bool IsStringType(const Variant& v) { return IsStringCode(Masked(v)); }

// Null sorts before everything else and equals another null; this is settled first, so the variant
// operators do not meet one. Values that are neither equal nor greater give -1.
int Compare(const Variant& a, const Variant& b) {
    bool na = VarType(a) == varNull, nb = VarType(b) == varNull;
    if (na || nb) return na && nb ? 0 : (na ? -1 : 1);
    if (a == b) return 0;
    return a > b ? 1 : -1;
}

bool AreEqual(const Variant& a, const Variant& b) {
    if (&a == &b) return true;
    if (!VarIsArray(a) || !VarIsArray(b)) return a == b;
    int low = VarArrayLowBound(a, 1), high = VarArrayHighBound(a, 1);
    if (low != VarArrayLowBound(b, 1) || high != VarArrayHighBound(b, 1)) return false;
    if (VarArrayDimCount(a) != 1 || VarArrayDimCount(b) != 1) return a == b;
    for (int i = low; i <= high; ++i)
        if (!(a.GetElement(i) == b.GetElement(i))) return false;
    return true;
}

bool ToInt(const Variant& v, int& value) {
    switch (Masked(v)) {
        // Null and empty succeed with 0, so ToIntDef returns 0 for them and not its default.
        case varEmpty: case varNull: value = 0; return true;
        case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency: case varBoolean:
        case varByte: case varLongWord:
            value = v.AsInt();
            return true;
        case varDecimal: {
            int64_t x = 0;
            if (!DecimalToInt64(v, x) || x < std::numeric_limits<int>::min() || x > std::numeric_limits<int>::max())
                return false;
            value = static_cast<int>(x);
            return true;
        }
        case varInt64: case varUInt64:
            // Keeps the low 32 bits instead of failing: 4294967297 gives 1. A decimal of that size
            // is refused above.
            value = static_cast<int>(static_cast<uint32_t>(VarType(v) == varUInt64 ? v.AsUInt64() : uint64_t(v.AsInt64())));
            return true;
        case varOleStr: case varString: case varUString:
            return UTL::valuetext::ToInt(v.AsString(), value);
        default:
            return false;
    }
}

bool ToInt64(const Variant& v, int64_t& value) {
    switch (Masked(v)) {
        case varEmpty: case varNull: value = 0; return true;
        case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency: case varBoolean:
        case varByte: case varLongWord:
            value = v.AsInt();
            return true;
        case varDecimal: return DecimalToInt64(v, value);
        case varInt64: value = v.AsInt64(); return true;
        case varUInt64: value = static_cast<int64_t>(v.AsUInt64()); return true;
        case varOleStr: case varString: case varUString:
            return UTL::valuetext::ToInt64(v.AsString(), value);
        default:
            return false;
    }
}

// Goes through ToInt, so null and empty succeed with false, while a date fails and leaves value as
// it was.
bool ToBool(const Variant& v, bool& value) {
    int i = 0;
    if (!ToInt(v, i)) return false;
    value = i != 0;
    return true;
}

// Null and empty fall to the default branch and fail, so VarToDoubleDef returns its default for
// them, unlike the integer forms.
bool VarToDouble(const Variant& v, double& value) {
    switch (Masked(v)) {
        case varSmallint: case varInteger: case varSingle: case varDouble: case varCurrency: case varDate:
        case varBoolean: case varByte: case varInt64: case varUInt64:
            value = v.AsDouble();
            return true;
        case varDecimal: value = static_cast<double>(DecimalValue(v)); return true;
        case varOleStr: case varString: case varUString: return UTL::valuetext::ToDouble(v.AsString(), value);
        default: return false;
    }
}

bool VarToCurrency(const Variant& v, Currency& value) {
    double d = 0;
    switch (Masked(v)) {
        case varSmallint: case varInteger: case varSingle: case varBoolean: case varByte:
            value = Currency(v.AsInt());
            return true;
        case varDouble: case varInt64: case varUInt64: value = Currency(v.AsDouble()); return true;
        // Taken over directly, since a double cannot hold every decimal fraction exactly.
        case varCurrency: value = v.AsCurrency(); return true;
        case varDecimal: value = Currency(static_cast<double>(DecimalValue(v))); return true;
        case varOleStr: case varString: case varUString:
            // The number is read into d first, so a text that cannot be read leaves value
            // unchanged.
            if (!UTL::valuetext::ToDouble(v.AsString(), d)) return false;
            value = Currency(d);
            return true;
        default: return false;
    }
}

bool VarToDateTime(const Variant& v, TDateTime& value) {
    switch (Masked(v)) {
        case varSmallint: case varInteger: case varSingle: case varBoolean: case varByte:
            value = TDateTime(v.AsInt());
            return true;
        case varDouble: case varCurrency: case varInt64: case varUInt64: value = TDateTime(v.AsDouble()); return true;
        case varDate: value = System::VarToDateTime(v); return true;
        case varDecimal: value = TDateTime(static_cast<double>(DecimalValue(v))); return true;
        case varOleStr: case varString: case varUString: {
            UnicodeString s = v.AsString();
            double d = 0;
            // A number is tried before a date text and taken as a day count, so "2" means day 2,
            // which is 1 January 1900.
            if (UTL::valuetext::ToDouble(s, d)) {
                value = TDateTime(d);
                return true;
            }
            TDateTime dt;
            // A date text that comes out as day 0 counts as a failure; the value 0.0 can still
            // come from a number.
            if (!UTL::valuetext::ToDateTime(s, dt) || dt.Val == 0.0) return false;
            value = dt;
            return true;
        }
        default: return false;
    }
}

bool VarToStr(const Variant& v, UnicodeString& value) {
    TVarType t = Masked(v);
    // Fails without touching value, which is what lets VarToStrDef return its default for null.
    if (t == varEmpty || t == varNull) return false;
    if (IsStringCode(t)) {
        value = v.AsString();
        return true;
    }
    // The 64-bit types have their own branch because ToInt would cut them to 32 bits.
    if (t == varInt64 || t == varUInt64) {
        value = t == varUInt64 ? UnicodeString(std::to_string(v.AsUInt64()).c_str()) : Digits(v.AsInt64());
        return true;
    }
    if (t == varDate) {
        value = UTL::valuetext::DateToStr(System::VarToDateTime(v));
        return true;
    }
    if (t == varSmallint || t == varInteger || t == varDecimal) {
        int i = 0;
        if (!ToInt(v, i)) return false;
        value = Digits(i);
        return true;
    }
    if (t == varSingle || t == varDouble || t == varCurrency) {
        value = UTL::valuetext::FloatToStr(v.AsDouble());
        return true;
    }
    return false;
}

// Unlike VarToStr, this succeeds for null, and a failure clears value instead of leaving it alone.
bool VarToSqlValue(const Variant& v, UnicodeString& value) {
    TVarType t = Masked(v);
    if (t == varEmpty || t == varNull) {
        value = u"NULL";
        return true;
    }
    if (IsStringCode(t)) {
        std::u16string out = u"'";
        UnicodeString text = v.AsString();
        for (char16_t c : text.view()) {
            out += c;
            // A quote is doubled so that it stays inside the literal: O'Neil becomes 'O''Neil'.
            if (c == u'\'') out += c;
        }
        value = UnicodeString(out + u"'");
        return true;
    }
    if (t == varInt64 || t == varUInt64) {
        value = t == varUInt64 ? UnicodeString(std::to_string(v.AsUInt64()).c_str()) : Digits(v.AsInt64());
        return true;
    }
    if (t == varSmallint || t == varInteger || t == varDecimal) {
        int i = 0;
        if (!ToInt(v, i)) {
            value = UnicodeString();
            return false;
        }
        value = Digits(i);
        return true;
    }
    if (t == varSingle || t == varDouble || t == varCurrency) {
        // SQL wants a point, whatever the user's separator.
        value = UTL::valuetext::FloatToStr(v.AsDouble(), u'.');
        return true;
    }
    if (t == varDate) {
        uint16_t y, m, d;
        DecodeDate(System::VarToDateTime(v), y, m, d);
        // Month and day are not padded and the time of day is left out: 5 March 2024 gives
        // '2024-3-5'.
        value = UnicodeString(("'" + std::to_string(y) + "-" + std::to_string(m) + "-" + std::to_string(d) + "'").c_str());
        return true;
    }
    value = UnicodeString();
    return false;
}

int ToInt(const Variant& v) {
    int value = 0;
    // A text that cannot be read as a number ends here too, not just an unsuitable type.
    if (!ToInt(v, value)) throw EConvertError(u"Variant-To-Int-Convert-Error, invalid type.");
    return value;
}

int64_t ToInt64(const Variant& v) {
    int64_t value = 0;
    if (!ToInt64(v, value)) throw EConvertError(u"Variant-To-Int64-Convert-Error, invalid type.");
    return value;
}

bool ToBoolDef(const Variant& v, bool def) {
    ToBool(v, def);
    return def;
}

int ToIntDef(const Variant& v, int def) {
    ToInt(v, def);
    return def;
}

int64_t ToInt64Def(const Variant& v, int64_t def) {
    ToInt64(v, def);
    return def;
}

double VarToDoubleDef(const Variant& v, double def) {
    VarToDouble(v, def);
    return def;
}

double ToDoubleDef(const Variant& v, double def) { return VarToDoubleDef(v, def); }

Currency VarToCurrencyDef(const Variant& v, Currency def) {
    VarToCurrency(v, def);
    return def;
}

TDateTime VarToDateTimeDef(const Variant& v, TDateTime def) {
    VarToDateTime(v, def);
    return def;
}

UnicodeString VarToStrDef(const Variant& v, const UnicodeString& def) {
    UnicodeString s = def;
    VarToStr(v, s);
    return s;
}

UnicodeString ToStrDef(const Variant& v, const UnicodeString& def) { return BTL::VarToStrDef(v, def); }

int ToPropertyIntDef(const Variant& v, int def) {
    // Text takes this detour so that "true" gives 1 and "false" gives 0. The text "null" becomes a
    // null variant and so gives 0, not def.
    if (IsStringType(v)) return ToIntDef(StringToBestPropertyValue(v.AsString()), def);
    return ToIntDef(v, def);
}

Variant ToVariant(int64_t value) { return Variant(value); }

UnicodeString VarToSqlValue(const Variant& v) {
    UnicodeString s;
    return VarToSqlValue(v, s) ? s : UnicodeString();
}

DynamicArray<unsigned char> VarToBytes(const Variant& v) {
    DynamicArray<unsigned char> out;
    // Anything but a one-dimensional byte array gives an empty result, the same as an array
    // without elements.
    if (!VarIsArray(v) || VarArrayDimCount(v) != 1 || Masked(v) != varByte) return out;
    int low = VarArrayLowBound(v, 1), high = VarArrayHighBound(v, 1);
    for (int i = low; i <= high; ++i) out.push_back(static_cast<unsigned char>(v.GetElement(i).AsInt()));
    return out;
}

Variant BytesToVar(const DynamicArray<unsigned char>& bytes) {
    // No bytes become Null, which VarToBytes turns back into an empty array. The bounds below are
    // inclusive, so three bytes need 0..2.
    if (bytes.empty()) return Null();
    Variant v = VarArrayCreate({{0, static_cast<int>(bytes.size()) - 1}}, varByte);
    for (size_t i = 0; i < bytes.size(); ++i) v.PutElement(Variant(static_cast<uint8_t>(bytes[i])), static_cast<int>(i));
    return v;
}

Variant ForEeachVar_Sum(const Variant& v) {
    if (!VarIsArray(v) || VarArrayDimCount(v) != 1) return v;
    int low = VarArrayLowBound(v, 1), high = VarArrayHighBound(v, 1);
    if (high < low) return Variant(0);
    // Starting from the first element instead of 0 lets the elements' own type decide what + does;
    // strings, for example, are joined.
    Variant sum = v.GetElement(low);
    for (int i = low + 1; i <= high; ++i) sum = sum + v.GetElement(i);
    return sum;
}

namespace {

// The integer test comes before the floating-point one, so "12" becomes an int and not a double.
// out is written only on success.
bool BestNumber(const UnicodeString& text, Variant& out) {
    if (IsIntText(text)) {
        int64_t x = 0;
        // A hexadecimal text passes the strict test but not the decimal reader.
        if (!UTL::valuetext::ToInt64(text, x)) vcl::ParseInt64(text.TrimLeft().view(), x);
        if (x >= std::numeric_limits<int>::min() && x <= std::numeric_limits<int>::max())
            out = Variant(static_cast<int>(x));
        else
            out = Variant(x);
        return true;
    }
    double d = 0;
    if (UTL::valuetext::ToDouble(text, d)) {
        out = Variant(d);
        return true;
    }
    return false;
}

}  // namespace

Variant StringToBestVariant(const UnicodeString& text) {
    Variant v;
    if (BestNumber(text, v)) return v;
    if (text.IsEmpty()) return Null();
    return Variant(text);
}

Variant StringToBestPropertyValue(const UnicodeString& text) {
    Variant v;
    if (BestNumber(text, v)) return v;
    // These words are matched exactly as written, so "True" stays a text.
    if (text == u"false") return Variant(0);
    if (text == u"true") return Variant(1);
    if (text.IsEmpty() || text == u"null") return Null();
    return Variant(text);
}

bool VarWithUnitToDouble(const Variant& v, double& value) {
    TVarType t = System::VarType(v) & varTypeMask;
    // A unit can only come with a string; other types take the plain conversion, where null fails.
    if (t == varOleStr || t == varString || t == varUString) return ValueWithUnitToDouble(v.AsString(), value);
    return VarToDouble(v, value);
}

// Writes the type code, a colon and the value: the integer 42 has code 3 and gives "3:42", and
// null gives "1:". VStrToVar reads the same layout, so a change to a branch here needs its
// counterpart there.
UnicodeString VarToVStr(const Variant& v) {
    TVarType t = System::VarType(v) & varTypeMask;
    UnicodeString text = ::IntToStr(static_cast<int>(t)) + u":";
    switch (t) {
        case varEmpty: case varNull: return text;
        case varSmallint: case varInteger: case varBoolean: case varByte:
            return text + ::IntToStr(v.AsInt());
        case varSingle: case varDouble: return text + ::FloatToStr(static_cast<long double>(v.AsDouble()));
        case varCurrency: {
            // The setting lasts to the end of the block, and the return value is worked out before
            // it is released, so the text does not depend on the user's separator.
            CSetDecimalSeparator point('.');
            return text + Variant(v.AsCurrency()).AsString();
        }
        case varDate: {
            CSetDecimalSeparator point('.');
            return text + ::FloatToStr(static_cast<long double>(v.AsDateTime().Val));
        }
        case varDecimal: case varInt64: case varUInt64: return text + ::IntToStr(v.AsInt64());
        default: return text + BinaryDataToStringW(v.AsAnsiString());
    }
}

Variant VStrToVar(const UnicodeString& text) {
    int colon = text.Pos(u":");
    if (colon == 0) return System::Null();
    // A code that cannot be read falls back to 1, which is varNull, so the result is Null.
    int code = ::StrToIntDef(text.SubString(1, colon - 1), 1);
    // The first colon splits, so the value may contain more of them. In "3:42" colon is 2, and the
    // 4 - 2 = 2 characters from position 3 are taken.
    UnicodeString value = text.SubString(colon + 1, text.Length() - colon);
    switch (code) {
        case varEmpty: return Variant();
        case varNull: return System::Null();
        // These four types come back as a plain integer, so a smallint or boolean does not regain
        // its own type code.
        case varSmallint: case varInteger: case varBoolean: case varByte: return Variant(::StrToInt(value));
        case varSingle: case varDouble: return Variant(static_cast<double>(::StrToFloat(value)));
        case varCurrency: {
            CSetDecimalSeparator point('.');
            return Variant(Variant(value).AsCurrency());
        }
        case varDate: {
            CSetDecimalSeparator point('.');
            return Variant(TDateTime(static_cast<double>(::StrToFloat(value))));
        }
        case varDecimal: case varInt64: case varUInt64: return Variant(::StrToInt64(value));
        default: return Variant(StringToBinaryData(value));
    }
}

}  // namespace BTL
