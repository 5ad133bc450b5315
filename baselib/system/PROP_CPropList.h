// The published properties of a class: all of them, those of some kinds, or those a filter
// accepts, in the class's own order. The entries belong to the class's type information.
#pragma once

#include "baselib/system/PROP_Filter.h"
#include "platform/vcl/TypInfo.h"

namespace PROP {

class CPropList {
public:
    explicit CPropList(TClass cls);
    explicit CPropList(TObject* object);
    CPropList(TClass cls, TTypeKinds kinds);
    CPropList(TObject* object, TTypeKinds kinds);
    // Null filter: every property. A class the filter rejects has none.
    CPropList(TClass cls, const CFilter* filter);
    CPropList(TObject* object, const CFilter* filter);
    ~CPropList();
    CPropList(const CPropList&) = delete;
    CPropList& operator=(const CPropList&) = delete;

    void initPropList(TClass cls, TTypeKinds kinds, bool sorted);
    void initPropList(TClass cls, const CFilter* filter);

    int GetCount() const { return mCount; }
    // The caller keeps the index below the count.
    const TPropInfo* getItem(int index) const { return mList[index]; }
    const TPropInfo* operator[](int index) const { return mList[index]; }

private:
    void Release();
    int mCount = 0;
    const TPropInfo** mList = nullptr;
};

}  // namespace PROP
