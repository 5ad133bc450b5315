/*
 * Keeps both ends of a subscription in step: the link points to its subject, the subject holds the
 * link in a set, and Add and Remove change the two together. Notify and Changed walk that set
 * while the subject is active.
 */
#include "baselib/system/BTL_ObjectLink.h"

namespace BTL {

AObjectLink::~AObjectLink() {
    if (mObjectLinks) mObjectLinks->Remove(this);
}

void AObjectLink::Subscribe(CObjectLinks* subject) {
    if (mObjectLinks) mObjectLinks->Remove(this);
    if (subject) subject->Add(this);
}

CObjectLinks::~CObjectLinks() {
    for (AObjectLink* link : mLinks) link->mObjectLinks = nullptr;
}

void CObjectLinks::Add(AObjectLink* link) {
    if (!link || link->mObjectLinks == this) return;
    // A link has one subject at most, so the old one must drop it first.
    if (link->mObjectLinks) link->mObjectLinks->Remove(link);
    mLinks.insert(link);
    link->mObjectLinks = this;
}

void CObjectLinks::Remove(AObjectLink* link) {
    if (mLinks.erase(link) != 0) link->mObjectLinks = nullptr;
}

void CObjectLinks::Notify(ANotifyMessage* message) {
    if (!mActive) return;
    for (AObjectLink* link : mLinks)
        if (link->OnNotify) link->OnNotify(message);
}

void CObjectLinks::Changed(void* pointer) {
    if (!mActive) return;
    for (AObjectLink* link : mLinks)
        if (link->OnChanged) link->OnChanged(pointer);
}

}  // namespace BTL
