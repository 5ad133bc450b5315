// Which properties a property document records: names of properties (all objects, and those
// left out for forms), names of classes to record and never to record, and the item
// properties recorded for every collection. Names are compared case-sensitive.
#pragma once

#include "baselib/values/BTL_Sets.h"
#include "platform/vcl/TypInfo.h"

namespace PROP {

class CFilter {
public:
    CFilter();
    ~CFilter();
    CFilter(const CFilter&) = delete;
    CFilter& operator=(const CFilter&) = delete;

    void Clear();

    bool IsPropertyValid(const UnicodeString& name) const;
    // Forms (TCustomForm) leave out the form-excluded properties as well.
    bool IsPropertyValid(TObject* object, const UnicodeString& name) const;
    bool IsPropertyValid(TClass cls, const UnicodeString& name) const;
    bool IsPropertyValid(TClass cls, const TPropInfo* prop) const;
    // Every class is valid while no valid class is named; the excluded ones never are.
    bool IsObjectValid(const UnicodeString& className) const;
    bool IsObjectValid(TObject* object) const;
    bool IsObjectValid(TClass cls) const;

    BTL::CStringSet* mValidProperties;
    BTL::CStringSet* mFormExcludedProperties;
    BTL::CStringSet* mValidClasses;
    BTL::CStringSet* mExcludedClasses;
    BTL::CStringSet* mItemProperties;
};

}  // namespace PROP
