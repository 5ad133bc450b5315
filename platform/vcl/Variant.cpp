/*
 * Holds one value tagged with a type code that tells which member is live: integers and scaled
 * currency sit in v_.i64 or v_.u64, floats and dates in v_.d, and decimals, texts and arrays in
 * members of their own. The As casts switch on that code, and texts go through AsString before
 * being parsed as a number or a boolean word. VarAsType picks a cast by target code and adds the
 * range checks for narrow integers. Comparison and addition settle Null first, then sort both
 * operands into a Domain to choose exact integer, text or floating-point work. Failed conversions
 * surface as EVariantError naming the source and target types.
 */
#include "platform/vcl/Variant.h"

#include "platform/vcl/CurrencyText.h"

#include <cmath>
#include <limits>
#include <string>

#include "platform/vcl/IntParse.h"
#include "platform/vcl/DateTimeFormat.h"
#include "platform/vcl/SysUtils.h"

namespace System {

// Elements form one flat vector in row-major order, the last index moving fastest. Its size is the
// product of the dimension extents, and Offset relies on that to index it without a further check.
struct Variant::ArrayData {
    TVarType elementType = varVariant;
    std::vector<std::pair<int, int>> bounds;  // low, high per dimension
    std::vector<Variant> elements;
};

// The header only declares ArrayData, so the delete has to stand here, where the type is complete
// and its vectors get destroyed.
void Variant::ArrayDeleter::operator()(ArrayData* data) const { delete data; }

namespace {

// Drops the varArray and varByRef flags: 0x2003 & 0x0FFF gives 0x0003, varInteger.
TVarType Base(TVarType t) { return t & varTypeMask; }

bool IsStringCode(TVarType t) { return t == varOleStr || t == varString || t == varUString; }

// Booleans count as integers, so they are ordinal and take part in integer comparison and addition
// as -1 or 0. The whole code is compared, flags included, so an array of integers does not match.
bool IsIntegerCode(TVarType t) {
    switch (t) {
        case varSmallint: case varInteger: case varShortInt: case varByte: case varWord:
        case varLongWord: case varInt64: case varUInt64: case varBoolean:
            return true;
        default:
            return false;
    }
}

// Currency belongs here for arithmetic although it is stored as a scaled integer in v_.i64. Code
// that sees true must not read v_.d directly.
bool IsFloatCode(TVarType t) {
    return t == varSingle || t == varDouble || t == varCurrency || t == varDate || t == varDecimal;
}

char16_t DecimalSeparator() { return GetFormatSettings().DecimalSeparator; }

// The argument is the amount times 10000, so 12345 stands for 1.2345.
UnicodeString CurrencyText(int64_t scaled) { return CurrToStr(Currency::FromScaled(scaled)); }

[[noreturn]] void CastError(TVarType from, TVarType to) {
    throw EVariantError(u"Could not convert variant of type (" + VarTypeAsText(from) + u") into type (" +
                        VarTypeAsText(to) + u")");
}

[[noreturn]] void Overflow(TVarType from, TVarType to) {
    throw EVariantError(u"Overflow while converting variant of type (" + VarTypeAsText(from) + u") into type (" +
                        VarTypeAsText(to) + u")");
}

// Joins the two parts as Hi32 * 2^64 + Lo64, then divides by ten Scale times: Lo64 = 12345 with
// Scale = 2 gives 123.45. The result is subject to long double rounding; DecimalText works on the
// integer digits instead.
long double DecimalValue(const TDecimal& d) {
    long double magnitude = std::ldexp(static_cast<long double>(d.Hi32), 64) + static_cast<long double>(d.Lo64);
    for (int i = 0; i < d.Scale; ++i) magnitude /= 10;
    return d.Negative ? -magnitude : magnitude;
}

// Round half to even, as the platform rounds floats to integers.
long double RoundEven(long double x) { return std::nearbyintl(x); }


// The return value tells whether the text was recognised and the boolean itself goes to out, which
// stays untouched on failure.
bool TextToBool(const UnicodeString& s, bool& out) {
    UnicodeString t = s.Trim();
    if (t.CompareIC(u"true") == 0) {
        out = true;
        return true;
    }
    if (t.CompareIC(u"false") == 0) {
        out = false;
        return true;
    }
    return false;
}

// Builds the text from the exact 96-bit integer. Lo64 = 12500 with Scale = 3 becomes "12.500" and
// then "12.5"; Lo64 = 5 with Scale = 2 is padded to "005" and becomes "0.05".
std::u16string DecimalText(const TDecimal& d) {
    unsigned __int128 m = (static_cast<unsigned __int128>(d.Hi32) << 64) | d.Lo64;
    std::string digits;
    // The body runs at least once so that a zero magnitude still yields the digit "0".
    do {
        digits.insert(digits.begin(), char('0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    while (digits.size() <= d.Scale) digits.insert(digits.begin(), '0');
    std::u16string out(digits.begin(), digits.end());
    if (d.Scale > 0) {
        // The padding above guarantees more than Scale digits, so there is at least one digit
        // before the separator and the insert position is within the string.
        out.insert(out.end() - d.Scale, DecimalSeparator());
        while (out.back() == u'0') out.pop_back();
        // When all the fraction digits were zeros the separator is left at the end and has to go
        // too: "3.00" becomes "3." and then "3".
        if (out.back() == DecimalSeparator()) out.pop_back();
    }
    // Checked after trimming, when a zero of any scale has been reduced to "0", so a negative zero
    // gets no minus sign.
    bool zero = out == u"0";
    if (d.Negative && !zero) out.insert(out.begin(), u'-');
    return out;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life cycle

Variant Variant::OfType(TVarType type) {
    Variant v;
    // Only the code changes; the storage keeps its zero and empty defaults. An array code set this
    // way would have no ArrayData behind it, so arrays must come from VarArrayCreate.
    v.type_ = type;
    return v;
}

Variant Variant::OleStr(const UnicodeString& text) {
    Variant v(text);
    // Both wide string codes share ustr_, so relabelling the varUString value is enough.
    v.type_ = varOleStr;
    return v;
}

// Arrays are cloned, including arrays nested in their elements, so a PutElement on one copy does
// not show in another.
Variant::Variant(const Variant& other)
    : type_(other.type_), v_(other.v_), dec_(other.dec_), ustr_(other.ustr_), astr_(other.astr_),
      array_(other.array_ ? new ArrayData(*other.array_) : nullptr) {}

Variant& Variant::operator=(const Variant& other) {
    if (this != &other) {
        // The copy is made before anything in this object changes. If an allocation throws, the
        // old value survives, and the move that follows cannot throw.
        Variant copy(other);
        *this = std::move(copy);
    }
    return *this;
}

Variant::~Variant() = default;
// The source keeps its type_, so a moved-from array still answers IsArray() with true while its
// array_ is null. Array() and ArrayDimCount() test both for that reason.
Variant::Variant(Variant&& other) noexcept = default;
Variant& Variant::operator=(Variant&& other) noexcept = default;

// ---------------------------------------------------------------------------------------------
// Casts

int64_t Variant::AsInt64() const {
    TVarType t = type_;
    if (IsArray()) CastError(t, varInt64);
    switch (t) {
        case varEmpty: return 0;
        // True is -1 as a number, not 1. AsDouble follows the same rule, and comparison and
        // addition inherit it.
        case varBoolean: return v_.b ? -1 : 0;
        case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
        case varInt64:
            return v_.i64;
        case varUInt64:
            // The upper half of the unsigned range has no int64_t counterpart and would turn
            // negative, so 2^63 and above raise.
            if (v_.u64 > uint64_t(std::numeric_limits<int64_t>::max())) Overflow(t, varInt64);
            return int64_t(v_.u64);
        case varCurrency: {
            // Undoes the scale and rounds halves to even: a stored 25000 is 2.5 and gives 2, a
            // stored 35000 is 3.5 and gives 4. Dividing by 10000 keeps the result in range, so no
            // check follows.
            long double r = RoundEven(static_cast<long double>(v_.i64) / 10000);
            return int64_t(r);
        }
        case varSingle: case varDouble: case varDate: case varDecimal: {
            long double x = t == varDecimal ? DecimalValue(dec_) : static_cast<long double>(v_.d);
            long double r = RoundEven(x);
            // The upper bound is exclusive because 2^63 itself does not fit. The test is written
            // as a negated "in range" so that NaN, for which both comparisons are false, also
            // raises instead of reaching the cast.
            if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) Overflow(t, varInt64);
            return int64_t(r);
        }
        case varOleStr: case varString: case varUString: {
            UnicodeString s = AsString();
            int64_t value = 0;
            // Integer parsing comes first so that large whole numbers do not pass through floating
            // point. Fractional text is then rounded, "2.5" giving 2, and the boolean words are
            // the last resort.
            if (vcl::ParseInt64(s.view(), value)) return value;
            long double f = 0;
            if (TextToFloat(s, f)) {
                long double r = RoundEven(f);
                if (!(r >= -9223372036854775808.0L && r < 9223372036854775808.0L)) Overflow(t, varInt64);
                return int64_t(r);
            }
            bool b = false;
            if (TextToBool(s, b)) return b ? -1 : 0;
            CastError(t, varInt64);
        }
        default:
            // Null has no case of its own and ends here, as do the object and error codes.
            CastError(t, varInt64);
    }
}

int Variant::AsInt() const {
    if (IsArray() || type_ == varNull) CastError(type_, varInteger);
    int64_t v = 0;
    // AsInt64 names Int64 as the target in its errors, so they are caught and raised again naming
    // Integer. A UInt64 too large for int64_t stays an overflow; other failures are reported as
    // failed conversions.
    try {
        v = AsInt64();
    } catch (const EVariantError&) {
        if (type_ == varUInt64) Overflow(type_, varInteger);
        CastError(type_, varInteger);
    }
    if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) Overflow(type_, varInteger);
    return int(v);
}

uint64_t Variant::AsUInt64() const {
    // Returned directly because AsInt64 would reject values above 2^63 - 1. Other types do go
    // through it, so they share its rounding and that upper limit, and negative values, True
    // included, overflow.
    if (type_ == varUInt64) return v_.u64;
    int64_t v = AsInt64();
    if (v < 0) Overflow(type_, varUInt64);
    return uint64_t(v);
}

double Variant::AsDouble() const {
    TVarType t = type_;
    if (IsArray()) CastError(t, varDouble);
    switch (t) {
        case varEmpty: return 0.0;
        case varBoolean: return v_.b ? -1.0 : 0.0;
        case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
        case varInt64:
            // Magnitudes above 2^53 may be rounded here, which is why integer comparison and
            // addition use AsInt64 instead.
            return double(v_.i64);
        case varUInt64: return double(v_.u64);
        case varCurrency: return double(v_.i64) / 10000.0;
        case varSingle: case varDouble: case varDate: return v_.d;
        case varDecimal: return double(DecimalValue(dec_));
        case varOleStr: case varString: case varUString: {
            UnicodeString s = AsString();
            long double f = 0;
            if (TextToFloat(s, f)) return double(f);
            bool b = false;
            if (TextToBool(s, b)) return b ? -1.0 : 0.0;
            CastError(t, varDouble);
        }
        default:
            CastError(t, varDouble);
    }
}

Currency Variant::AsCurrency() const {
    if (type_ == varCurrency) return Currency::FromScaled(v_.i64);
    // Integers are scaled with integer arithmetic to stay exact. UInt64 is left out because its
    // upper half would fail in AsInt64; it takes the double path below.
    if (IsIntegerCode(type_) && type_ != varUInt64) {
        int64_t v = AsInt64();
        // Dividing the limits by 10000 first makes the multiplication below overflow-free: the
        // largest whole amount accepted is 922337203685477.
        if (v > std::numeric_limits<int64_t>::max() / 10000 || v < std::numeric_limits<int64_t>::min() / 10000)
            Overflow(type_, varCurrency);
        return Currency::FromScaled(v * 10000);
    }
    double d = 0;
    // Catches the cast error that names Double so that the message names Currency.
    try {
        d = AsDouble();
    } catch (const EVariantError&) {
        CastError(type_, varCurrency);
    }
    try {
        // The Currency constructor reports a value out of range as EOverflow; callers of the casts
        // are promised EVariantError, so it is translated.
        return Currency(d);
    } catch (const EOverflow&) {
        Overflow(type_, varCurrency);
    }
}

TDateTime Variant::AsDateTime() const {
    // Text is parsed as a date, never as a number. Other types supply their numeric value, which
    // becomes the raw TDateTime value.
    if (IsStringCode(type_)) {
        TDateTime dt;
        if (TryStrToDateTime(AsString(), dt)) return dt;
        CastError(type_, varDate);
    }
    if (type_ == varNull || IsArray()) CastError(type_, varDate);
    try {
        return TDateTime(AsDouble());
    } catch (const EVariantError&) {
        CastError(type_, varDate);
    }
}

bool Variant::AsBool() const {
    switch (type_) {
        case varEmpty: return false;
        case varBoolean: return v_.b;
        case varOleStr: case varString: case varUString: {
            bool b = false;
            // The boolean words are tried before numbers, the reverse of the numeric casts; a
            // numeric text is true when it is not zero.
            if (TextToBool(AsString(), b)) return b;
            long double f = 0;
            if (TextToFloat(AsString(), f)) return f != 0;
            CastError(type_, varBoolean);
        }
        default:
            if (IsArray() || type_ == varNull) CastError(type_, varBoolean);
            if (IsIntegerCode(type_)) return AsInt64() != 0 || (type_ == varUInt64 && v_.u64 != 0);
            // Floating values are tested without rounding, so 0.4 is true although AsInt64 turns
            // it into 0.
            return AsDouble() != 0.0;
    }
}

UnicodeString Variant::AsString() const {
    TVarType t = type_;
    if (IsArray()) CastError(t, varUString);
    switch (t) {
        // Unassigned gives an empty text, whereas Null falls to the default case and raises.
        // VarToStrDef exists for callers that must accept both.
        case varEmpty: return UnicodeString();
        case varUString: case varOleStr: return ustr_;
        case varString: return UnicodeString(astr_);
        case varBoolean: return v_.b ? UnicodeString(u"True") : UnicodeString(u"False");
        case varSmallint: case varInteger: case varShortInt: case varByte: case varWord: case varLongWord:
        case varInt64:
            return UnicodeString(std::to_string(v_.i64).c_str());
        case varUInt64: return UnicodeString(std::to_string(v_.u64).c_str());
        case varSingle: case varDouble:
            return FloatToStr(static_cast<long double>(v_.d));
        case varCurrency: return CurrencyText(v_.i64);
        case varDate: return DateTimeToStr(TDateTime(v_.d));
        case varDecimal: return UnicodeString(DecimalText(dec_));
        default:
            CastError(t, varUString);
    }
}

AnsiString Variant::AsAnsiString() const {
    // An AnsiString value is returned as stored, without a round trip through UnicodeString that
    // could alter characters.
    if (type_ == varString) return astr_;
    return AnsiString(AsString());
}

// ---------------------------------------------------------------------------------------------
// Arrays

const Variant::ArrayData& Variant::Array() const {
    if (!IsArray() || !array_) throw EVariantError(u"Variant is not an array");
    return *array_;
}

// Answers 0 for a value that is not an array, unlike the bound queries, which raise.
int Variant::ArrayDimCount() const { return IsArray() && array_ ? int(array_->bounds.size()) : 0; }

int Variant::ArrayLowBound(int dim) const {
    const ArrayData& a = Array();
    // Dimensions count from 1 while the vector counts from 0, hence the subtraction below.
    if (dim < 1 || dim > int(a.bounds.size())) throw EVariantError(u"Variant array bounds error");
    return a.bounds[size_t(dim - 1)].first;
}

int Variant::ArrayHighBound(int dim) const {
    const ArrayData& a = Array();
    if (dim < 1 || dim > int(a.bounds.size())) throw EVariantError(u"Variant array bounds error");
    return a.bounds[size_t(dim - 1)].second;
}

size_t Variant::Offset(const int* indexes, int count) const {
    const ArrayData& a = Array();
    // The number of indexes must equal the number of dimensions, so a two-dimensional array cannot
    // be read with a single index.
    if (count != int(a.bounds.size())) throw EVariantError(u"Variant array bounds error");
    size_t offset = 0;
    for (int d = 0; d < count; ++d) {
        auto [low, high] = a.bounds[size_t(d)];
        if (indexes[d] < low || indexes[d] > high) throw EVariantError(u"Variant array bounds error");
        // Each step scales the offset so far by this dimension's extent and adds the zero-based
        // index. With bounds (0,2) and (1,4), indexes (2,3) give 2, then 2 * 4 + 2 = 10 out of 12
        // elements.
        offset = offset * size_t(high - low + 1) + size_t(indexes[d] - low);
    }
    return offset;
}

Variant Variant::GetElement(int index) const {
    // Must run before array_ is dereferenced: it raises when there is no array or the index is out
    // of bounds.
    size_t offset = Offset(&index, 1);
    return array_->elements[offset];
}

Variant Variant::GetElement(int i1, int i2) const {
    int idx[2] = {i1, i2};
    size_t offset = Offset(idx, 2);
    return array_->elements[offset];
}

void Variant::PutElement(const Variant& value, int index) {
    size_t offset = Offset(&index, 1);
    // A typed array converts on store, so the text "12" put into an Integer array becomes the
    // integer 12. A failed conversion raises before the assignment and the old element stays.
    array_->elements[offset] = array_->elementType == varVariant ? value : VarAsType(value, array_->elementType);
}

void Variant::PutElement(const Variant& value, int i1, int i2) {
    int idx[2] = {i1, i2};
    size_t offset = Offset(idx, 2);
    array_->elements[offset] = array_->elementType == varVariant ? value : VarAsType(value, array_->elementType);
}

Variant VarArrayCreate(const std::vector<std::pair<int, int>>& bounds, TVarType elementType) {
    if (bounds.empty()) throw EVariantError(u"Variant array bounds error");
    size_t total = 1;
    for (auto [low, high] : bounds) {
        // high == low - 1 is allowed and means a dimension without elements; anything lower is an
        // error.
        if (high < low - 1) throw EVariantError(u"Variant array bounds error");
        // Widened to 64 bits before subtracting, since the extent of a wide int range does not fit
        // an int.
        total *= size_t(int64_t(high) - low + 1);
    }
    // Flags are stripped before varArray is added, so a caller may pass the element code with or
    // without it.
    elementType = Base(elementType);
    Variant v;
    v.type_ = varArray | elementType;
    v.array_.reset(new Variant::ArrayData());
    v.array_->elementType = elementType;
    v.array_->bounds = bounds;
    Variant initial = elementType == varVariant ? Variant() : Variant::OfType(elementType);
    v.array_->elements.assign(total, initial);
    return v;
}

Variant VarArrayOf(const std::vector<Variant>& values) {
    // An empty list gives the bounds (0, -1), which VarArrayCreate accepts as an array with no
    // elements.
    Variant v = VarArrayCreate({{0, int(values.size()) - 1}}, varVariant);
    for (size_t i = 0; i < values.size(); ++i) v.PutElement(values[i], int(i));
    return v;
}

int VarArrayDimCount(const Variant& v) { return v.ArrayDimCount(); }
int VarArrayLowBound(const Variant& v, int dim) { return v.ArrayLowBound(dim); }
int VarArrayHighBound(const Variant& v, int dim) { return v.ArrayHighBound(dim); }

// ---------------------------------------------------------------------------------------------
// Comparison and addition

namespace {

// Groups type codes by the arithmetic they need. Unsigned is separate because UInt64 values may
// not fit int64_t, and Other marks what can be neither compared nor added.
enum class Domain { Empty, Null, Integer, Unsigned, Float, String, Other };

Domain DomainOf(const Variant& v) {
    TVarType t = v.Type();
    if (v.IsArray()) return Domain::Other;
    if (t == varEmpty) return Domain::Empty;
    if (t == varNull) return Domain::Null;
    // Has to precede the integer test, which accepts varUInt64 as well.
    if (t == varUInt64) return Domain::Unsigned;
    if (IsIntegerCode(t)) return Domain::Integer;
    if (IsFloatCode(t)) return Domain::Float;
    if (IsStringCode(t)) return Domain::String;
    return Domain::Other;
}

int Sign(long double d) { return d < 0 ? -1 : (d > 0 ? 1 : 0); }

// Both values are neither Null nor arrays.
int CompareValues(const Variant& a, const Variant& b) {
    Domain da = DomainOf(a), db = DomainOf(b);
    if (da == Domain::Other || db == Domain::Other) throw EVariantError(u"Invalid variant operation");
    if (da == Domain::Empty && db == Domain::Empty) return 0;
    if (da == Domain::String && db == Domain::String) return a.AsString().Compare(b.AsString());
    // Unassigned acts as an empty text beside a text and as 0 beside a number.
    if ((da == Domain::String && db == Domain::Empty) || (da == Domain::Empty && db == Domain::String))
        return a.AsString().Compare(b.AsString());
    // Compared as integers to stay exact. Since True is -1, it sorts below False.
    if ((da == Domain::Integer || da == Domain::Empty) && (db == Domain::Integer || db == Domain::Empty)) {
        int64_t x = a.AsInt64(), y = b.AsInt64();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (da == Domain::Unsigned && db == Domain::Unsigned) {
        uint64_t x = a.AsUInt64(), y = b.AsUInt64();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (da == Domain::Unsigned || db == Domain::Unsigned) {
        if ((da == Domain::Integer || da == Domain::Empty) || (db == Domain::Integer || db == Domain::Empty)) {
            // Signed against unsigned: a negative signed value is the smaller one.
            const Variant& s = da == Domain::Unsigned ? b : a;
            const Variant& u = da == Domain::Unsigned ? a : b;
            int64_t sv = s.AsInt64();
            uint64_t uv = u.AsUInt64();
            int r = sv < 0 ? -1 : (uint64_t(sv) < uv ? -1 : (uint64_t(sv) > uv ? 1 : 0));
            // r was worked out with the signed value on the left, so it is negated when a is the
            // unsigned one: for a = 5 unsigned and b = -1, r is -1 and the result is 1.
            return da == Domain::Unsigned ? -r : r;
        }
    }
    // A text against a number: the text is read as a number.
    long double x = a.Type() == varDecimal ? 0 : a.AsDouble();
    // A text that is neither a number nor a boolean word raises in AsDouble, so comparing it with
    // a number gives an error, not "unequal".
    long double y = b.Type() == varDecimal ? 0 : b.AsDouble();
    // Decimals bypass AsDouble, which would narrow them to double before the comparison.
    if (a.Type() == varDecimal) x = DecimalValue(a.Decimal());
    if (b.Type() == varDecimal) y = DecimalValue(b.Decimal());
    return Sign(x - y);
}

}  // namespace

bool operator==(const Variant& a, const Variant& b) {
    // Null equals only Null. It has to be settled first because CompareValues expects neither
    // operand to be Null.
    if (a.IsNull() || b.IsNull()) return a.IsNull() && b.IsNull();
    if (a.IsArray() || b.IsArray()) {
        if (!a.IsArray() || !b.IsArray()) return false;
        // Low and high bounds must match exactly, so equal elements under bounds (0,2) and (1,3)
        // do not make equal arrays. Once they match, both element vectors have the same length and
        // the loop can use one size.
        if (a.array_->bounds != b.array_->bounds) return false;
        for (size_t i = 0; i < a.array_->elements.size(); ++i)
            if (!(a.array_->elements[i] == b.array_->elements[i])) return false;
        return true;
    }
    return CompareValues(a, b) == 0;
}

// Null is smaller than every other value.
bool operator<(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() && !b.IsNull();
    return CompareValues(a, b) < 0;
}

// Orders Null below everything else, as operator< does. An array beside a non-Null value raises,
// even though operator== can compare two arrays.
int VarCompareValue(const Variant& a, const Variant& b) {
    if (a.IsNull() || b.IsNull()) return a.IsNull() == b.IsNull() ? 0 : (a.IsNull() ? -1 : 1);
    return CompareValues(a, b);
}

Variant operator+(const Variant& a, const Variant& b) {
    // Null wins over everything, including operands that would otherwise raise just below.
    if (a.IsNull() || b.IsNull()) return Null();
    Domain da = DomainOf(a), db = DomainOf(b);
    if (da == Domain::Other || db == Domain::Other) throw EVariantError(u"Invalid variant operation");
    // Unassigned is neutral: the other operand comes back with its type unchanged.
    if (da == Domain::Empty) return b;
    if (db == Domain::Empty) return a;
    if (da == Domain::String && db == Domain::String) {
        // The sum stays an AnsiString only when both sides are; every other pair of texts gives a
        // UnicodeString, two OleStr values included.
        if (a.Type() == varString && b.Type() == varString) return Variant(a.AsAnsiString() + b.AsAnsiString());
        return Variant(a.AsString() + b.AsString());
    }
    TVarType ta = a.Type(), tb = b.Type();
    // A text added to a number counts as a float, so "2" + 3 takes the last path and gives the
    // Double 5.
    bool floatA = IsFloatCode(ta) || da == Domain::String, floatB = IsFloatCode(tb) || db == Domain::String;
    if (!floatA && !floatB && da != Domain::Unsigned && db != Domain::Unsigned) {
        int64_t x = a.AsInt64(), y = b.AsInt64(), r = 0;
        // A sum beyond int64_t is not an error; it is returned as a Double.
        if (__builtin_add_overflow(x, y, &r)) return Variant(double(x) + double(y));
        // Without an Int64 operand the result is an Integer if it fits: Byte 200 + Byte 100 gives
        // Integer 300, while 2147483647 + 1 becomes Int64. An Int64 operand keeps the result Int64
        // however small it is.
        bool narrow = ta != varInt64 && tb != varInt64;
        if (narrow && r >= std::numeric_limits<int32_t>::min() && r <= std::numeric_limits<int32_t>::max())
            return Variant(int(r));
        return Variant(r);
    }
    // Two currency amounts are added as scaled integers, which keeps the sum exact. Here an
    // overflow raises instead of turning into a Double.
    if (ta == varCurrency && tb == varCurrency) {
        int64_t r = 0;
        if (__builtin_add_overflow(a.RawInteger(), b.RawInteger(), &r)) throw EVariantError(u"Arithmetic overflow");
        return Variant(Currency::FromScaled(r));
    }
    double sum = a.AsDouble() + b.AsDouble();
    // Date plus a number is a date. Two dates, like the remaining mixes, give a plain Double.
    if ((ta == varDate) != (tb == varDate)) return Variant(TDateTime(sum));
    return Variant(sum);
}

// ---------------------------------------------------------------------------------------------
// Free functions

Variant Null() { return Variant::OfType(varNull); }
Variant Unassigned() { return Variant(); }

TVarType VarType(const Variant& v) { return v.Type(); }
bool VarIsNull(const Variant& v) { return v.IsNull(); }
bool VarIsEmpty(const Variant& v) { return v.IsEmpty(); }
bool VarIsArray(const Variant& v) { return v.IsArray(); }
bool VarIsStr(const Variant& v) { return IsStringCode(v.Type()); }
bool VarIsOrdinal(const Variant& v) { return IsIntegerCode(v.Type()); }
// Decimal is numeric but not reported as a float, although the internal IsFloatCode includes it.
bool VarIsFloat(const Variant& v) { return IsFloatCode(v.Type()) && v.Type() != varDecimal; }
bool VarIsNumeric(const Variant& v) { return IsIntegerCode(v.Type()) || IsFloatCode(v.Type()); }

TDateTime VarToDateTime(const Variant& v) { return v.AsDateTime(); }
Variant VarFromDateTime(const TDateTime& value) { return Variant(value); }

UnicodeString VarToStr(const Variant& v) { return VarToStrDef(v, UnicodeString()); }

UnicodeString VarToStrDef(const Variant& v, const UnicodeString& def) {
    // Both Null and Unassigned take the default. Without this test Null would raise in AsString.
    if (v.IsNull() || v.IsEmpty()) return def;
    return v.AsString();
}

Variant VarAsType(const Variant& v, TVarType type) {
    type = Base(type);
    // Returning early also lets codes without a case below, such as Decimal, convert to
    // themselves. An array keeps its varArray flag in Type(), so it never matches a stripped code.
    if (v.Type() == type) return v;
    switch (type) {
        case varEmpty: return Variant();
        case varNull: return Null();
        case varSmallint: {
            // AsInt already limits the value to 32 bits; the check then narrows it to the target,
            // so 40000 overflows Smallint instead of wrapping.
            int x = v.AsInt();
            if (x < -32768 || x > 32767) Overflow(v.Type(), type);
            return Variant(int16_t(x));
        }
        case varInteger: return Variant(v.AsInt());
        case varShortInt: {
            int x = v.AsInt();
            if (x < -128 || x > 127) Overflow(v.Type(), type);
            return Variant(int8_t(x));
        }
        case varByte: {
            int x = v.AsInt();
            if (x < 0 || x > 255) Overflow(v.Type(), type);
            return Variant(uint8_t(x));
        }
        case varWord: {
            int64_t x = v.AsInt64();
            if (x < 0 || x > 65535) Overflow(v.Type(), type);
            return Variant(uint16_t(x));
        }
        case varLongWord: {
            // Needs the 64-bit cast because values up to 4294967295 exceed what AsInt accepts.
            int64_t x = v.AsInt64();
            if (x < 0 || x > 4294967295LL) Overflow(v.Type(), type);
            return Variant(uint32_t(x));
        }
        case varInt64: return Variant(v.AsInt64());
        case varUInt64: return Variant(v.AsUInt64());
        case varSingle: return Variant(float(v.AsDouble()));
        case varDouble: return Variant(v.AsDouble());
        case varCurrency: return Variant(v.AsCurrency());
        case varDate: return Variant(v.AsDateTime());
        case varBoolean: return Variant(v.AsBool());
        // Goes through the factory because the UnicodeString constructor would label the result
        // varUString.
        case varOleStr: return Variant::OleStr(v.AsString());
        case varUString: return Variant(v.AsString());
        case varString: return Variant(v.AsAnsiString());
        case varVariant: return v;
        default: CastError(v.Type(), type);
    }
}

UnicodeString VarTypeAsText(TVarType type) {
    // Indexed directly by type code, so the order must follow the enum. The "$0F" entry fills the
    // code that has no constant and keeps ShortInt at index 16.
    static const char* const names[] = {"Empty",   "Null",    "Smallint", "Integer",  "Single",   "Double",
                                        "Currency", "Date",   "OleStr",   "Dispatch", "Error",    "Boolean",
                                        "Variant", "Unknown", "Decimal",  "$0F",      "ShortInt", "Byte",
                                        "Word",    "LongWord", "Int64",   "UInt64"};
    TVarType base = Base(type);
    UnicodeString name;
    // Codes past the table are matched by hand, and an unknown one prints its decimal value after
    // "$", so 0x0200 shows as "$512".
    if (base < sizeof names / sizeof names[0])
        name = names[base];
    else if (base == varString)
        name = u"AnsiString";
    else if (base == varUString)
        name = u"UnicodeString";
    else
        name = UnicodeString(("$" + std::to_string(base)).c_str());
    // Tests the original argument because base has lost the flag: 0x2003 reads "Array Integer".
    if (type & varArray) name = u"Array " + name;
    return name;
}

}  // namespace System
