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
    // Last first, each slot cleared, so that nothing is deleted twice.
    for (auto it = ObjectList.rbegin(); it != ObjectList.rend(); ++it) {
        delete *it;
        *it = nullptr;
    }
}

}  // namespace VARN_M
