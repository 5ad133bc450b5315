#include "baselib/system/PROP_Filter.h"

#include "platform/vcl/Forms.h"

namespace PROP {

CFilter::CFilter()
    : mValidProperties(new BTL::CStringSet),
      mFormExcludedProperties(new BTL::CStringSet),
      mValidClasses(new BTL::CStringSet),
      mExcludedClasses(new BTL::CStringSet),
      mItemProperties(new BTL::CStringSet) {}

CFilter::~CFilter() {
    delete mValidProperties;
    delete mFormExcludedProperties;
    delete mValidClasses;
    delete mExcludedClasses;
    delete mItemProperties;
}

void CFilter::Clear() {
    mValidProperties->Clear();
    mFormExcludedProperties->Clear();
    mValidClasses->Clear();
    mExcludedClasses->Clear();
    mItemProperties->Clear();
}

bool CFilter::IsPropertyValid(const UnicodeString& name) const { return mValidProperties->Contains(name); }

bool CFilter::IsPropertyValid(TObject* object, const UnicodeString& name) const {
    if (!IsPropertyValid(name)) return false;
    return !dynamic_cast<TCustomForm*>(object) || !mFormExcludedProperties->Contains(name);
}

bool CFilter::IsPropertyValid(TClass cls, const UnicodeString& name) const {
    if (!IsPropertyValid(name)) return false;
    return !cls->InheritsFrom(TCustomForm::StaticClass()) || !mFormExcludedProperties->Contains(name);
}

bool CFilter::IsPropertyValid(TClass cls, const TPropInfo* prop) const { return IsPropertyValid(cls, prop->Name); }

bool CFilter::IsObjectValid(const UnicodeString& className) const {
    return (mValidClasses->IsEmpty() || mValidClasses->Contains(className)) && !mExcludedClasses->Contains(className);
}

bool CFilter::IsObjectValid(TObject* object) const { return IsObjectValid(object->ClassName()); }

bool CFilter::IsObjectValid(TClass cls) const { return IsObjectValid(cls->ClassName()); }

}  // namespace PROP
