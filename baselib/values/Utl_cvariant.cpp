/*
 * Implements the tagged value as a raw union plus a pointer to one stateless strategy object per
 * kind. CVariant forwards copying, releasing, item access, conversion and dumping to that
 * strategy, passing its union along, so the union and the pointer must change together. Each
 * conversion reports success as a bool; the throwing getters turn false into EVariantError, while
 * the Def getters keep the caller's default. Assignment builds a complete new value first and
 * swaps it in, so the old data is released last. Text and array kinds own heap memory; the other
 * kinds live entirely inside the union.
 */
#include "baselib/values/Utl_cvariant.h"

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <utility>

#include "baselib/values/BTL_IOStream.h"
#include "baselib/values/BTL_VARI_Utilities.h"
#include "baselib/values/Utl_ValueText.h"
#include "baselib/values/Utl_cvariants.h"
#include "platform/vcl/Exceptions.h"

namespace UTL {

// ---------------------------------------------------------------------------------------------
// The strategy base: no conversions, no items.

void AVariantImp::Assign(UVariantData& to, const UVariantData& from) const { std::memcpy(&to, &from, sizeof to); }
// Nothing to release, because kinds that keep this default own no heap memory; the text and array
// kinds override it.
void AVariantImp::Clear(UVariantData&) const {}
// A plain value counts as zero items, just like an empty array, so a caller that must tell them
// apart has to look at Type().
int AVariantImp::GetCount(const UVariantData&) const { return 0; }
// Item access on a kind that is no array throws rather than treating the value as a list of one.
const CVariant& AVariantImp::GetItem(const UVariantData&, int) const {
    throw EVariantError(u"Invalid AVariantImp::GetItem call");
}
void AVariantImp::SetItem(const UVariantData&, int, const CVariant&) const {
    throw EVariantError(u"Invalid AVariantImp::SetItem call");
}
// These defaults report failure without touching the output argument. The Def getters depend on
// that, since they pass their default value in as the output.
bool AVariantImp::ToBool(const UVariantData&, bool&) const { return false; }
bool AVariantImp::ToInt(const UVariantData&, int&) const { return false; }
bool AVariantImp::ToInt64(const UVariantData&, int64_t&) const { return false; }
bool AVariantImp::ToDouble(const UVariantData&, double&) const { return false; }
bool AVariantImp::ToDateTime(const UVariantData&, TDateTime&) const { return false; }
bool AVariantImp::ToSStr(const UVariantData&, CSimpleString&) const { return false; }
bool AVariantImp::ToAStr(const UVariantData&, AnsiString&) const { return false; }
bool AVariantImp::ToWStr(const UVariantData&, UnicodeString&) const { return false; }
void AVariantImp::WriteTo(const UVariantData&, BTL::COutStream&) const {}

namespace {

// Both integer kinds get their decimal text here, so -42 gives "-42" whichever width it is stored
// in.
UnicodeString Digits(int64_t v) { return UnicodeString(std::to_string(v).c_str()); }

// Truncation toward zero of a double into an integer type; a value outside the type (or NaN)
// does not convert rather than being undefined.
template <class T>
bool Truncate(double d, T& out) {
    // The fraction goes before the range test, so 2147483647.9 becomes 2147483647 and still fits
    // an int, while 2147483648.0 is refused.
    double t = std::trunc(d);
    // The upper bound is the negated minimum because that is an exact power of two in a double.
    // The 64-bit maximum would round up to 2^63, and a test against it would let 2^63 through to
    // an undefined cast. The condition is written as a negated "in range" so that NaN, which fails
    // every comparison, is refused too.
    if (!(t >= static_cast<double>(std::numeric_limits<T>::min()) &&
          t < -static_cast<double>(std::numeric_limits<T>::min())))
        return false;
    // Written only after the range test, so a refused value leaves the caller's variable as it
    // was.
    out = static_cast<T>(t);
    return true;
}

// The simple-string target takes the 8-bit text of the kind through the string's assignment.
bool ViaAStr(const AVariantImp& imp, const UVariantData& d, CSimpleString& v) {
    // The text goes into a local first, so v stays unchanged when the kind has no 8-bit form.
    // ToAStr is virtual, which makes one helper serve every kind that calls it.
    AnsiString text;
    if (!imp.ToAStr(d, text)) return false;
    v = CSimpleString(text);
    return true;
}

// Null converts successfully to the zero or empty value of every target. A default is therefore
// not used for it: ToIntDef(5) on a null value returns 0, not 5.
class CVariantImp_Null final : public AVariantImp {
public:
    CVariantImp_Null() : AVariantImp(vdtNull) {}
    // The comma expression assigns first and then returns true; the other one-line conversions use
    // the same form.
    bool ToBool(const UVariantData&, bool& v) const override { return v = false, true; }
    bool ToInt(const UVariantData&, int& v) const override { return v = 0, true; }
    bool ToInt64(const UVariantData&, int64_t& v) const override { return v = 0, true; }
    bool ToDouble(const UVariantData&, double& v) const override { return v = 0.0, true; }
    bool ToDateTime(const UVariantData&, TDateTime& v) const override { return v = TDateTime(0.0), true; }
    bool ToSStr(const UVariantData&, CSimpleString& v) const override { return v.clear(), true; }
    bool ToAStr(const UVariantData&, AnsiString& v) const override { return v = AnsiString(), true; }
    bool ToWStr(const UVariantData&, UnicodeString& v) const override { return v = UnicodeString(), true; }
    void WriteTo(const UVariantData&, BTL::COutStream& out) const override { out << "NULL"; }
};

// Truth values become 1 or 0 in numbers and in text. The text kinds accept exactly those two
// strings in their ToBool, so a truth value survives the way through text and back.
class CVariantImp_Bool final : public AVariantImp {
public:
    CVariantImp_Bool() : AVariantImp(vdtBool) {}
    bool ToBool(const UVariantData& d, bool& v) const override { return v = d.Bool, true; }
    bool ToInt(const UVariantData& d, int& v) const override { return v = d.Bool ? 1 : 0, true; }
    bool ToInt64(const UVariantData& d, int64_t& v) const override { return v = d.Bool ? 1 : 0, true; }
    bool ToDouble(const UVariantData& d, double& v) const override { return v = d.Bool ? 1.0 : 0.0, true; }
    bool ToSStr(const UVariantData& d, CSimpleString& v) const override { return ViaAStr(*this, d, v); }
    bool ToAStr(const UVariantData& d, AnsiString& v) const override { return v = d.Bool ? "1" : "0", true; }
    bool ToWStr(const UVariantData& d, UnicodeString& v) const override { return v = d.Bool ? u"1" : u"0", true; }
    void WriteTo(const UVariantData& d, BTL::COutStream& out) const override { out << (d.Bool ? "1" : "0"); }
};

class CVariantImp_Int final : public AVariantImp {
public:
    CVariantImp_Int() : AVariantImp(vdtInt) {}
    bool ToBool(const UVariantData& d, bool& v) const override { return v = d.Int != 0, true; }
    bool ToInt(const UVariantData& d, int& v) const override { return v = d.Int, true; }
    bool ToInt64(const UVariantData& d, int64_t& v) const override { return v = d.Int, true; }
    // Exact for every int, since a double holds all 32-bit integers without rounding.
    bool ToDouble(const UVariantData& d, double& v) const override { return v = d.Int, true; }
    // The integer is taken as a day count, the unit TDateTime stores, so the result has no time of
    // day.
    bool ToDateTime(const UVariantData& d, TDateTime& v) const override { return v = TDateTime(d.Int), true; }
    bool ToSStr(const UVariantData& d, CSimpleString& v) const override { return ViaAStr(*this, d, v); }
    bool ToAStr(const UVariantData& d, AnsiString& v) const override { return v = AnsiString(Digits(d.Int)), true; }
    bool ToWStr(const UVariantData& d, UnicodeString& v) const override { return v = Digits(d.Int), true; }
    void WriteTo(const UVariantData& d, BTL::COutStream& out) const override { out << d.Int; }
};

class CVariantImp_Int64 final : public AVariantImp {
public:
    CVariantImp_Int64() : AVariantImp(vdtInt64) {}
    bool ToBool(const UVariantData& d, bool& v) const override { return v = d.Int64 != 0, true; }
    // Succeeds for every value, unlike the conversion from double, which refuses what does not
    // fit: 4294967297, which is 2^32 + 1, gives 1.
    bool ToInt(const UVariantData& d, int& v) const override {
        return v = static_cast<int>(static_cast<uint32_t>(d.Int64)), true;  // the low 32 bits
    }
    bool ToInt64(const UVariantData& d, int64_t& v) const override { return v = d.Int64, true; }
    // Integers beyond 2^53 may be rounded: 9007199254740993 becomes 9007199254740992.
    bool ToDouble(const UVariantData& d, double& v) const override { return v = static_cast<double>(d.Int64), true; }
    bool ToDateTime(const UVariantData& d, TDateTime& v) const override {
        return v = TDateTime(static_cast<double>(d.Int64)), true;
    }
    bool ToSStr(const UVariantData& d, CSimpleString& v) const override { return ViaAStr(*this, d, v); }
    bool ToAStr(const UVariantData& d, AnsiString& v) const override { return v = AnsiString(Digits(d.Int64)), true; }
    bool ToWStr(const UVariantData& d, UnicodeString& v) const override { return v = Digits(d.Int64), true; }
    void WriteTo(const UVariantData& d, BTL::COutStream& out) const override {
        out << static_cast<long long>(d.Int64);
    }
};

// Also the base of the date kind, which stores its day count in the same Double member and
// inherits all the numeric conversions. Only the text form and the dump differ there.
class CVariantImp_Double : public AVariantImp {
public:
    CVariantImp_Double() : AVariantImp(vdtDouble) {}
    // Lets the derived kind report its own type while sharing this storage.
    explicit CVariantImp_Double(EVariantDataType type) : AVariantImp(type) {}
    bool ToBool(const UVariantData& d, bool& v) const override { return v = d.Double != 0.0, true; }
    // The fraction is cut, not rounded: 2.9 gives 2 and -2.9 gives -2. Out-of-range values and NaN
    // fail.
    bool ToInt(const UVariantData& d, int& v) const override { return Truncate(d.Double, v); }
    bool ToInt64(const UVariantData& d, int64_t& v) const override { return Truncate(d.Double, v); }
    bool ToDouble(const UVariantData& d, double& v) const override { return v = d.Double, true; }
    bool ToDateTime(const UVariantData& d, TDateTime& v) const override { return v = TDateTime(d.Double), true; }
    bool ToSStr(const UVariantData& d, CSimpleString& v) const override { return ViaAStr(*this, d, v); }
    bool ToAStr(const UVariantData& d, AnsiString& v) const override {
        UnicodeString w;
        // This is a virtual call, so the date kind gets its date text here without overriding
        // ToAStr. The result can be ignored because both ToWStr versions reachable from here
        // return true.
        ToWStr(d, w);
        return v = AnsiString(w), true;
    }
    bool ToWStr(const UVariantData& d, UnicodeString& v) const override {
        return v = valuetext::FloatToStr(d.Double), true;
    }
    void WriteTo(const UVariantData& d, BTL::COutStream& out) const override { out << d.Double; }
};

// Numeric conversions see the raw day count, so a date of 2.75 gives 2 as an int and the time of
// day is lost.
class CVariantImp_DateTime final : public CVariantImp_Double {
public:
    CVariantImp_DateTime() : CVariantImp_Double(vdtDateTime) {}
    bool ToWStr(const UVariantData& d, UnicodeString& v) const override {
        return v = valuetext::DateTimeToStr(TDateTime(d.Double)), true;
    }
    void WriteTo(const UVariantData& d, BTL::COutStream& out) const override {
        out << valuetext::DateTimeToStr(TDateTime(d.Double));
    }
};

// The texts of both widths share their rules; Char is the stored character type.
template <class Char>
class CVariantImp_Text : public AVariantImp {
public:
    explicit CVariantImp_Text(EVariantDataType type) : AVariantImp(type) {}

