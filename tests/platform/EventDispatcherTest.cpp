/*
 * Pins down the delivery rules of EventDispatcher: who is called, in what order, and what happens
 * when listeners change the dispatcher while it is delivering. Dispatching is synchronous, so each
 * test registers listeners that append to a vector, dispatches, and compares the vector at once.
 * Owners are addresses of local ints, used only to tell listeners apart. The later tests cover
 * bubbling through parents, nested deliveries, a dispatcher destroyed by its own listener, and
 * sending one event object several times.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/EventDispatcher.hpp"

using quorvale::platform::Event;
using quorvale::platform::EventDispatcher;

namespace {

struct Recorder {
    std::vector<std::string> calls;
    auto listener(const std::string& name) {
        // The name is copied into the listener but the Recorder is held by pointer, so it must
        // outlive every delivery that can reach it.
        return [this, name](Event&) { calls.push_back(name); };
    }
};

}  // namespace

TEST(EventDispatcher, SameTypeAndOwnerRegistersOnce) {
    EventDispatcher d;
    Recorder r;
    int owner = 0;
    EXPECT_TRUE(d.addEventListener("ping", &owner, r.listener("first")));
    // A repeat is refused and does not replace the earlier listener, so "first" is what runs
    // below.
    EXPECT_FALSE(d.addEventListener("ping", &owner, r.listener("second")));
    // A different tag or type is another listener.
    EXPECT_TRUE(d.addEventListener("ping", &owner, r.listener("tagged"), 1));
    EXPECT_TRUE(d.addEventListener("pong", &owner, r.listener("pong")));
    d.dispatchEventWith("ping");
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first", "tagged"}));
}

TEST(EventDispatcher, ListenersRunInRegistrationOrderAndCarryData) {
    EventDispatcher d;
    std::vector<int> seen;
    int a = 0, b = 0, c = 0;
    // The owners are registered as b, a, none, c, so an order based on owner addresses or on
    // having an owner would show. With the payload 5 the first two give 5 * 2 = 10 and 5 * 3 = 15.
    d.addEventListener("n", &b, [&](Event& e) { seen.push_back(*e.dataAs<int>() * 2); });
    d.addEventListener("n", &a, [&](Event& e) { seen.push_back(*e.dataAs<int>() * 3); });
    d.addEventListener("n", [&](Event& e) {
        EXPECT_EQ(e.target(), &d);
        // Asking for a type other than the payload's gives null, not a conversion.
        EXPECT_EQ(e.dataAs<std::string>(), nullptr);
        seen.push_back(0);
    });
    d.addEventListener("n", &c, [&](Event&) { seen.push_back(-1); });
    d.dispatchEventWith("n", false, 5);
    EXPECT_EQ(seen, (std::vector<int>{10, 15, 0, -1}));
}

TEST(EventDispatcher, ListenerMayRemoveItselfAndOthersDuringDelivery) {
    EventDispatcher d;
    Recorder r;
    int a = 0, b = 0, c = 0;
    d.addEventListener("e", &a, [&](Event&) {
        r.calls.push_back("a");
        d.removeEventListener("e", &a);  // itself
        // A removal takes effect at once: b was registered when the delivery began, yet it is
        // skipped, while c after it is still reached.
        d.removeEventListener("e", &b);  // a later one
    });
    d.addEventListener("e", &b, r.listener("b"));
    d.addEventListener("e", &c, r.listener("c"));
    d.dispatchEventWith("e");
    EXPECT_EQ(r.calls, (std::vector<std::string>{"a", "c"}));
    r.calls.clear();
    d.dispatchEventWith("e");
    EXPECT_EQ(r.calls, (std::vector<std::string>{"c"}));
}

TEST(EventDispatcher, DeliveryGoesOverListenersRegisteredWhenItBegan) {
    EventDispatcher d;
    Recorder r;
    int a = 0, late = 0;
    d.addEventListener("e", &a, [&](Event&) {
        r.calls.push_back("a");
        d.addEventListener("e", &late, r.listener("late"));
    });
    d.dispatchEventWith("e");
    EXPECT_EQ(r.calls, (std::vector<std::string>{"a"}));
    // The listener of a adds "late" a second time here, but the same type and owner register once,
    // so "late" runs just once.
    d.dispatchEventWith("e");
    EXPECT_EQ(r.calls, (std::vector<std::string>{"a", "a", "late"}));
}

TEST(EventDispatcher, TokensAndOwnersRemoveTheirOwnListeners) {
    EventDispatcher d;
    Recorder r;
    int owner = 0;
    auto t1 = d.addEventListener("e", r.listener("t1"));
    auto t2 = d.addEventListener("e", r.listener("t2"));
    d.addEventListener("e", &owner, r.listener("owned"));
    d.addEventListener("f", &owner, r.listener("owned-f"));
    EXPECT_NE(t1, t2);
    // A token removes the single listener it was returned for; removing by owner covers all event
    // types, here both "e" and "f".
    d.removeEventListener(t1);
    d.removeAllListeners(&owner);
    d.dispatchEventWith("e");
    d.dispatchEventWith("f");
    EXPECT_EQ(r.calls, (std::vector<std::string>{"t2"}));
    EXPECT_EQ(d.listenerCount("e"), 1u);
    // Without an argument it removes the listeners left, including t2, which has no owner.
    d.removeEventListeners();
    EXPECT_FALSE(d.hasEventListener("e"));
}

namespace {
// A dispatcher with a parent to bubble to. The parent is not owned and must outlive the node; a
// null parent ends the bubbling.
class Node : public EventDispatcher {
public:
    explicit Node(Node* parent = nullptr) : parent_(parent) {}

protected:
    EventDispatcher* bubbleParent() const override { return parent_; }

private:
    Node* parent_;
};
}  // namespace

TEST(EventDispatcher, BubblingEventsReachParentsUntilStopped) {
    Node root, mid(&root), leaf(&mid);
    std::vector<std::string> seen;
    int o = 0;
    // While an event bubbles, target stays the node it was sent from and currentTarget is the node
    // whose listener is running. The leaf has no listener of its own, and the event still climbs.
    root.addEventListener("b", &o, [&](Event& e) {
        EXPECT_EQ(e.target(), &leaf);
        EXPECT_EQ(e.currentTarget(), &root);
        seen.push_back("root");
    });
    mid.addEventListener("b", &o, [&](Event&) { seen.push_back("mid"); });
    leaf.dispatchEventWith("b", true);
    leaf.dispatchEventWith("b", false);  // does not bubble
    EXPECT_EQ(seen, (std::vector<std::string>{"mid", "root"}));

    seen.clear();
    // The old listener has to go first: a new one with the same type and owner would be refused.
    mid.removeAllListeners(&o);
    mid.addEventListener("b", &o, [&](Event& e) {
        seen.push_back("mid");
        e.stopPropagation();
    });
    leaf.dispatchEventWith("b", true);
    EXPECT_EQ(seen, (std::vector<std::string>{"mid"}));
}

TEST(EventDispatcher, ListenersMayDispatchAddAndRemoveDuringDelivery) {
    EventDispatcher d;
    Recorder r;
    int outer = 0, nested = 0, late = 0, gone = 0, last = 0;
    int depth = 0;
    d.addEventListener("e", &outer, [&](Event&) {
        r.calls.push_back("outer@" + std::to_string(depth));
        // Lets only the outermost delivery dispatch again; without this return the listener would
        // call itself without end.
        if (depth > 0) return;
        // The name is built when the listener is added, at depth 0, so it reads "late@0" even when
        // it runs inside the nested delivery.
        d.addEventListener("e", &late, r.listener("late@" + std::to_string(depth)));
        ++depth;
        d.dispatchEventWith("e");  // a delivery of its own, begun after "late" was added
        --depth;
    });
    d.addEventListener("e", &nested, [&](Event&) {
        r.calls.push_back("nested@" + std::to_string(depth));
        if (depth > 0) d.removeEventListener("e", &gone);
    });
    d.addEventListener("e", &gone, r.listener("gone"));
    d.addEventListener("e", &last, r.listener("last"));
    d.dispatchEventWith("e");
    // The nested delivery calls "late", added before it began; the outer one does not. "gone", removed
    // inside the nested delivery, is called by neither.
    EXPECT_EQ(r.calls,
              (std::vector<std::string>{"outer@0", "outer@1", "nested@1", "last", "late@0", "nested@0", "last"}));
    // Left are outer, nested, last and late.
    EXPECT_EQ(d.listenerCount("e"), 4u);
    r.calls.clear();
    // Now "late" is one of those registered when the outer delivery begins (adding it again does nothing).
    d.dispatchEventWith("e");
    // The same seven calls as before, and then "late" once more at the end of the outer delivery.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"outer@0", "outer@1", "nested@1", "last", "late@0", "nested@0", "last",
                                                 "late@0"}));
}

TEST(EventDispatcher, ADispatcherDestroyedByItsListenerEndsTheDelivery) {
    auto d = std::make_unique<EventDispatcher>();
    Recorder r;
    int a = 0, b = 0;
    d->addEventListener("e", &a, [&](Event&) {
        r.calls.push_back("a");
        // Destroys the dispatcher in the middle of its own delivery. The running listener must be
        // kept alive until it returns, and b must not be called afterwards.
        d.reset();
        r.calls.push_back("a, after");  // the listener itself is still alive to finish
    });
    d->addEventListener("e", &b, r.listener("b"));
    // Bubbling is on, so the delivery must also not go looking for a parent on the destroyed
    // dispatcher.
    d->dispatchEventWith("e", true);
    EXPECT_EQ(r.calls, (std::vector<std::string>{"a", "a, after"}));
}

TEST(EventDispatcher, ARearmedEventIsDeliveredAfreshWithItsPayloadChangedInPlace) {
    Node root, leaf(&root);
    std::vector<std::string> seen;
    int o = 0;
    bool stop = true;
    leaf.addEventListener("tick", &o, [&](Event& e) {
        seen.push_back("leaf " + std::to_string(*e.dataAs<int>()));
        if (stop) {
            // Stops the first round at the leaf, so the root does not see payload 1.
            e.stopPropagation();
            e.preventDefault();
        }
    });
    root.addEventListener("tick", &o, [&](Event& e) {
        EXPECT_EQ(e.target(), &leaf);
        EXPECT_FALSE(e.isDefaultPrevented());
        seen.push_back("root " + std::to_string(*e.dataAs<int>()));
    });
    Event tick("tick", true, 1);
    leaf.dispatchEvent(tick);
    EXPECT_TRUE(tick.isDefaultPrevented());
    stop = false;
    // Clears the stopped and default-prevented marks; without it the second round would not reach
    // the root, whose listener also checks that the default is no longer prevented.
    tick.rearm();
    *tick.dataAs<int>() = 2;
    leaf.dispatchEvent(tick);
    // Sent again from another dispatcher, it names that one as its target.
    tick.rearm();
    // The earlier root listener expects the leaf as target, so it is replaced before the event is
    // sent from the root itself.
    root.removeAllListeners(&o);
    root.addEventListener("tick", &o, [&](Event& e) { seen.push_back(e.target() == &root ? "root target" : "?"); });
    root.dispatchEvent(tick);
    EXPECT_EQ(seen, (std::vector<std::string>{"leaf 1", "leaf 2", "root 2", "root target"}));
}
