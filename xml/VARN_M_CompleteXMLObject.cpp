#include "xml/VARN_M_CompleteXMLObject.h"

#include <atomic>

namespace VARN_M {

CStr_PROFILES::~CStr_PROFILES() = default;
CStr_CULTURES::~CStr_CULTURES() = default;

CDatabaseObject::CDatabaseObject() {
    static std::atomic<uint64_t> made{0};
    serial_ = ++made;
}

CDatabaseObject::~CDatabaseObject() {
    // Last first, each slot cleared, so that nothing is deleted twice. The blocks go after the
    // body, once every object in them is destroyed.
    for (auto it = ObjectList.rbegin(); it != ObjectList.rend(); ++it) {
        CStr_DBBase* object = *it;
        *it = nullptr;
        if (!object) continue;
        if (blocks_.Holds(object))
            object->~CStr_DBBase();
        else
            delete object;
    }
}

}  // namespace VARN_M
