/*
 * Exercises the display tree: which lifecycle events reach which objects and in what order, how
 * child order and lookups behave, and what holds when listeners change the tree in mid-dispatch.
 * The tests build small trees of named sprites, attach listeners or a Recorder, change the tree
 * and compare the log, the counts or the parent and stage links. An object must have its name
 * before Recorder::watch, which copies it, and the Recorder must still exist whenever a watched
 * event fires, since its listeners keep a plain pointer to it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayEvent.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"

using namespace quorvale::platform;

namespace {

// Records "<event>:<object name>" for every lifecycle event on the objects it watches.
struct Recorder {
    std::vector<std::string> log;
    void watch(DisplayObject& o) {
        for (const auto* type : {&DisplayEvent::ADDED, &DisplayEvent::REMOVED, &DisplayEvent::ADDED_TO_STAGE,
                                 &DisplayEvent::REMOVED_FROM_STAGE}) {
            // Taken by copy now, so the log keeps the name the object had when it was watched,
            // whatever it is called later.
            std::string name = o.name();
            const std::string t = *type;
            o.addEventListener(t, this, [this, t, name](Event& e) {
                // Bubbled copies name the object they reached and the one they started from.
                auto* target = static_cast<DisplayObject*>(e.target());
                // The target is told apart by name alone, so watched objects need distinct names.
                // Adding a to the stage logs "added:a" from a's own listener and "added:stage<a"
                // from the stage's.
                log.push_back(t + ":" + name + (target->name() != name ? "<" + target->name() : ""));
            });
        }
    }
};

std::shared_ptr<Sprite> named(const std::string& n) {
    auto s = std::make_shared<Sprite>();
    s->setName(n);
    return s;
}

}  // namespace

TEST(DisplayContainer, LifecycleEventsReachTheSubtreeInOrder) {
    auto stage = std::make_shared<Stage>(100, 100);
    stage->setName("stage");
    auto a = named("a");
    // b joins a before anything is watched, so its own "added" event never shows in the log.
    auto b = a->addChild(named("b"));
    Recorder rec;
    rec.watch(*stage);
    rec.watch(*a);
    rec.watch(*b);

    stage->addChild(a);
    // Only a gets "added", which bubbles to the stage. Then "addedToStage" goes to a and its
    // descendants, parent first, without bubbled copies: the stage logs none.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"added:a", "added:stage<a", "addedToStage:a", "addedToStage:b"}));
    EXPECT_EQ(b->stage(), stage.get());

    rec.log.clear();
    a->removeFromParent();
    EXPECT_EQ(rec.log,
              (std::vector<std::string>{"removed:a", "removed:stage<a", "removedFromStage:a", "removedFromStage:b"}));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(b->stage(), nullptr);

    // Off stage only added/removed are sent.
    rec.log.clear();
    auto c = named("c");
    rec.watch(*c);
    a->addChild(c);
    EXPECT_EQ(rec.log, (std::vector<std::string>{"added:c", "added:a<c"}));
}

TEST(DisplayContainer, StageSeenByRemovedFromStageListenersAndReparenting) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto a = stage->addChild(named("a"));
    auto b = stage->addChild(named("b"));
    auto child = a->addChild(named("child"));
    bool sawStage = false;
    // The listener looks up the stage while the event runs, so the event has to go out before the
    // child's link to its old parent is cut.
    child->addEventListener(DisplayEvent::REMOVED_FROM_STAGE, this,
                            [&](Event&) { sawStage = child->stage() != nullptr; });
    int addedToStage = 0;
    child->addEventListener(DisplayEvent::ADDED_TO_STAGE, this, [&](Event&) { ++addedToStage; });

    // Moving between two containers on the stage: out of a, then into b.
    b->addChild(child);
    EXPECT_TRUE(sawStage);
    // The listener was attached after the child first reached the stage, so the count covers the
    // move alone.
    EXPECT_EQ(addedToStage, 1);
    EXPECT_EQ(a->numChildren(), 0);
    EXPECT_EQ(child->parent(), b.get());

    // Adding a child again moves it to the top without events.
    auto other = b->addChild(named("other"));
    addedToStage = 0;
    b->addChild(child);
    // b held child at 0 and other at 1. Adding child again swaps them instead of making a second
    // entry.
    EXPECT_EQ(b->getChildIndex(child.get()), 1);
    EXPECT_EQ(b->getChildIndex(other.get()), 0);
    EXPECT_EQ(addedToStage, 0);
}

TEST(DisplayContainer, ListenersMayChangeTheTreeWhileEventsTravel) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto box = named("box");
    auto first = box->addChild(named("first"));
    auto second = box->addChild(named("second"));
    auto third = box->addChild(named("third"));
    // The first child, on reaching the stage, throws out the second and disposes of the third.
    first->addEventListener(DisplayEvent::ADDED_TO_STAGE, this, [&](Event&) {
        box->removeChild(second.get());
        third->removeFromParent(true);
    });
    int secondArrived = 0;
    second->addEventListener(DisplayEvent::ADDED_TO_STAGE, this, [&](Event&) { ++secondArrived; });
    // box arrives with three children, and first's listener changes that list while the arrival is
    // still being announced to the others.
    stage->addChild(box);
    EXPECT_EQ(box->numChildren(), 1);
    EXPECT_EQ(secondArrived, 0);  // it was gone before its turn
    EXPECT_TRUE(third->isDisposed());

    // removeChildren while each removal's listener removes a neighbour.
    auto list = named("list");
    // Keeps its own references, so the children can still be queried once the list has let go of
    // them.
    std::vector<std::shared_ptr<Sprite>> kids;
    for (int i = 0; i < 5; ++i) kids.push_back(list->addChild(named("k" + std::to_string(i))));
    // Taking out k1 also takes out k3, a later child, so a removal loop that trusted the count of
    // five it started with would run past the end.
    kids[1]->addEventListener(DisplayEvent::REMOVED, this, [&](Event&) { list->removeChild(kids[3].get()); });
    // An end index of -1 reaches through the last child, and the final true also disposes of what
    // is removed.
    list->removeChildren(0, -1, true);
    EXPECT_EQ(list->numChildren(), 0);
    for (auto& k : kids) EXPECT_EQ(k->parent(), nullptr);
    EXPECT_TRUE(kids[0]->isDisposed());
    EXPECT_TRUE(kids[4]->isDisposed());
}

// Broadcasts reuse their lists and events: one started by a listener of another has its own, so the
// outer one goes on to the rest of its objects with its own type, and every object gets the payload as
// it was sent.
TEST(DisplayContainer, BroadcastsStartedFromInsideABroadcastKeepTheirOwnTargetsAndEvent) {
    auto stage = std::make_shared<Stage>(100, 100);
    auto a = stage->addChild(named("a"));
    auto a1 = a->addChild(named("a1"));
    auto a2 = a->addChild(named("a2"));
    auto b = stage->addChild(named("b"));
    auto b1 = b->addChild(named("b1"));
    auto c = named("c");
    auto c1 = c->addChild(named("c1"));
    Recorder rec;
    for (auto* o :
         std::initializer_list<DisplayObject*>{a.get(), a1.get(), a2.get(), b.get(), b1.get(), c.get(), c1.get()})
        rec.watch(*o);
    // Runs after the recorder's listener on a1, as the expected log shows: "removedFromStage:a1"
    // comes before "removed:b". It starts two more broadcasts while a2 has yet to hear the first.
    a1->addEventListener(
        DisplayEvent::REMOVED_FROM_STAGE, &rec,
        [&](Event&) {
            b->removeFromParent();
            stage->addChild(c);
        },
        1);
    a->removeFromParent();
    // The outer broadcast covers a, a1 and a2. It pauses after a1 for three entries about b and
    // three about c, then still reaches a2 with its own type. The stage is not watched, so no
    // bubbled entries appear.
    EXPECT_EQ(rec.log, (std::vector<std::string>{"removed:a", "removedFromStage:a", "removedFromStage:a1", "removed:b",
                                                 "removedFromStage:b", "removedFromStage:b1", "added:c",
                                                 "addedToStage:c", "addedToStage:c1", "removedFromStage:a2"}));

    std::vector<int> got;
    for (auto* o : std::initializer_list<DisplayObject*>{c.get(), c1.get()}) {
        o->addEventListener("made.up", this, [&got](Event& e) {
            got.push_back(*e.dataAs<int>());
            *e.dataAs<int>() = -1;
        });
    }
    c->broadcastEventWith("made.up", 7);
    c->broadcastEventWith("made.up", 8);
    // Each listener overwrites the payload with -1 after reading it. c1 still reads 7 after c has
    // done so, which shows that the write reaches neither the next object nor the next broadcast.
    EXPECT_EQ(got, (std::vector<int>{7, 7, 8, 8}));
}

TEST(DisplayContainer, OrderingLookupsAndProgrammingErrors) {
    auto c = named("c");
    auto a = c->addChild(named("a"));
    auto b = c->addChild(named("b"));
    auto d = c->addChildAt(named("d"), 0);
    EXPECT_EQ(c->getChildAt(0), d);
    // Looking up an index past the end gives null, whereas inserting or removing there throws, as
    // checked below.
    EXPECT_EQ(c->getChildAt(3), nullptr);
    EXPECT_EQ(c->getChildByName("b"), b);
    EXPECT_EQ(c->getChildByName("zz"), nullptr);
    // The order goes from d, a, b to a, b, d. The swap below then makes it d, b, a.
    c->setChildIndex(d.get(), 2);
    EXPECT_EQ(c->getChildIndex(d.get()), 2);
    EXPECT_EQ(c->getChildIndex(a.get()), 0);
    c->swapChildren(a.get(), d.get());
    EXPECT_EQ(c->getChildAt(0), d);
    EXPECT_EQ(c->getChildAt(2), a);

    auto grandchild = a->addChild(named("g"));
    EXPECT_TRUE(c->contains(grandchild.get()));
    EXPECT_TRUE(c->contains(c.get()));
    EXPECT_FALSE(a->contains(b.get()));

    // Either call would make a container its own ancestor, so both are refused.
    EXPECT_THROW(c->addChild(c), std::invalid_argument);
    EXPECT_THROW(a->addChild(c), std::invalid_argument);  // c holds a
    EXPECT_THROW(c->addChildAt(named("x"), 9), std::out_of_range);
    EXPECT_THROW(c->removeChildAt(9), std::out_of_range);
    EXPECT_EQ(c->removeChild(grandchild.get()), nullptr);  // not a direct child: nothing happens
    EXPECT_EQ(grandchild->parent(), a.get());

    // A dropped container leaves no dangling parent pointers behind.
    auto survivor = std::shared_ptr<DisplayObject>(grandchild);
    // c still owns a here, so a is destroyed only along with c. By then survivor is about to be
    // the sole owner of the grandchild, whose parent link must have been cleared.
    a.reset();
    c.reset();
    b.reset();
    d.reset();
    grandchild.reset();
    EXPECT_EQ(survivor->parent(), nullptr);
    EXPECT_EQ(survivor->stage(), nullptr);
}

TEST(DisplayContainer, DisposeReleasesListenersOfTheWholeSubtree) {
    auto root = named("root");
    auto child = root->addChild(named("child"));
    int calls = 0;
    child->addEventListener("ping", this, [&](Event&) { ++calls; });
    root->dispose();
    // A disposed object can still be asked to dispatch; there is just no listener left to call.
    child->dispatchEventWith("ping");
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(child->isDisposed());
}
