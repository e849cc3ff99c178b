/*
 * Checks how long a listener stays on an Event: Listen hands back a Subscription, and the listener
 * leaves when that handle is reset or destroyed. Either of the two may end first, and both may be
 * moved. Calls are recorded in locals that the listeners capture by reference.
 */
#include "engine/Event.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(EventTest, ASubscriptionLeavesWhenItsOwnerGoes) {
    engine::Event<int> event;
    int seen = 0;
    {
        engine::Subscription sub = event.Listen([&](int v) { seen += v; });
        event.Invoke(2);
        EXPECT_EQ(event.Count(), 1u);
    }
    event.Invoke(5);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(event.Count(), 0u);
}

TEST(EventTest, ASubscriptionOutlivingItsEventLeavesNothing) {
    engine::Subscription sub;
    {
        engine::Event<> event;
        sub = event.Listen([] {});
    }
    sub.Reset();  // the event is gone: must not touch it
    EXPECT_FALSE(sub);
}

TEST(EventTest, AListenerThatLeavesDuringACallIsSkippedInThatCall) {
    engine::Event<> event;
    std::vector<int> order;
    std::optional<engine::Subscription> second;
    engine::Subscription first = event.Listen([&] {
        order.push_back(1);
        // The second listener is next in the running call and must already be skipped; with both
        // calls reaching only the first, order is 1, 1.
        second.reset();
    });
    second = event.Listen([&] { order.push_back(2); });
    event.Invoke();
    event.Invoke();
    EXPECT_EQ(order, (std::vector<int>{1, 1}));
}

TEST(EventTest, AMovedSubscriptionLeavesOnceAndAMovedEventKeepsItsListeners) {
    engine::Event<> event;
    int calls = 0;
    engine::Subscription a = event.Listen([&] { ++calls; });
    engine::Subscription b = std::move(a);
    engine::Event<> moved = std::move(event);
    moved.Invoke();
    EXPECT_EQ(calls, 1);
    b.Reset();
    moved.Invoke();
    EXPECT_EQ(calls, 1);
    event.Invoke();  // the moved-from event is empty and usable
}

}  // namespace
