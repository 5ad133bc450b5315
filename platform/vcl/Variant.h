// The platform's Variant: one value of a type named by its type code, with Null and Unassigned,
// safe arrays of Variants, the casts to numbers, texts and dates, comparison and addition.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/Currency.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/Exceptions.h"
#include "platform/vcl/UnicodeString.h"

static_assert(sizeof(long) == 8, "int64_t is long on this platform");

namespace System {

using TVarType = uint16_t;

enum : TVarType {
    varEmpty = 0x0000,
    varNull = 0x0001,
    varSmallint = 0x0002,
    varInteger = 0x0003,
    varSingle = 0x0004,
    varDouble = 0x0005,
    varCurrency = 0x0006,
    varDate = 0x0007,
    varOleStr = 0x0008,
    varDispatch = 0x0009,
    varError = 0x000A,
    varBoolean = 0x000B,
    varVariant = 0x000C,
    varUnknown = 0x000D,
    varDecimal = 0x000E,
    varShortInt = 0x0010,
    varByte = 0x0011,
    varWord = 0x0012,
    varLongWord = 0x0013,
    varInt64 = 0x0014,
    varUInt64 = 0x0015,
    varString = 0x0100,
    varUString = 0x0102,
    varTypeMask = 0x0FFF,
    varArray = 0x2000,
    varByRef = 0x4000,
};

// A decimal value: a 96-bit magnitude, a power-of-ten scale (0 to 28) and a sign.
struct TDecimal {
    uint32_t Hi32 = 0;
    uint64_t Lo64 = 0;
    uint8_t Scale = 0;
    bool Negative = false;
};

class Variant;

struct TVarArrayBound {
    int LowBound;
    int ElementCount;
};

class Variant {
public:
    Variant() = default;
    Variant(bool value) : type_(varBoolean) { v_.b = value; }
    Variant(int16_t value) : type_(varSmallint) { v_.i64 = value; }
    Variant(int value) : type_(varInteger) { v_.i64 = value; }
    Variant(int64_t value) : type_(varInt64) { v_.i64 = value; }
    Variant(long long value) : type_(varInt64) { v_.i64 = value; }
    Variant(unsigned long long value) : type_(varUInt64) { v_.u64 = value; }
    Variant(uint64_t value) : type_(varUInt64) { v_.u64 = value; }
    Variant(uint8_t value) : type_(varByte) { v_.i64 = value; }
    Variant(uint16_t value) : type_(varWord) { v_.i64 = value; }
    Variant(uint32_t value) : type_(varLongWord) { v_.i64 = value; }
    Variant(int8_t value) : type_(varShortInt) { v_.i64 = value; }
    Variant(float value) : type_(varSingle) { v_.d = value; }
    Variant(double value) : type_(varDouble) { v_.d = value; }
    Variant(const Currency& value) : type_(varCurrency) { v_.i64 = value.Val; }
    Variant(const TDateTime& value) : type_(varDate) { v_.d = value.Val; }
    Variant(const TDecimal& value) : type_(varDecimal) { dec_ = value; }
    Variant(const UnicodeString& value) : type_(varUString), ustr_(value) {}
    Variant(const char16_t* value) : type_(varUString), ustr_(value) {}
    Variant(const AnsiString& value) : type_(varString), astr_(value) {}
    Variant(const char* value) : type_(varString), astr_(value) {}
    // A value of the given type code with no value yet (0, empty text); for stand-in use.
    static Variant OfType(TVarType type);
    static Variant OleStr(const UnicodeString& text);

    Variant(const Variant& other);
    Variant(Variant&& other) noexcept;
    Variant& operator=(const Variant& other);
    Variant& operator=(Variant&& other) noexcept;
    ~Variant();

    TVarType Type() const { return type_; }
    bool IsNull() const { return type_ == varNull; }
    bool IsEmpty() const { return type_ == varEmpty; }
    bool IsArray() const { return (type_ & varArray) != 0; }
    void Clear() { *this = Variant(); }