    // Chars is null for an empty text, so the pointer must be used together with Length and not
    // read as a terminated string.
    static const Char* Chars(const UVariantData& d) { return static_cast<const Char*>(d.Str.Chars); }

    // Makes a deep copy, so each value owns its own buffer. The target is overwritten without
    // being released and must not own anything yet; the copy constructor passes freshly zeroed
    // data.
    void Assign(UVariantData& to, const UVariantData& from) const override {
        std::memset(&to, 0, sizeof to);
        // An empty text stays as a null pointer with length 0 and needs no allocation.
        if (from.Str.Length <= 0 || !from.Str.Chars) return;
        // Length counts characters without the terminator, hence the extra one; the byte count for
        // the copy is scaled by the character size.
        Char* copy = new Char[static_cast<size_t>(from.Str.Length) + 1];
        std::memcpy(copy, from.Str.Chars, sizeof(Char) * static_cast<size_t>(from.Str.Length));
        copy[from.Str.Length] = 0;
        to.Str.Chars = copy;
        to.Str.Length = from.Str.Length;
    }
    void Clear(UVariantData& d) const override {
        // The buffer must be freed as the same Char type it was allocated with, which holds as
        // long as the strategy and the data stay paired. Deleting the null pointer of an empty
        // text does nothing.
        delete[] static_cast<Char*>(d.Str.Chars);
        // Resetting both fields makes a second Clear harmless and leaves a valid empty text.
        d.Str.Chars = nullptr;
        d.Str.Length = 0;
    }
    // Only the one-character texts "1" and "0" convert. An empty text, "true" or "01" fails and
    // leaves v unchanged.
    bool ToBool(const UVariantData& d, bool& v) const override {
        if (d.Str.Length != 1) return false;
        if (Chars(d)[0] == Char('1')) return v = true, true;
        if (Chars(d)[0] == Char('0')) return v = false, true;
        return false;
    }
    // Numbers are parsed from the 16-bit form for both widths, so the same characters follow the
    // same rules in either kind.
    bool ToInt(const UVariantData& d, int& v) const override { return valuetext::ToInt(Wide(d), v); }
    bool ToInt64(const UVariantData& d, int64_t& v) const override { return valuetext::ToInt64(Wide(d), v); }
    bool ToDouble(const UVariantData& d, double& v) const override { return valuetext::ToDouble(Wide(d), v); }
    // A text that is no date does not convert (day 0 would pass for a real date).
    bool ToDateTime(const UVariantData& d, TDateTime& v) const override {
        return valuetext::ToDateTime(Wide(d), v);
    }
    bool ToSStr(const UVariantData& d, CSimpleString& v) const override { return ViaAStr(*this, d, v); }
    bool ToAStr(const UVariantData& d, AnsiString& v) const override { return v = Narrow(d), true; }
    bool ToWStr(const UVariantData& d, UnicodeString& v) const override { return v = Wide(d), true; }
    // Quoted, not escaped.
    void WriteTo(const UVariantData& d, BTL::COutStream& out) const override {
        out << '"';
        // The branch has to be if constexpr: the one not taken is dropped for this Char, so the
        // 8-bit text reaches the stream as AnsiString and the 16-bit text as UnicodeString.
        if constexpr (sizeof(Char) == 1)
            out << Narrow(d);
        else
            out << Wide(d);
        out << '"';
    }

