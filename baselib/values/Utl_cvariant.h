// The library's tagged value: nothing, a truth value, a 32- or 64-bit integer, a double, a date,
// an 8-bit or 16-bit text, or an array of further values. The behaviour of each kind lives in
// one shared strategy object; the value holds its data and the strategy of its kind.
#pragma once

#include <cstdint>

#include "baselib/strings/Utl_str_simplestring.h"
#include "platform/vcl/AnsiString.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/vcl/Variant.h"

namespace BTL {
class COutStream;
}

namespace UTL {

class CVariant;
class CVariants;

// The numbers are used as indexes into the strategy table in the .cpp file, so values and table
// order must be changed together.
enum EVariantDataType {
    vdtNull = 0,
    vdtBool = 1,
    vdtInt = 2,
    vdtInt64 = 3,
    vdtDouble = 4,
    vdtDateTime = 5,
    vdtAString = 6,
    vdtWString = 7,
    vdtVariants = 8,
};

// Words first: a value-initialised union zeroes only its first member, and every other member
// must read as empty then.
union UVariantData {
    // Must span the whole union: with 8-byte pointers the text member takes 16 bytes including
    // padding, which two words cover exactly.
    uint64_t Words[2];
    bool Bool;
    int32_t Int;
    int64_t Int64;
    double Double;
    // Owned by the value. An empty text has a null Chars and Length 0.
    struct {
        void* Chars;  // char* or char16_t*, n + 1 characters with a terminating zero
        int32_t Length;
    } Str;
    // Owned by the value and deleted by the array strategy. A pointer is enough here, so the
    // container's definition is not needed in this header.
    CVariants* Array;
};

// One instance serves all values of a kind, so the methods are const and get the value's data as
// an argument. A derived kind overrides only what it supports; the base versions refuse
// conversions and item access.
class AVariantImp {
public:
    explicit AVariantImp(EVariantDataType type) : type_(type) {}
    virtual ~AVariantImp() = default;
    EVariantDataType Type() const { return type_; }

    // Expects a target that owns nothing, because its old content is overwritten and not released.
    virtual void Assign(UVariantData& to, const UVariantData& from) const;
    // Must free whatever Assign or the constructors allocated for the kind; kinds that own nothing
    // keep the empty base version.
    virtual void Clear(UVariantData& data) const;
    virtual int GetCount(const UVariantData& data) const;
    virtual const CVariant& GetItem(const UVariantData& data, int index) const;
    virtual void SetItem(const UVariantData& data, int index, const CVariant& value) const;
    // All the conversions return false when the kind or its content does not fit, and must then
    // leave value untouched.
    virtual bool ToBool(const UVariantData& data, bool& value) const;
    virtual bool ToInt(const UVariantData& data, int& value) const;
    virtual bool ToInt64(const UVariantData& data, int64_t& value) const;
    virtual bool ToDouble(const UVariantData& data, double& value) const;
    virtual bool ToDateTime(const UVariantData& data, TDateTime& value) const;
    virtual bool ToSStr(const UVariantData& data, CSimpleString& value) const;
    virtual bool ToAStr(const UVariantData& data, AnsiString& value) const;
    virtual bool ToWStr(const UVariantData& data, UnicodeString& value) const;
    virtual void WriteTo(const UVariantData& data, BTL::COutStream& out) const;

private:
    EVariantDataType type_;
};

class CVariant {
public:
    // Returns a shared object that the caller must not delete.
    static const AVariantImp* GetImp(EVariantDataType type);

    CVariant();
    CVariant(bool value);
    CVariant(int value);
    CVariant(int64_t value);
    CVariant(double value);
    CVariant(const TDateTime& value);
    // Needed next to the bool constructor: without an overload for character pointers, a literal
    // would silently convert to bool.
    CVariant(const char* text);
    CVariant(const char16_t* text);
    // An 8-bit text, also when the string is empty.
    CVariant(const CSimpleString& text);
    CVariant(const AnsiString& text);
    CVariant(const UnicodeString& text);
    CVariant(const Variant& value);
    CVariant(const CVariant& other);
    CVariant(CVariant&& other) noexcept;
    ~CVariant();

