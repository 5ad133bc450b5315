// The record object: the add-in's view of one host record or list. It stores nothing of the
// record; every read and write goes to the host with the object's link handle.
#pragma once

#include <cstdint>

#include "platform/vcl/AnsiString.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/UnicodeString.h"
#include "platform/vcl/Variant.h"

namespace BTL {
class COutStream;
}

namespace AW {

class CRoFieldNos;
class CRoKey;
class CRoObjectDef;

class ARoObject {
public:
    ARoObject() = default;
    ARoObject(const ARoObject&) = delete;
    ARoObject& operator=(const ARoObject&) = delete;
    // Releases the host object through "_ARoObject" "DelLink" when a handle is held.
    virtual ~ARoObject();

    // The two text forms of the object, for diagnostics: its key, and its fields.
    virtual void WriteKey(BTL::COutStream& out);
    virtual void WriteFields(BTL::COutStream& out);

    int32_t GetHandle() const { return handle_; }
    // The host dropped its half: no "DelLink" follows.
    void ClearHandle() { handle_ = 0; }

    void Save(bool flag);
    CRoObjectDef* GetObjectDef();
    Variant GetVariant(int32_t field);
    UnicodeString GetString(int32_t field);
    AnsiString GetAMemo(int32_t field);
    AnsiString GetAString(int32_t field);
    bool GetBoolean(int32_t field);
    int32_t GetInteger(int32_t field);
    int64_t GetInt64(int32_t field);
    // kind: 0 date, 1 time, 2 date and time; a NULL field reads as 0 without asking for the value.
    TDateTime GetDateTime(int32_t field, int32_t kind);
    void SetAMemo(int32_t field, const AnsiString& text);
    void SetAString(int32_t field, const AnsiString& text);
    void SetBoolean(int32_t field, bool value);
    void SetInteger(int32_t field, int32_t value);
    void SetInt64(int32_t field, int64_t value);
    // 0 makes the field NULL.
    void SetDateTime(int32_t field, TDateTime value);
    bool IsNull(int32_t field);
    void Clear(int32_t field);

    int32_t GetFieldNo(const UnicodeString& name);
    bool IsNullByName(const UnicodeString& name);

    // The key of a list of field numbers (a definition's primary or secondary key), each field
    // read as text; at most 16 values.
    CRoKey KeyOf(const CRoFieldNos& fields);

protected:
    CRoObjectDef& Definition();

    int32_t handle_ = 0;
};

}  // namespace AW