    // Takes the characters by length rather than up to a terminator, which also covers the null
    // pointer of an empty text.
    static UnicodeString Wide(const UVariantData& d) {
        if constexpr (sizeof(Char) == 1)
            return UnicodeString(AnsiString(Chars(d), d.Str.Length));
        else
            return UnicodeString(Chars(d), d.Str.Length);
    }
    // The 16-bit case builds a UnicodeString first and leaves the narrowing to AnsiString.
    static AnsiString Narrow(const UVariantData& d) {
        if constexpr (sizeof(Char) == 1)
            return AnsiString(Chars(d), d.Str.Length);
        else
            return AnsiString(UnicodeString(Chars(d), d.Str.Length));
    }
};

class CVariantImp_AString final : public CVariantImp_Text<char> {
public:
    CVariantImp_AString() : CVariantImp_Text(vdtAString) {}
};

class CVariantImp_WString final : public CVariantImp_Text<char16_t> {
public:
    CVariantImp_WString() : CVariantImp_Text(vdtWString) {}
};

// An array with exactly one item converts like that item, so [7] gives 7 as an int. An empty array
// or one with several items does not convert.
class CVariantImp_Variants final : public AVariantImp {
public:
    CVariantImp_Variants() : AVariantImp(vdtVariants) {}

    void Assign(UVariantData& to, const UVariantData& from) const override {
        std::memset(&to, 0, sizeof to);
        // Copies the whole container, so two values do not share one. A missing source array
        // becomes an empty one, which keeps Array non-null for the item calls below.
        to.Array = from.Array ? new CVariants(*from.Array) : new CVariants();
    }
    void Clear(UVariantData& d) const override {
        delete d.Array;
        d.Array = nullptr;
    }
    int GetCount(const UVariantData& d) const override { return d.Array ? d.Array->GetCount() : 0; }
    // Relies on Array being set. Each path that gives a value this kind also stores a container:
    // CreateArray, AssignVariant and the copy above.
    const CVariant& GetItem(const UVariantData& d, int index) const override { return d.Array->Item(index); }
    // The const applies to the union, not to the container it points to, so the item can still be
    // replaced.
    void SetItem(const UVariantData& d, int index, const CVariant& value) const override {
        d.Array->setItem(index, value);
    }
    // The item is asked through its own ToValue, so nesting unwraps step by step: [[7]] also gives
    // 7. A failure in the item is passed on as false.
    bool ToBool(const UVariantData& d, bool& v) const override { return One(d) && One(d)->ToValue(v); }
    bool ToInt(const UVariantData& d, int& v) const override { return One(d) && One(d)->ToValue(v); }
    bool ToInt64(const UVariantData& d, int64_t& v) const override { return One(d) && One(d)->ToValue(v); }
    bool ToDouble(const UVariantData& d, double& v) const override { return One(d) && One(d)->ToValue(v); }
    bool ToSStr(const UVariantData& d, CSimpleString& v) const override { return One(d) && One(d)->ToValue(v); }
    bool ToAStr(const UVariantData& d, AnsiString& v) const override { return One(d) && One(d)->ToValue(v); }
    bool ToWStr(const UVariantData& d, UnicodeString& v) const override { return One(d) && One(d)->ToValue(v); }