    // Each assignment constructs a full temporary before this value changes, so an exception
    // during the conversion leaves the value as it was.
    CVariant& operator=(bool value) { return Replace(CVariant(value)); }
    CVariant& operator=(int value) { return Replace(CVariant(value)); }
    CVariant& operator=(int64_t value) { return Replace(CVariant(value)); }
    CVariant& operator=(double value) { return Replace(CVariant(value)); }
    CVariant& operator=(const TDateTime& value) { return Replace(CVariant(value)); }
    CVariant& operator=(const char* text) { return Replace(CVariant(text)); }
    CVariant& operator=(const char16_t* text) { return Replace(CVariant(text)); }
    CVariant& operator=(const CSimpleString& text) { return Replace(CVariant(text)); }
    CVariant& operator=(const AnsiString& text) { return Replace(CVariant(text)); }
    CVariant& operator=(const UnicodeString& text) { return Replace(CVariant(text)); }
    CVariant& operator=(const Variant& value) { return Replace(CVariant(value)); }
    CVariant& operator=(const CVariant& other) { return Replace(CVariant(other)); }
    // Takes over the data without copying and leaves the source null.
    CVariant& operator=(CVariant&& other) noexcept;

    // Building blocks: they do not release the previous data.
    void AssignString(const char* text, int length);
    void AssignString(const char16_t* text, int length);
    void AssignVariant(const Variant& value);

    // The kind is stored only in the strategy, so it cannot disagree with the behaviour in use.
    EVariantDataType Type() const { return imp_->Type(); }
    void Clear();
    void ChangeType(EVariantDataType type);
    void CreateArray();
    void AddItem(const CVariant& item);
    void SetItems(const int* values, int count);
    void SetItems(const double* values, int count);
    void SetItems(const Variant& values);
    int GetCount() const { return imp_->GetCount(data_); }
    const CVariant& GetItem(int index) const { return imp_->GetItem(data_, index); }
    // Replaces an item of an array; on any other kind it throws EVariantError instead of creating
    // an array.
    void SetItem(int index, const CVariant& value) { imp_->SetItem(data_, index, value); }
    bool IsDouble() const;

    bool ToBool() const;
    int ToInt() const;
    int64_t ToInt64() const;
    double ToDouble() const;
    TDateTime ToDateTime() const;
    AnsiString ToAString() const;
    UnicodeString ToWString() const;
    UnicodeString ToString() const;
    Variant ToVariant() const;
    // Explicit, so a value turns into text or a Variant only where the code asks for it; like the
    // getters, these throw on failure.
    explicit operator AnsiString() const { return ToAString(); }
    explicit operator UnicodeString() const { return ToWString(); }
    explicit operator Variant() const { return ToVariant(); }

    // The non-throwing form: false means no conversion, and the argument type selects the target.
    bool ToValue(bool& value) const { return imp_->ToBool(data_, value); }
    bool ToValue(int& value) const { return imp_->ToInt(data_, value); }
    bool ToValue(int64_t& value) const { return imp_->ToInt64(data_, value); }
    bool ToValue(double& value) const { return imp_->ToDouble(data_, value); }
    bool ToValue(TDateTime& value) const { return imp_->ToDateTime(data_, value); }
    bool ToValue(CSimpleString& value) const { return imp_->ToSStr(data_, value); }
    bool ToValue(AnsiString& value) const { return imp_->ToAStr(data_, value); }
    bool ToValue(UnicodeString& value) const { return imp_->ToWStr(data_, value); }

    // These fall back to def only when the conversion fails. Null converts to zero or an empty
    // text, so it does not yield the default.
    bool ToBoolDef(bool def) const;
    int ToIntDef(int def) const;
    int64_t ToInt64Def(int64_t def) const;
    double ToDoubleDef(double def) const;
    TDateTime ToDateTimeDef(const TDateTime& def) const;
    AnsiString ToStringDefA(const AnsiString& def) const;
    UnicodeString ToStringDef(const UnicodeString& def) const;

    // The dump: NULL, numbers, quoted texts, arrays in brackets.
    void WriteTo(BTL::COutStream& out) const { imp_->WriteTo(data_, out); }

    // The raw data, for the strategies.
    const UVariantData& Data() const { return data_; }

private:
    CVariant& Replace(CVariant&& value);
    void Swap(CVariant& other) noexcept;

    // Meaningful only together with imp_, which decides which member is in use and who frees it.
    UVariantData data_;
    // Never null: every constructor sets it, and a moved-from or cleared value points to the null
    // strategy. It is not owned.
    const AVariantImp* imp_;
};

}  // namespace UTL
