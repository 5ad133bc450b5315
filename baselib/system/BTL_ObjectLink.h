// A small observer mechanism: a subject (CObjectLinks) broadcasts notifications and changes to
// the links that subscribed to it. Neither side owns the other; whichever dies first is forgotten
// by the survivor.
#pragma once

#include <set>

#include "platform/vcl/Closure.h"

namespace BTL {

// The message of a notification; the links hand the pointer on without looking into it.
class ANotifyMessage {
public:
    virtual ~ANotifyMessage() = default;
};

class CObjectLinks;

class AObjectLink {
public:
    AObjectLink() = default;
    AObjectLink(const AObjectLink&) = delete;
    AObjectLink& operator=(const AObjectLink&) = delete;
    virtual ~AObjectLink();

    // Leaves the current subject and joins the given one (none for null).
    void Subscribe(CObjectLinks* subject);

    CObjectLinks* mObjectLinks = nullptr;
    TClosure<ANotifyMessage*> OnNotify;
    TClosure<void*> OnChanged;
};

class CObjectLinks {
public:
    CObjectLinks() = default;
    CObjectLinks(const CObjectLinks&) = delete;
    CObjectLinks& operator=(const CObjectLinks&) = delete;
    ~CObjectLinks();

    void Add(AObjectLink* link);
    void Remove(AObjectLink* link);
    // Handlers run in ascending address order of the links; they must not change this subject's set.
    void Notify(ANotifyMessage* message);
    void Changed(void* pointer);

    std::set<AObjectLink*> mLinks;
    bool mActive = true;
};

}  // namespace BTL
