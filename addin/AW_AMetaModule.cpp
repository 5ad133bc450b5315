/*
 * Threads the meta-modules through their own next pointers from a function-local head, which
 * exists even when another unit's static constructor links in first.
 */
#include "addin/AW_AMetaModule.h"

namespace AW {
namespace {

AMetaModule*& HeadSlot() {
    static AMetaModule* head = nullptr;
    return head;
}

}  // namespace

AMetaModule::AMetaModule() : next_(HeadSlot()) { HeadSlot() = this; }

AMetaModule* AMetaModule::Head() { return HeadSlot(); }

void AMetaModule::CreateAll() {
    for (AMetaModule* m = HeadSlot(); m; m = m->next_) m->CreateModule();
}

}  // namespace AW