    void WriteTo(const UVariantData& d, BTL::COutStream& out) const override {
        out << '[';
        if (d.Array)
            d.Array->WriteTo(out);
        else
            out << "[]";
        out << ']';
    }

private:
    // The single item of an array that holds exactly one.
    static const CVariant* One(const UVariantData& d) {
        return d.Array && d.Array->GetCount() == 1 ? &d.Array->Item(0) : nullptr;
    }
};

// Holds one instance of every strategy together with the lookup table. The table points into its
// own object, so a copy of this struct would still refer to the original.
struct CVariantImps {
    CVariantImp_Null null;
    CVariantImp_Bool boolean;
    CVariantImp_Int integer;
    CVariantImp_Int64 integer64;
    CVariantImp_Double real;
    CVariantImp_DateTime dateTime;
    CVariantImp_AString aString;
    CVariantImp_WString wString;
    CVariantImp_Variants variants;
    // The order must match the numbers of EVariantDataType, since GetImp indexes with them. A new
    // kind needs its entry at the same position and a larger array.
    const AVariantImp* table[9] = {&null, &boolean, &integer, &integer64, &real,
                                   &dateTime, &aString, &wString, &variants};
};

// Being noreturn, it lets ToVariant end with this call and no return value.
[[noreturn]] void ConversionError(const char16_t* message) { throw EVariantError(message); }

}  // namespace

// The set is built on the first call and shared by all values, which works because the strategies
// carry nothing but their type. The type must be one of the enumerators, as the index is not
// checked.
const AVariantImp* CVariant::GetImp(EVariantDataType type) {
    static const CVariantImps imps;
    return imps.table[static_cast<int>(type)];
}

// ---------------------------------------------------------------------------------------------
// Construction and assignment

CVariant::CVariant() : data_{}, imp_(GetImp(vdtNull)) {}

// The union is zeroed before the member is set, so the unused bytes are zero as well.
CVariant::CVariant(bool value) : data_{}, imp_(GetImp(vdtBool)) { data_.Bool = value; }
CVariant::CVariant(int value) : data_{}, imp_(GetImp(vdtInt)) { data_.Int = value; }
CVariant::CVariant(int64_t value) : data_{}, imp_(GetImp(vdtInt64)) { data_.Int64 = value; }
CVariant::CVariant(double value) : data_{}, imp_(GetImp(vdtDouble)) { data_.Double = value; }
CVariant::CVariant(const TDateTime& value) : data_{}, imp_(GetImp(vdtDateTime)) { data_.Double = value.Val; }

// A null pointer gives a null value, while "" gives an empty text. The length comes from the first
// zero character, so anything behind it is not taken.
CVariant::CVariant(const char* text) : data_{}, imp_(GetImp(vdtNull)) {
    if (text) AssignString(text, static_cast<int>(std::strlen(text)));
}

CVariant::CVariant(const char16_t* text) : data_{}, imp_(GetImp(vdtNull)) {
    if (text) AssignString(text, static_cast<int>(std::char_traits<char16_t>::length(text)));
}

// The length comes from the string object and not from a search for the terminator, so zero
// characters inside the text are kept. The two constructors below do the same.
CVariant::CVariant(const CSimpleString& text) : data_{}, imp_(GetImp(vdtNull)) {
    AssignString(text.c_str(), text.length());
}

CVariant::CVariant(const AnsiString& text) : data_{}, imp_(GetImp(vdtNull)) {
    AssignString(text.c_str(), text.Length());
}

CVariant::CVariant(const UnicodeString& text) : data_{}, imp_(GetImp(vdtNull)) {
    AssignString(text.c_str(), text.Length());
}

CVariant::CVariant(const Variant& value) : data_{}, imp_(GetImp(vdtNull)) { AssignVariant(value); }

// Takes the strategy first and lets it copy, since only the strategy knows whether the data is
// plain bytes, a buffer or a container.
CVariant::CVariant(const CVariant& other) : data_{}, imp_(other.imp_) { imp_->Assign(data_, other.data_); }

CVariant::CVariant(CVariant&& other) noexcept : data_(other.data_), imp_(other.imp_) {
    // The source must give up its pointers, or both destructors would free the same memory. It is
    // left as a null value that can be used again.
    other.data_ = UVariantData{};
    other.imp_ = GetImp(vdtNull);
}

CVariant::~CVariant() { imp_->Clear(data_); }

// Exchanges pointers and bits only, so it allocates nothing and cannot fail. Data and strategy
// have to move as a pair.
void CVariant::Swap(CVariant& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(imp_, other.imp_);
}

// The new value is complete before the old one is released, so a value may be assigned from
// itself or from one of its own items, and a failed conversion leaves the old value intact.
CVariant& CVariant::Replace(CVariant&& value) {
    // The old data now sits in the temporary that the caller passed in and is released when that
    // temporary is destroyed.
    Swap(value);
    return *this;
}

CVariant& CVariant::operator=(CVariant&& other) noexcept {
    if (this != &other) {
        // The source is emptied into a local, which then receives the old data of this value and
        // frees it on leaving the block. The source ends up null.
        CVariant moved(std::move(other));
        Swap(moved);
    }
    return *this;
}

// A null pointer gives the null kind; a non-null pointer with length 0 or less gives an empty
// text. The characters are copied, so the caller keeps its own buffer.
void CVariant::AssignString(const char* text, int length) {
    data_ = UVariantData{};
    if (!text) {
        imp_ = GetImp(vdtNull);
        return;
    }
    imp_ = GetImp(vdtAString);
    // The kind is already set here, so Type() tells an empty text from a null value although
    // neither holds a buffer.
    if (length <= 0) return;
    char* copy = new char[static_cast<size_t>(length) + 1];
    std::memcpy(copy, text, static_cast<size_t>(length));
    copy[length] = 0;
    data_.Str.Chars = copy;
    data_.Str.Length = length;
}

// Same rules as the 8-bit version; length counts characters, not bytes.
void CVariant::AssignString(const char16_t* text, int length) {
    data_ = UVariantData{};
    if (!text) {
        imp_ = GetImp(vdtNull);
        return;
    }
    imp_ = GetImp(vdtWString);
    if (length <= 0) return;
    char16_t* copy = new char16_t[static_cast<size_t>(length) + 1];
    std::memcpy(copy, text, sizeof(char16_t) * static_cast<size_t>(length));
    copy[length] = 0;
    data_.Str.Chars = copy;
    data_.Str.Length = length;
}

void CVariant::AssignVariant(const Variant& value) {
    using namespace System;
    // Starts as a valid null value, and each case below stores its data before or together with
    // the strategy. If reading the Variant throws, no strategy is left with data of another kind.
    data_ = UVariantData{};
    imp_ = GetImp(vdtNull);
    TVarType type = VarType(value);
    switch (type) {
        case varEmpty:
        case varNull:
            return;
        case varSmallint:
        case varInteger:
        case varSingle:
            data_.Int = value.AsInt();
            imp_ = GetImp(vdtInt);
            return;
        case varDouble:
        case varCurrency:
            data_.Double = value.AsDouble();
            imp_ = GetImp(vdtDouble);
            return;
        case varDate:
            data_.Double = VarToDateTime(value).Val;
            imp_ = GetImp(vdtDateTime);
            return;
        // All string types of the Variant, 8-bit ones included, end up as the 16-bit kind.
        case varOleStr:
        case varString:
        case varUString: {
            UnicodeString text = value.AsString();
            AssignString(text.c_str(), text.Length());
            return;
        }
        case varBoolean:
            data_.Bool = value.AsBool();
            imp_ = GetImp(vdtBool);
            return;
        case varDecimal:
        case varInt64:
            data_.Int64 = BTL::ToInt64(value);
            imp_ = GetImp(vdtInt64);
            return;
        default:
            break;
    }
    // Arrays match none of the cases above and are handled from here on; any other type that gets
    // this far is refused.
    if (!VarIsArray(value)) throw EVariantError(u"Unsupported Variant Type.");
    auto* array = new CVariants();
    // Until the pointer is stored in data_ nobody else owns the container, so it is deleted here
    // before the exception goes on.
    try {
        array->SetItems(value);
    } catch (...) {
        delete array;
        throw;
    }
    data_.Array = array;
    imp_ = GetImp(vdtVariants);
}

// ---------------------------------------------------------------------------------------------
// Kind and arrays

void CVariant::Clear() {
    imp_->Clear(data_);
    data_ = UVariantData{};
    imp_ = GetImp(vdtNull);
}

// Converts first and replaces afterwards. If the conversion throws, as for the text "yes" to
// vdtBool, the old value and kind remain.
void CVariant::ChangeType(EVariantDataType type) {
    if (type == Type()) return;
    switch (type) {
        case vdtNull: Clear(); return;
        case vdtBool: *this = ToBool(); return;
        case vdtInt: *this = ToInt(); return;
        case vdtInt64: *this = ToInt64(); return;
        case vdtDouble: *this = ToDouble(); return;
        case vdtDateTime: *this = ToDateTime(); return;
        case vdtAString: *this = ToAString(); return;
        case vdtWString: *this = ToWString(); return;
        case vdtVariants: {
            // Wraps the current value as the only item of a new array, so 5 becomes [5] and null
            // becomes an array with one null item. The array is built aside because CreateArray on
            // this value would discard what is to be wrapped.
            CVariant array;
            array.CreateArray();
            array.data_.Array->operator<<(*this);
            *this = std::move(array);
            return;
        }
    }
    throw EVariantError(u"Invalid variant type");
}

// A value that is already an array keeps its items; any other value is discarded and replaced by
// an empty array.
void CVariant::CreateArray() {
    if (Type() == vdtVariants) return;
    // Allocated before Clear, so the old value survives if the allocation throws.
    auto* array = new CVariants();
    Clear();
    data_.Array = array;
    imp_ = GetImp(vdtVariants);
}

void CVariant::AddItem(const CVariant& item) {
    CVariant copy(item);  // the item may be this value
    // A previous value that is no array is dropped, not kept as the first item: adding 7 to the
    // value 5 gives [7].
    CreateArray();
    *data_.Array << copy;
}

void CVariant::SetItems(const int* values, int count) {
    CreateArray();
    // A negative count is treated as 0; cast directly to unsigned it would become a huge number.
    data_.Array->SetItems(values, static_cast<unsigned>(count < 0 ? 0 : count));
}

void CVariant::SetItems(const double* values, int count) {
    CreateArray();
    data_.Array->SetItems(values, static_cast<unsigned>(count < 0 ? 0 : count));
}

void CVariant::SetItems(const Variant& values) {
    CreateArray();
    data_.Array->SetItems(values);
}

// Tells whether the value can be taken as a number, not whether its kind is vdtDouble. Texts are
// judged by their content, arrays never qualify, and all other kinds do, null included.
bool CVariant::IsDouble() const {
    switch (Type()) {
        case vdtAString:
        case vdtWString: return valuetext::IsDouble(ToWString());
        case vdtVariants: return false;
        default: return true;
    }
}

// ---------------------------------------------------------------------------------------------
// Conversions

bool CVariant::ToBool() const {
    // This and the getters below start from a neutral local and throw when the strategy reports
    // failure, so no half-converted result reaches the caller.
    bool v = false;
    if (!imp_->ToBool(data_, v)) ConversionError(u"Bool conversion error");
    return v;
}

int CVariant::ToInt() const {
    int v = 0;
    if (!imp_->ToInt(data_, v)) ConversionError(u"Int conversion error");
    return v;
}

int64_t CVariant::ToInt64() const {
    int64_t v = 0;
    if (!imp_->ToInt64(data_, v)) ConversionError(u"Int64 conversion error");
    return v;
}

double CVariant::ToDouble() const {
    double v = 0;
    if (!imp_->ToDouble(data_, v)) ConversionError(u"Double conversion error");
    return v;
}

TDateTime CVariant::ToDateTime() const {
    TDateTime v;
    if (!imp_->ToDateTime(data_, v)) ConversionError(u"TDateTime conversion error");
    return v;
}

AnsiString CVariant::ToAString() const {
    AnsiString v;
    if (!imp_->ToAStr(data_, v)) ConversionError(u"AStringT conversion error");
    return v;
}

UnicodeString CVariant::ToWString() const {
    UnicodeString v;
    if (!imp_->ToWStr(data_, v)) ConversionError(u"WStringT conversion error");
    return v;
}

// Uses the same conversion as ToWString; only the error message differs.
UnicodeString CVariant::ToString() const {
    UnicodeString v;
    if (!imp_->ToWStr(data_, v)) ConversionError(u"String conversion error");
    return v;
}

Variant CVariant::ToVariant() const {
    switch (Type()) {
        case vdtNull: return System::Null();
        // A truth value is handed over as the integer 1 or 0.
        case vdtBool: return Variant(data_.Bool ? 1 : 0);
        case vdtInt: return Variant(data_.Int);
        case vdtInt64: return Variant(data_.Int64);
        case vdtDouble: return Variant(data_.Double);
        case vdtDateTime: return System::VarFromDateTime(TDateTime(data_.Double));
        // Built from pointer and length, so zero characters inside the text are carried along.
        case vdtAString: return Variant(AnsiString(static_cast<const char*>(data_.Str.Chars), data_.Str.Length));
        case vdtWString:
            return Variant(UnicodeString(static_cast<const char16_t*>(data_.Str.Chars), data_.Str.Length));
        case vdtVariants: return data_.Array ? data_.Array->ToVariant() : CVariants().ToVariant();
    }
    ConversionError(u"Variant conversion error");
}

bool CVariant::ToBoolDef(bool def) const {
    // The result is ignored on purpose: a failed conversion is expected to leave the argument
    // alone, so def is still the default. ToBoolDef(true) on the text "yes" returns true, on "0"
    // false.
    ToValue(def);
    return def;
}

int CVariant::ToIntDef(int def) const {
    ToValue(def);
    return def;
}

int64_t CVariant::ToInt64Def(int64_t def) const {
    ToValue(def);
    return def;
}

double CVariant::ToDoubleDef(double def) const {
    ToValue(def);
    return def;
}

TDateTime CVariant::ToDateTimeDef(const TDateTime& def) const {
    // The default comes in by const reference here, so a copy serves as the output variable.
    TDateTime v = def;
    ToValue(v);
    return v;
}

AnsiString CVariant::ToStringDefA(const AnsiString& def) const {
    AnsiString v = def;
    ToValue(v);
    return v;
}

UnicodeString CVariant::ToStringDef(const UnicodeString& def) const {
    UnicodeString v = def;
    ToValue(v);
    return v;
}

}  // namespace UTL
