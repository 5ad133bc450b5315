/*
 * Forwards the operations on a record object to host functions found by class and method name,
 * passing the link handle to say which record is meant. Each method keeps its function slot in a
 * local static, so all record objects share it. Fields are addressed by number; the object
 * definition, itself fetched from the host, turns names into numbers and guides the two diagnostic
 * text forms. An object can end from either side: the destructor gives the link back to the host,
 * whereas the host's own DelObject call clears the handle before deleting.
 */
#include "hostdb/AW_ARoObject.h"

#include "addin/KW_EntryGuard.h"
#include "addin/KW_FunctionExportMap.h"
#include "baselib/values/BTL_IOStream.h"
#include "baselib/values/Utl_cvariant.h"
#include "hostdb/AW_CRoKey.h"
#include "hostdb/AW_CRoObjectDef.h"
#include "hostdb/KW_RoLink.h"

namespace AW {
namespace {

constexpr const char* kHost = "_ARoObject";

template <typename Fn>
Fn Host(KW::CHostFunction<Fn>& slot) {
    return slot.Get();
}

// The host releases a record object it handed out: handle cleared first, so no "DelLink".
void DelObjectEntry(void* object) {
    KW::GuardVoid("ARoObject.DelObject", [&] {
        if (!object) return;
        // The cast is valid only for a pointer that was turned into void* from ARoObject*, so
        // derived classes must convert to the base before handing themselves out. The virtual
        // destructor then destroys the full object.
        auto* o = static_cast<ARoObject*>(object);
        o->ClearHandle();
        delete o;
    });
}

// Constructing the static gEntries registers the entry while the library is being loaded.
struct Entries {
    Entries() { KW::AddEntry(&DelObjectEntry, "ARoObject", "DelObject"); }
} gEntries;

}  // namespace

// Derived wrappers end here too, so their links are also given back under _ARoObject, whichever
// class name they were created under.
ARoObject::~ARoObject() {
    static KW::CHostFunction<KW::FDelLink> fn(kHost, "DelLink");
    KW::ReleaseLink(fn, handle_, "_ARoObject.DelLink");
}

void ARoObject::Save(bool flag) {
    // The call goes through a plain function pointer, so the signature written here must match the
    // function that the host provides under this name.
    static KW::CHostFunction<void (*)(intptr_t, intptr_t)> fn(kHost, "Save");
    Host(fn)(handle_, flag ? 1 : 0);
}

CRoObjectDef* ARoObject::GetObjectDef() {
    static KW::CHostFunction<void* (*)(intptr_t)> fn(kHost, "GetObjectDef");
    return static_cast<CRoObjectDef*>(Host(fn)(handle_));
}

Variant ARoObject::GetVariant(int32_t field) {
    static KW::CHostFunction<void (*)(Variant*, intptr_t, intptr_t)> fn(kHost, "GetVariant");
    // Text and variant results come back through a pointer to an object constructed here, so the
    // host fills it and this side destroys it.
    Variant out;
    Host(fn)(&out, handle_, field);
    return out;
}

UnicodeString ARoObject::GetString(int32_t field) {
    static KW::CHostFunction<void (*)(UnicodeString*, intptr_t, intptr_t)> fn(kHost, "GetString");
    UnicodeString out;
    Host(fn)(&out, handle_, field);
    return out;
}

AnsiString ARoObject::GetAMemo(int32_t field) {
    static KW::CHostFunction<void (*)(AnsiString*, intptr_t, intptr_t)> fn(kHost, "GetAMemo");
    AnsiString out;
    Host(fn)(&out, handle_, field);
    return out;
}

AnsiString ARoObject::GetAString(int32_t field) {
    static KW::CHostFunction<void (*)(AnsiString*, intptr_t, intptr_t)> fn(kHost, "GetAString");
    AnsiString out;
    Host(fn)(&out, handle_, field);
    return out;
}

bool ARoObject::GetBoolean(int32_t field) {
    static KW::CHostFunction<int32_t (*)(intptr_t, intptr_t)> fn(kHost, "GetBoolean");
    return Host(fn)(handle_, field) != 0;
}

int32_t ARoObject::GetInteger(int32_t field) {
    static KW::CHostFunction<int32_t (*)(intptr_t, intptr_t)> fn(kHost, "GetInteger");
    return Host(fn)(handle_, field);
}

int64_t ARoObject::GetInt64(int32_t field) {
    static KW::CHostFunction<int64_t (*)(intptr_t, intptr_t)> fn(kHost, "GetInt64");
    return Host(fn)(handle_, field);
}

TDateTime ARoObject::GetDateTime(int32_t field, int32_t kind) {
    if (IsNull(field)) return TDateTime(0.0);
    static KW::CHostFunction<double (*)(intptr_t, intptr_t, intptr_t)> fn(kHost, "GetDateTime");
    return TDateTime(Host(fn)(handle_, field, kind));
}

void ARoObject::SetAMemo(int32_t field, const AnsiString& text) {
    static KW::CHostFunction<void (*)(intptr_t, intptr_t, const AnsiString*)> fn(kHost, "SetAMemo");
    Host(fn)(handle_, field, &text);
}

void ARoObject::SetAString(int32_t field, const AnsiString& text) {
    static KW::CHostFunction<void (*)(intptr_t, intptr_t, const AnsiString*)> fn(kHost, "SetAString");
    // The host receives the address of a local copy that lives until the call returns; SetAMemo
    // passes the caller's own string.
    AnsiString copy = text;
    Host(fn)(handle_, field, &copy);
}

void ARoObject::SetBoolean(int32_t field, bool value) {
    static KW::CHostFunction<void (*)(intptr_t, intptr_t, intptr_t)> fn(kHost, "SetBoolean");
    Host(fn)(handle_, field, value ? 1 : 0);
}

void ARoObject::SetInteger(int32_t field, int32_t value) {
    static KW::CHostFunction<void (*)(intptr_t, intptr_t, intptr_t)> fn(kHost, "SetInteger");
    Host(fn)(handle_, field, value);
}

void ARoObject::SetInt64(int32_t field, int64_t value) {
    // The value keeps the type int64_t, not intptr_t, so its width does not depend on the
    // platform.
    static KW::CHostFunction<void (*)(intptr_t, intptr_t, int64_t)> fn(kHost, "SetInt64");
    Host(fn)(handle_, field, value);
}

void ARoObject::SetDateTime(int32_t field, TDateTime value) {
    // Mirrors GetDateTime, which reads NULL as 0. The date that 0.0 denotes, midnight on 30
    // December 1899, therefore cannot be stored as a value through this method.
    if (value.Val == 0.0) {
        Clear(field);
        return;
    }
    static KW::CHostFunction<void (*)(intptr_t, intptr_t, double)> fn(kHost, "SetDateTime");
    Host(fn)(handle_, field, value.Val);
}

bool ARoObject::IsNull(int32_t field) {
    static KW::CHostFunction<int32_t (*)(intptr_t, intptr_t)> fn(kHost, "IsNull");
    return Host(fn)(handle_, field) != 0;
}

void ARoObject::Clear(int32_t field) {
    static KW::CHostFunction<void (*)(intptr_t, intptr_t)> fn(kHost, "Clear");
    Host(fn)(handle_, field);
}

CRoObjectDef& ARoObject::Definition() {
    CRoObjectDef* def = GetObjectDef();
    if (!def) throw Exception(u"the host gave no definition for a record object");
    return *def;
}

CRoKey ARoObject::KeyOf(const CRoFieldNos& fields) {
    CRoKey key;
    // The order of the field list sets the order of the key parts: fields 3 and 0 give the text of
    // 3, then that of 0.
    for (int32_t i = 0; i < fields.Count(); ++i) key.AddString(GetString(fields.Item(i)));
    return key;
}

void ARoObject::WriteKey(BTL::COutStream& out) {
    CRoObjectDef& def = Definition();
    def.WriteName(out);
    out << " : {Key : ";
    KeyOf(def.GetPrimaryKeyFieldNos()).WriteTo(out);
    out << "}";
}

void ARoObject::WriteFields(BTL::COutStream& out) {
    CRoObjectDef& def = Definition();
    def.WriteName(out);
    out << " : " << "{";
    for (int32_t i = 0; i < def.GetFieldCount(); ++i) {
        // Written before the type test, so for fields A, B and C with B of type 15 the result
        // looks like A:1,,C:3.
        if (i) out << ",";
        const CRoFieldDef* fd = def.GetFieldDef(i);
        // Types 14 to 18 are left out; only their separator stands.
        if (fd->dataType >= 14 && fd->dataType <= 18) continue;
        out << fd->name << ":";
        // The position in the definition doubles as the field number for the read.
        UTL::CVariant(GetVariant(i)).WriteTo(out);
    }
    out << "}" << "\r\n";
}

int32_t ARoObject::GetFieldNo(const UnicodeString& name) {
    CRoObjectDef* def = GetObjectDef();
    // Checked here rather than through Definition() so that the message can name the field.
    if (!def) throw Exception(UnicodeString(u"the host gave no definition for the record of the field ") + name);
    return def->GetFieldNo(name);
}

bool ARoObject::IsNullByName(const UnicodeString& name) { return IsNull(GetFieldNo(name)); }

}  // namespace AW
