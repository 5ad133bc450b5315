/*
 * Holds the destructors of the element classes and the searches over a range of element objects.
 * The four public searches differ only in the field they compare, and pass that test to FindIf,
 * which walks the range from front to back.
 */
#include "xml/VARN_M_ElementObjects.h"

#include <string>

namespace VARN_M {

CStr_Base::~CStr_Base() = default;
CStr_DBBase::~CStr_DBBase() = default;
CStr_CUSTOMER::~CStr_CUSTOMER() = default;
CStr_BUILDING::~CStr_BUILDING() = default;
CStr_DISTRIBUTIONCABINET::~CStr_DISTRIBUTIONCABINET() = default;
CStr_RCD::~CStr_RCD() = default;
CStr_CIRCUIT::~CStr_CIRCUIT() = default;
CStr_ELECTRICALEQUIPMENT::~CStr_ELECTRICALEQUIPMENT() = default;
CStr_REPORT::~CStr_REPORT() = default;
CStr_MACHINE::~CStr_MACHINE() = default;
CStr_GROUNDING::~CStr_GROUNDING() = default;
CStr_RCM::~CStr_RCM() = default;
CStr_EP_CONDUCTOR::~CStr_EP_CONDUCTOR() = default;
CStr_EP_BUSBAR::~CStr_EP_BUSBAR() = default;
CStr_IMD::~CStr_IMD() = default;
CStr_MEASURINGPOINT::~CStr_MEASURINGPOINT() = default;
CMeasurementObject::~CMeasurementObject() = default;
CStr_LISTITEM::~CStr_LISTITEM() = default;

namespace {

// Null slots are skipped and the kind is checked before the field, so equal values on objects of
// different kinds are kept apart. The first match wins; to find further ones, search again from
// the position after it. No match returns last, which the caller must test before using the
// result.
template <typename Match>
CObjectPtrVec::iterator FindIf(CObjectPtrVec::iterator first, CObjectPtrVec::iterator last, int32_t kind,
                               Match match) {
    for (; first != last; ++first)
        if (*first && (*first)->typeId == kind && match(**first)) return first;
    return last;
}

}  // namespace

// The number is compared as decimal text: 7 finds "7" but not "007".
CObjectPtrVec::iterator FindObjectByDbNo(CObjectPtrVec::iterator first, CObjectPtrVec::iterator last,
                                         int32_t kind, int64_t dbno) {
    const AnsiString text(std::to_string(static_cast<long long>(dbno)));
    return FindIf(first, last, kind, [&](const CStr_DBBase& o) { return o.dbno == text; });
}

// The text is converted once, before the search, because the objects hold theirs as AnsiString.
CObjectPtrVec::iterator FindObjectByDbNoText(CObjectPtrVec::iterator first, CObjectPtrVec::iterator last,
                                             int32_t kind, const UnicodeString& dbno) {
    const AnsiString text(dbno);
    return FindIf(first, last, kind, [&](const CStr_DBBase& o) { return o.dbno == text; });
}

CObjectPtrVec::iterator FindObjectByTxt(CObjectPtrVec::iterator first, CObjectPtrVec::iterator last,
                                        int32_t kind, const AnsiString& txt) {
    return FindIf(first, last, kind, [&](const CStr_DBBase& o) { return o.txt == txt; });
}

CObjectPtrVec::iterator FindObjectById(CObjectPtrVec::iterator first, CObjectPtrVec::iterator last,
                                       int32_t kind, const AnsiString& id) {
    return FindIf(first, last, kind, [&](const CStr_DBBase& o) { return o.id == id; });
}

}  // namespace VARN_M
