/*
 * Collects a class's property descriptions into an array that the object owns, chosen by type
 * kinds or by a filter. Both ways first count, then allocate exactly that much, then fill; with
 * nothing to hold, the list stays null and the count 0.
 */
#include "baselib/system/PROP_CPropList.h"

#include <vector>

#include "platform/vcl/MemoryManager.h"

namespace PROP {

namespace {

const TPropInfo** Allocate(int count) {
    return static_cast<const TPropInfo**>(GetMemory(static_cast<std::size_t>(count) * sizeof(const TPropInfo*)));
}

}  // namespace

CPropList::CPropList(TClass cls) { initPropList(cls, tkAny, false); }

CPropList::CPropList(TObject* object) : CPropList(object->ClassType()) {}

CPropList::CPropList(TClass cls, TTypeKinds kinds) { initPropList(cls, kinds, false); }

CPropList::CPropList(TObject* object, TTypeKinds kinds) : CPropList(object->ClassType(), kinds) {}

CPropList::CPropList(TClass cls, const CFilter* filter) {
    // A class the filter rejects leaves the list empty.
    if (!filter || filter->IsObjectValid(cls)) initPropList(cls, filter);
}

CPropList::CPropList(TObject* object, const CFilter* filter) {
    if (!filter || filter->IsObjectValid(object)) initPropList(object->ClassType(), filter);
}

CPropList::~CPropList() { Release(); }

// Frees the array alone, not the descriptions it points to, and resets both members so that a list
// can be built again.
void CPropList::Release() {
    FreeMemory(mList);
    mList = nullptr;
    mCount = 0;
}

void CPropList::initPropList(TClass cls, TTypeKinds kinds, bool sorted) {
    Release();
    // Without a target array this call only counts.
    int count = GetPropList(cls, kinds, nullptr, true);
    if (count == 0) return;
    mList = Allocate(count);
    mCount = GetPropList(cls, kinds, mList, sorted);
}

void CPropList::initPropList(TClass cls, const CFilter* filter) {
    Release();
    // The full list is a vector of its own, released however this ends.
    std::vector<const TPropInfo*> all = GetPropList(cls);
    int count = 0;
    for (const TPropInfo* prop : all)
        if (!filter || filter->IsPropertyValid(cls, prop)) ++count;
    if (count == 0) return;
    mList = Allocate(count);
    // The filter must answer as in the first pass, since the array has room for just that count.
    // mCount starts at 0 after Release and serves as the write position.
    for (const TPropInfo* prop : all)
        if (!filter || filter->IsPropertyValid(cls, prop)) mList[mCount++] = prop;
}

}  // namespace PROP