    // The casts; each raises EVariantError when the value does not convert.
    int AsInt() const;
    int64_t AsInt64() const;
    uint64_t AsUInt64() const;
    double AsDouble() const;
    Currency AsCurrency() const;
    TDateTime AsDateTime() const;
    bool AsBool() const;
    UnicodeString AsString() const;
    AnsiString AsAnsiString() const;

    explicit operator int() const { return AsInt(); }
    explicit operator int64_t() const { return AsInt64(); }
    explicit operator double() const { return AsDouble(); }
    explicit operator bool() const { return AsBool(); }
    explicit operator UnicodeString() const { return AsString(); }
    explicit operator AnsiString() const { return AsAnsiString(); }
    explicit operator TDateTime() const { return AsDateTime(); }
    explicit operator Currency() const { return AsCurrency(); }

    // Raw access to the stored value.
    const TDecimal& Decimal() const { return dec_; }
    int64_t RawInteger() const { return v_.i64; }
    double RawDouble() const { return v_.d; }

    // Arrays.
    int ArrayDimCount() const;
    int ArrayLowBound(int dim) const;   // dimensions count from 1
    int ArrayHighBound(int dim) const;
    Variant GetElement(int index) const;
    Variant GetElement(int i1, int i2) const;
    void PutElement(const Variant& value, int index);
    void PutElement(const Variant& value, int i1, int i2);

    friend Variant VarArrayCreate(const std::vector<std::pair<int, int>>& bounds, TVarType elementType);

    friend bool operator==(const Variant& a, const Variant& b);
    friend bool operator!=(const Variant& a, const Variant& b) { return !(a == b); }
    friend bool operator<(const Variant& a, const Variant& b);
    friend bool operator>(const Variant& a, const Variant& b) { return b < a; }
    friend bool operator<=(const Variant& a, const Variant& b) { return !(b < a); }
    friend bool operator>=(const Variant& a, const Variant& b) { return !(a < b); }
    friend Variant operator+(const Variant& a, const Variant& b);
    Variant& operator+=(const Variant& b) { return *this = *this + b; }

private:
    struct ArrayData;
    struct ArrayDeleter {
        void operator()(ArrayData* data) const;
    };
    const ArrayData& Array() const;
    size_t Offset(const int* indexes, int count) const;

    TVarType type_ = varEmpty;
    union {
        int64_t i64;
        uint64_t u64;
        double d;
        bool b;
    } v_{0};
    TDecimal dec_;
    UnicodeString ustr_;
    AnsiString astr_;
    std::unique_ptr<ArrayData, ArrayDeleter> array_;
};

Variant Null();
Variant Unassigned();

TVarType VarType(const Variant& v);
bool VarIsNull(const Variant& v);
bool VarIsEmpty(const Variant& v);
bool VarIsArray(const Variant& v);
bool VarIsStr(const Variant& v);
bool VarIsOrdinal(const Variant& v);
bool VarIsFloat(const Variant& v);
bool VarIsNumeric(const Variant& v);

// Bounds as (low, high) pairs, one per dimension; elements start as Unassigned (or 0 for
// number element types).
Variant VarArrayCreate(const std::vector<std::pair<int, int>>& bounds, TVarType elementType);
Variant VarArrayOf(const std::vector<Variant>& values);
int VarArrayDimCount(const Variant& v);
int VarArrayLowBound(const Variant& v, int dim);
int VarArrayHighBound(const Variant& v, int dim);

TDateTime VarToDateTime(const Variant& v);
Variant VarFromDateTime(const TDateTime& value);
// The text of the Variant; Null gives an empty text.
UnicodeString VarToStr(const Variant& v);
UnicodeString VarToStrDef(const Variant& v, const UnicodeString& def);
// The value converted to another type code (simple types only).
Variant VarAsType(const Variant& v, TVarType type);
// -1, 0 or 1; raises EVariantError when the values cannot be compared.
int VarCompareValue(const Variant& a, const Variant& b);
// The platform's name of a type code, as conversion messages show it.
UnicodeString VarTypeAsText(TVarType type);

}  // namespace System

using System::Variant;
