// "_ARoObject": what records and lists share: the field values of a record in the kinds the
// add-in asks for, its save, its definition and its drop.
#include <cmath>

#include "host/RecordObjectsCore.h"
#include "platform/vcl/DateTime.h"
#include "platform/vcl/Variant.h"

namespace host::ro {
namespace {

// Gives the add-in typed access to the cells of a record by handle and field number. CellOf and
// SetCell check the record and the field before they touch the values, and most getters and
// setters are conversions around these two. Setters change the record in memory; its row is
// written by Save. The variant getter chooses its result by the kind of the field, while the other
// getters convert to the type they are named for.
void RoDelLink(intptr_t h) {
    AnyObject(h);
    ForgetRecordObject(static_cast<int32_t>(h));
}

void RoSave(intptr_t h, intptr_t) { SaveRecord(RecordOf(h)); }

void* RoGetObjectDef(intptr_t h) {
    Object& o = AnyObject(h);
    // What is not a record is taken for a list here, so AnyObject may let through no third type.
    const schema::Class* c = o.type == Type::Record ? static_cast<Record&>(o).cls : static_cast<Container&>(o).cls;
    // An object that has not been tied to a table yet has no class to describe.
    if (!c) Fail("the record object " + std::to_string(h) + " belongs to no table");
    return ObjectDefFor(*c);
}

const Cell& CellOf(intptr_t h, intptr_t field) {
    Record& r = RecordOf(h);
    // Called for its check of the field number, which has to come before the indexing. The
    // reference returned below lasts until the record's values are replaced.
    FieldOf(r, field);
    return r.values[static_cast<size_t>(field)];
}

void SetCell(intptr_t h, intptr_t field, Cell value) {
    Record& r = RecordOf(h);
    FieldOf(r, field);
    // The cell takes the type the setter chose, whatever the kind of the field. The written copy
    // is left alone, which is how a save notices the change.
    r.values[static_cast<size_t>(field)] = std::move(value);
}

// The value in the kind of its field: texts as the platform's Unicode text, NULL as empty.
void RoGetVariant(Variant* out, intptr_t h, intptr_t field) {
    Record& r = RecordOf(h);
    const schema::Field& f = FieldOf(r, field);
    const Cell& c = r.values[static_cast<size_t>(field)];
    if (c.IsNull()) {
        *out = Variant::OfType(System::varNull);
        return;
    }
    switch (f.kind) {
        case Kind::Text:
        case Kind::Memo:
        case Kind::WText: *out = Variant(UnicodeString::FromUtf8(CellText(c))); break;
        // An integer field is cut to 32 bits, while an id below keeps its 64.
        case Kind::Int: *out = Variant(static_cast<int>(CellInt(c))); break;
        case Kind::Id: *out = Variant(CellInt(c)); break;
        case Kind::Flag: *out = Variant(CellInt(c) != 0); break;
        case Kind::Date:
        case Kind::Time:
        // A date may be held as a whole number of days, which is widened to the floating-point
        // form.
        case Kind::DateTime: *out = Variant(TDateTime(c.type == Cell::Real ? c.d : static_cast<double>(CellInt(c)))); break;
    }
}

void RoGetAString(AnsiString* out, intptr_t h, intptr_t field) { *out = Utf8ToAnsi(CellText(CellOf(h, field))); }
void RoGetString(UnicodeString* out, intptr_t h, intptr_t field) {
    *out = UnicodeString::FromUtf8(CellText(CellOf(h, field)));
}
int32_t RoGetBoolean(intptr_t h, intptr_t field) { return CellInt(CellOf(h, field)) != 0 ? 1 : 0; }
int32_t RoGetInteger(intptr_t h, intptr_t field) { return static_cast<int32_t>(CellInt(CellOf(h, field))); }
int64_t RoGetInt64(intptr_t h, intptr_t field) { return CellInt(CellOf(h, field)); }

// Kind 0 gives the day, 1 the time of day, and other values both. A cell of 45000.75 answers
// 45000, 0.75 or 45000.75. A NULL cell counts as 0.
double RoGetDateTime(intptr_t h, intptr_t field, intptr_t kind) {
    const Cell& c = CellOf(h, field);
    double v = c.type == Cell::Real ? c.d : c.type == Cell::Integer ? static_cast<double>(c.i) : 0.0;
    if (c.type == Cell::Text) ParseDateTimeText(c.s, Kind::DateTime, v);
    if (kind == 0) return std::trunc(v);
    // Taking the day off leaves small floating-point remainders in the fraction, hence the
    // rounding.
    if (kind == 1) return RoundMs(v - std::trunc(v));
    return v;
}

// A null pointer stores an empty text, which is not NULL; Clear is the call that makes a field
// NULL.
void RoSetAString(intptr_t h, intptr_t field, const AnsiString* text) {
    SetCell(h, field, Cell::OfText(text ? AnsiToUtf8(*text) : std::string()));
}
// Only the low byte counts, so 256 is stored as 0 and 257 as 1.
void RoSetBoolean(intptr_t h, intptr_t field, intptr_t v) { SetCell(h, field, Cell::OfInt((v & 0xFF) ? 1 : 0)); }
// Cut to 32 bits with its sign, so a value passed as 0xFFFFFFFF is stored as -1.
void RoSetInteger(intptr_t h, intptr_t field, intptr_t v) { SetCell(h, field, Cell::OfInt(static_cast<int32_t>(v))); }
void RoSetInt64(intptr_t h, intptr_t field, int64_t v) { SetCell(h, field, Cell::OfInt(v)); }
void RoSetDateTime(intptr_t h, intptr_t field, double v) { SetCell(h, field, Cell::OfReal(RoundMs(v))); }
int32_t RoIsNull(intptr_t h, intptr_t field) { return CellOf(h, field).IsNull() ? 1 : 0; }
void RoClear(intptr_t h, intptr_t field) { SetCell(h, field, Cell{}); }

}  // namespace

// Memos and ANSI texts share their functions, so a change to one of these changes both entries.
std::span<const Method> ObjectMethods() {
    static const Method methods[] = {
        {"DelLink", Timed<&RoDelLink>()},
        {"Save", Timed<&RoSave>()},
        {"GetObjectDef", Timed<&RoGetObjectDef>()},
        {"GetVariant", Timed<&RoGetVariant>()},
        {"GetAMemo", Timed<&RoGetAString>()},
        {"GetString", Timed<&RoGetString>()},
        {"GetAString", Timed<&RoGetAString>()},
        {"GetBoolean", Timed<&RoGetBoolean>()},
        {"GetInteger", Timed<&RoGetInteger>()},
        {"GetInt64", Timed<&RoGetInt64>()},
        {"GetDateTime", Timed<&RoGetDateTime>()},
        {"SetAMemo", Timed<&RoSetAString>()},
        {"SetAString", Timed<&RoSetAString>()},
        {"SetBoolean", Timed<&RoSetBoolean>()},
        {"SetInteger", Timed<&RoSetInteger>()},
        {"SetInt64", Timed<&RoSetInt64>()},
        {"SetDateTime", Timed<&RoSetDateTime>()},
        {"IsNull", Timed<&RoIsNull>()},
        {"Clear", Timed<&RoClear>()},
    };
    return methods;
}

}  // namespace host::ro
