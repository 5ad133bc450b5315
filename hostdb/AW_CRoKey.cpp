#include "hostdb/AW_CRoKey.h"

#include <cstring>

#include "platform/win/CodePage.h"

namespace AW {
namespace {

// The strategy of each kind, as the host tells the kinds apart.
const RoValueStrategyView kStrategies[] = {
    {nullptr, RO_VALUE_NULL},  {nullptr, RO_VALUE_BOOL},     {nullptr, RO_VALUE_INT},
    {nullptr, RO_VALUE_INT64}, {nullptr, RO_VALUE_DOUBLE},   {nullptr, RO_VALUE_DATETIME},
    {nullptr, RO_VALUE_ASTRING}, {nullptr, RO_VALUE_WSTRING}, {nullptr, RO_VALUE_ARRAY}};

void MakeNull(RoValueView& v) {
    std::memset(&v.data, 0, sizeof v.data);
    v.strategy = &kStrategies[RO_VALUE_NULL];
}

void Release(RoValueView& v) {
    int32_t kind = v.strategy->kind;
    if (kind == RO_VALUE_ASTRING) delete[] static_cast<const char*>(v.data.s.text);
    if (kind == RO_VALUE_WSTRING) delete[] static_cast<const char16_t*>(v.data.s.text);
    MakeNull(v);
}

template <typename Ch>
void StoreText(RoValueView& v, const Ch* text, size_t length, int32_t kind) {
    std::memset(&v.data, 0, sizeof v.data);
    if (length > 0) {
        Ch* copy = new Ch[length + 1];
        std::memcpy(copy, text, length * sizeof(Ch));
        copy[length] = Ch(0);
        v.data.s.text = copy;
    }
    v.data.s.length = static_cast<int32_t>(length);
    v.strategy = &kStrategies[kind];
}

void CopyValue(RoValueView& to, const RoValueView& from) {
    int32_t kind = from.strategy->kind;
    if (kind == RO_VALUE_ASTRING)
        StoreText(to, static_cast<const char*>(from.data.s.text), static_cast<size_t>(from.data.s.length), kind);
    else if (kind == RO_VALUE_WSTRING)
        StoreText(to, static_cast<const char16_t*>(from.data.s.text), static_cast<size_t>(from.data.s.length), kind);
    else
        to = from;
}

}  // namespace

CRoKey::CRoKey() {
    for (auto& v : values_) MakeNull(v);
}

CRoKey::CRoKey(const CRoKey& other) : CRoKey() { CopyFrom(other); }

CRoKey& CRoKey::operator=(const CRoKey& other) {
    if (this != &other) {
        ClearAll();
        CopyFrom(other);
    }
    return *this;
}

CRoKey::~CRoKey() { ClearAll(); }

void CRoKey::ClearAll() {
    for (auto& v : values_) Release(v);
    count_ = 0;
}

void CRoKey::CopyFrom(const CRoKey& other) {
    for (int32_t i = 0; i < kMaxValues; ++i) CopyValue(values_[i], other.values_[i]);
    count_ = other.count_;
}

RoValueView* CRoKey::Next() {
    if (count_ >= kMaxValues) return nullptr;
    RoValueView* v = &values_[count_++];
    Release(*v);
    return v;
}

CRoKey& CRoKey::AddBool(bool value) { return AddInt(value ? 1 : 0); }

CRoKey& CRoKey::AddInt(int32_t value) {
    if (RoValueView* v = Next()) {
        v->data.i = value;
        v->strategy = &kStrategies[RO_VALUE_INT];
    }
    return *this;
}

CRoKey& CRoKey::AddInt64(int64_t value) {
    if (RoValueView* v = Next()) {
        v->data.i64 = value;
        v->strategy = &kStrategies[RO_VALUE_INT64];
    }
    return *this;
}

CRoKey& CRoKey::AddCStr(const char* text) {
    if (!text) {
        // A null text is a Null value.
        Next();
        return *this;
    }
    if (RoValueView* v = Next()) StoreText(*v, text, std::strlen(text), RO_VALUE_ASTRING);
    return *this;
}

CRoKey& CRoKey::AddAString(const AnsiString& text) {
    if (RoValueView* v = Next()) StoreText(*v, text.c_str(), static_cast<size_t>(text.Length()), RO_VALUE_ASTRING);
    return *this;
}

CRoKey& CRoKey::AddString(const UnicodeString& text) {
    if (RoValueView* v = Next()) StoreText(*v, text.c_str(), static_cast<size_t>(text.Length()), RO_VALUE_WSTRING);
    return *this;
}

std::string CRoKey::Text() const {
    if (count_ == 0) return std::string();
    std::string out = "[";
    for (int32_t i = 0; i < count_; ++i) {
        if (i) out += ",";
        const RoValueView& v = values_[i];
        switch (v.strategy->kind) {
            case RO_VALUE_INT: out += std::to_string(v.data.i); break;
            case RO_VALUE_INT64: out += std::to_string(v.data.i64); break;
            case RO_VALUE_ASTRING:
                if (v.data.s.text) out += static_cast<const char*>(v.data.s.text);
                break;
            case RO_VALUE_WSTRING:
                if (v.data.s.text) out += codepage::FromUtf16(static_cast<const char16_t*>(v.data.s.text));
                break;
            default: break;
        }
    }
    return out + "]";
}

}  // namespace AW
