// Subjects and links: membership moves with Subscribe, either side may die first, and events reach
// the assigned handlers in address order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "baselib/system/BTL_ObjectLink.h"

// A link sits in at most one subject's set at a time, and its back pointer and that set have to
// change together. The steps below check both sides after each move.
TEST(ObjectLinks, MembershipFollowsSubscribeAddAndEitherSidesDeath) {
    BTL::CObjectLinks a, b;
    BTL::AObjectLink link;
    link.Subscribe(&a);
    EXPECT_EQ(link.mObjectLinks, &a);
    EXPECT_EQ(a.mLinks.count(&link), 1u);

    link.Subscribe(&b);
    EXPECT_EQ(link.mObjectLinks, &b);
    EXPECT_TRUE(a.mLinks.empty());
    EXPECT_EQ(b.mLinks.size(), 1u);

    // Adding a present member again leaves the size at 1, and null is ignored rather than stored.
    b.Add(&link);
    b.Add(nullptr);
    EXPECT_EQ(b.mLinks.size(), 1u);

    a.Add(&link);  // moves the link over
    EXPECT_EQ(link.mObjectLinks, &a);
    EXPECT_TRUE(b.mLinks.empty());

    link.Subscribe(nullptr);
    EXPECT_EQ(link.mObjectLinks, nullptr);
    EXPECT_TRUE(a.mLinks.empty());

    b.Remove(&link);  // not a member: nothing
    EXPECT_EQ(link.mObjectLinks, nullptr);

    auto subject = std::make_unique<BTL::CObjectLinks>();
    auto survivor = std::make_unique<BTL::AObjectLink>();
    survivor->Subscribe(subject.get());
    // The subject dies first here, so its destructor has to clear the back pointer of a link that
    // is still subscribed.
    subject.reset();
    EXPECT_EQ(survivor->mObjectLinks, nullptr);
    survivor.reset();  // must not touch the dead subject (the sanitizer would see it)

    {
        // This is the opposite order: a link that dies while subscribed must take itself out, or
        // a.mLinks would keep a dangling pointer.
        BTL::AObjectLink shortLived;
        shortLived.Subscribe(&a);
    }
    EXPECT_TRUE(a.mLinks.empty());
}

TEST(ObjectLinks, EventsReachAssignedHandlersInAddressOrderWhileActive) {
    BTL::CObjectLinks subject;
    // The vector gets its full size at once, because the subject stores raw addresses and growth
    // would move the links.
    std::vector<BTL::AObjectLink> links(3);
    std::vector<const BTL::AObjectLink*> notified, changed;
    BTL::ANotifyMessage message;
    for (auto& l : links) {
        l.Subscribe(&subject);
        const BTL::AObjectLink* self = &l;
        l.OnNotify = [&, self](BTL::ANotifyMessage* m) {
            EXPECT_EQ(m, &message);
            notified.push_back(self);
        };
    }
    int payload = 7;
    links[1].OnChanged = [&](void* p) {
        EXPECT_EQ(p, &payload);
        changed.push_back(&links[1]);
    };
    BTL::AObjectLink unassigned;
    // This link has no handlers, so both calls must pass over it, and the counts stay 3 and 1.
    unassigned.Subscribe(&subject);

    subject.Notify(&message);
    subject.Changed(&payload);
    ASSERT_EQ(notified.size(), 3u);
    EXPECT_TRUE(std::is_sorted(notified.begin(), notified.end()));
    EXPECT_EQ(changed.size(), 1u);

    // With mActive off both kinds of event are held back, so the counts keep their earlier values.
    subject.mActive = false;
    subject.Notify(&message);
    subject.Changed(&payload);
    EXPECT_EQ(notified.size(), 3u);
    EXPECT_EQ(changed.size(), 1u);
}
