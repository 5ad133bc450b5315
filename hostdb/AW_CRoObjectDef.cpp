/*
 * Takes a local copy of a table's definition from the host, so that most questions about it need
 * no further host call. The constructor links first, since Init needs the handle, then lets the
 * host fill a temporary record and moves its contents into members. Field definitions are left out
 * of that step: GetFieldDef fetches each one when it is first asked for and keeps it. Counts from
 * the host are limited before they size or index an array.
 */
#include "hostdb/AW_CRoObjectDef.h"

#include <algorithm>
#include <cstring>

#include "addin/AW_RegisteredClass.h"
#include "addin/KW_EntryGuard.h"
#include "addin/KW_FunctionExportMap.h"
#include "baselib/values/BTL_IOStream.h"
#include "hostdb/KW_RoLink.h"

namespace AW {
namespace {

constexpr const char* kHost = "_CRoObjectDef";

void* NewObjectEntry(intptr_t handle) {
    return KW::Guard("CRoObjectDef.NewObject", static_cast<void*>(nullptr),
                     [&]() -> void* { return new CRoObjectDef(handle, false); });
}

void DelObjectEntry(void* object) {
    KW::GuardVoid("CRoObjectDef.DelObject", [&] {
        if (!object) return;
        auto* d = static_cast<CRoObjectDef*>(object);
        // The host is dropping its half itself, so the destructor must find handle 0 and skip
        // DelLink.
        d->ClearHandle();
        delete d;
    });
}

void* Factory(intptr_t handle) { return new CRoObjectDef(handle, true); }

struct Entries {
    Entries() {
        KW::AddEntry(&NewObjectEntry, "CRoObjectDef", "NewObject");
        KW::AddEntry(&DelObjectEntry, "CRoObjectDef", "DelObject");
        CRegisteredClass::Register("AW::CRoObjectDef", &Factory);
    }
} gEntries;

// Turns a null pointer from the host into an empty string.
UnicodeString Text(const char16_t* p) { return p ? UnicodeString(p) : UnicodeString(); }

// Counts the host wrote, kept within the record's room.
int32_t Bounded(int32_t count, int32_t limit) { return std::clamp(count, 0, limit); }

}  // namespace

// The base is zeroed before the three presets are set, which leaves name null, the mark by which
// GetFieldDef knows an unfilled entry. The presets stand wherever the host writes nothing.
CRoFieldDef::CRoFieldDef() : RoFieldDef{} {
    number0 = 2;
    number4 = -1;
    number44 = -1;
}

CRoObjectDef::CRoObjectDef(intptr_t handle, bool create) {
    static KW::CHostFunction<KW::FNewLink> newLink(kHost, "NewLink");
    handle_ = KW::LinkHandle(newLink, handle, create, this);

    // The record is held on the heap and freed when the constructor ends, so whatever is needed
    // later must be taken into members here.
    auto init = std::make_unique<RoObjectDefInit>();
    init->tag = 8;
    static KW::CHostFunction<void (*)(intptr_t, RoObjectDefInit*)> fn(kHost, "Init");
    fn.Get()(handle_, init.get());

    numberA_ = init->numberA;
    flagB_ = init->flagB != 0;
    numberC_ = init->numberC;
    numberD_ = init->numberD;
    kind_ = init->kind;
    flagE_ = init->flagE != 0;
    flagF_ = init->flagF != 0;
    text1_ = Text(init->text1);
    name_ = Text(init->name);
    text2_ = Text(init->text2);
    text3_ = Text(init->text3);
    text4_ = Text(init->text4);
    text6_ = init->text6;
    // A negative count would become a huge size once cast to size_t. GetFieldDef checks against
    // this same limited count, which keeps it inside the array.
    fieldCount_ = std::max(init->fieldCount, 0);
    fieldDefs_ = std::make_unique<CRoFieldDef[]>(static_cast<size_t>(fieldCount_));
    indexCount_ = init->indexCount;
    // The count is held between 0 and the room in the record: with room for 16, a count of 20
    // reads 16 numbers and -3 reads none.
    primaryKey_ = CRoFieldNos(init->primaryKey, Bounded(init->primaryKeyCount, RO_MAX_KEY_FIELDS));
    secondaryKey_ = CRoFieldNos(init->secondaryKey, Bounded(init->secondaryKeyCount, RO_MAX_KEY_FIELDS));
    if (init->text5) text5_ = Text(init->text5);
    referenceCount_ = init->referenceCount;
    // The lists get their full length with -1 in every slot first, so slots the host does not fill
    // answer -1.
    firstReferenceNos_.assign(RO_MAX_REFERENCES, -1);
    secondReferenceNos_.assign(RO_MAX_REFERENCES, -1);
    // Only the loop is limited; referenceCount_ keeps the number the host gave.
    for (int32_t i = 0; i < Bounded(referenceCount_, RO_MAX_REFERENCES); ++i) {
        firstReferenceNos_[static_cast<size_t>(i)] = init->firstReferenceNo[i];
        secondReferenceNos_[static_cast<size_t>(i)] = init->secondReferenceNo[i];
    }
    listM_.assign(RO_MAX_LIST_M, -1);
    // Without flagB_ the count is taken as 0, the loop below does not run and listM_ stays at -1
    // throughout.
    countM_ = flagB_ ? init->countM : 0;
    for (int32_t i = 0; i < Bounded(countM_, RO_MAX_LIST_M); ++i) listM_[static_cast<size_t>(i)] = init->listM[i];
    countK_ = init->countK;
    // Unused slots hold 0 here, not -1 as in the other lists.
    listK_.assign(RO_MAX_LIST_K, 0);
    for (int32_t i = 0; i < Bounded(countK_, RO_MAX_LIST_K); ++i) listK_[static_cast<size_t>(i)] = init->listK[i];
}

CRoObjectDef::~CRoObjectDef() {
    static KW::CHostFunction<KW::FDelLink> fn(kHost, "DelLink");
    KW::ReleaseLink(fn, handle_, "_CRoObjectDef.DelLink");
}

// Asks the host on every call; nothing is remembered here.
int32_t CRoObjectDef::GetFieldNo(const UnicodeString& name) {
    static KW::CHostFunction<int32_t (*)(intptr_t, const UnicodeString*)> fn(kHost, "GetFieldNo");
    return fn.Get()(handle_, &name);
}

const CRoFieldDef* CRoObjectDef::GetFieldDef(int32_t index) {
    if (index < 0 || index >= fieldCount_)
        throw Exception(UnicodeString(u"no field ") + UnicodeString(std::to_string(index).c_str()) + u" in " + name_);
    CRoFieldDef& entry = fieldDefs_[static_cast<size_t>(index)];
    // An entry that comes back without a name counts as unfilled and is asked for again next time.
    // The returned pointer stays good while this definition lives, as the array is not
    // reallocated.
    if (!entry.name) {
        static KW::CHostFunction<void (*)(intptr_t, intptr_t, RoFieldDef*)> fn(kHost, "GetFieldDef");
        fn.Get()(handle_, index, &entry);
    }
    return &entry;
}

void CRoObjectDef::WriteName(BTL::COutStream& out) const {
    out << name_;
    // Other kinds get the bare name.
    if (kind_ == 2) out << ".S";
    else if (kind_ == 3) out << ".L";
}

int32_t CRoObjectDef::GetFirstReferenceNo(int32_t slot) const {
    // The check is against the list's length, not the reference count; slots between the two hold
    // the -1 filler, so the answer is the same.
    return slot < 0 || slot >= RO_MAX_REFERENCES ? -1 : firstReferenceNos_[static_cast<size_t>(slot)];
}

int32_t CRoObjectDef::GetSecondReferenceNo(int32_t slot) const {
    return slot < 0 || slot >= RO_MAX_REFERENCES ? -1 : secondReferenceNos_[static_cast<size_t>(slot)];
}

}  // namespace AW
