/*
 * Checks the stack of pop-ups: its order, the dimming overlay under each modal pop-up, the back
 * key, the ways a pop-up can leave, and the reaction to a lost connection. A removal has three
 * stages that the tests look at separately: the pop-up leaves the stack and the display at once,
 * is disposed at the end of the loop turn, and its overlay goes on the next frame. Hence turn()
 * and frames(1) after removals, and the checks in between. The network and store tests build their
 * own managers, because the hooks are passed to the constructor.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "PanelTestSupport.hpp"
#include "platform/display/DisplayEvent.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/TouchEvent.hpp"

using namespace quorvale;
using namespace quorvale::platform;
using quorvale::testing::PanelFixture;
using quorvale::testing::TestPanel;

namespace {

// Adds a key listener behind the one of the stack. Its count shows whether the stack let a key
// pass: the fixture base is built first, so the stack hears the key before this listener does.
struct PanelStack : PanelFixture, ::testing::Test {
    int laterKeyListener = 0;

    PanelStack() {
        // Added after the stack's own listener, like the level controller's pause on the back key.
        runtime.addEventListener(Runtime::KEY_DOWN, this, [this](Event&) { ++laterKeyListener; });
    }

    // Counts the quads that are direct children of the root. Overlays are quads there, while a
    // quad inside a pop-up is one level deeper and is not counted.
    int overlaysOnRoot() const {
        int n = 0;
        for (const auto& c : root->children()) {
            if (dynamic_cast<Quad*>(c.get()) != nullptr) ++n;
        }
        return n;
    }
};

// Empty subclasses: only their types matter, for lookup and removal by class and for recognising
// the coin store.
class CoinStore : public TestPanel {};
class OtherPanel : public TestPanel {};
class NoConnection : public TestPanel {};

struct StackCase {
    const char* name;
    int screens;       // pushed, bottom first
    bool topAnswers;   // what the top screen's backButtonPressed() says
    bool topIsScreen;  // false: the top pop-up is a plain sprite
    // Expected result: true only if the top pop-up is a panel and that panel answers true.
    bool consumed;
};

}  // namespace

TEST_F(PanelStack, TopScreenAndBackKeyTable) {
    const std::vector<StackCase> cases = {
        {"empty stack", 0, false, true, false},
        {"one screen that passes", 1, false, true, false},
        {"one screen that consumes", 1, true, true, true},
        {"three screens, top consumes", 3, true, true, true},
        {"three screens, top passes", 3, false, true, false},
        {"a plain sprite on top", 2, true, false, false},
    };
    for (const auto& c : cases) {
        std::vector<std::shared_ptr<DisplayObject>> pushed;
        for (int i = 0; i < c.screens; ++i) {
            bool top = i == c.screens - 1;
            // In the sprite row the panel below would consume the key. The expected result is
            // still false, because a sprite on top gives no answer and the question is not passed
            // down.
            if (top && !c.topIsScreen) {
                auto sprite = std::make_shared<Sprite>();
                panels.addPopUp(sprite);
                pushed.push_back(sprite);
                continue;
            }
            auto screen = std::make_shared<TestPanel>();
            // The lower panels answer true so that a question wrongly put to one of them would
            // consume the key and fail the rows that expect it to pass.
            screen->answerBack = top ? c.topAnswers : true;
            panels.addPopUp(screen);
            pushed.push_back(screen);
        }
        DisplayObject* top = pushed.empty() ? nullptr : pushed.back().get();
        EXPECT_EQ(panels.getTopPanel().get(), top) << c.name;
        EXPECT_EQ(panels.topPopUp().get(), top) << c.name;
        // Never pushed, so it may not count as the top, not even on an empty stack.
        Sprite stranger;
        EXPECT_FALSE(panels.isTopLevelPopUp(&stranger)) << c.name;
        for (std::size_t i = 0; i < pushed.size(); ++i) {
            EXPECT_TRUE(panels.isPopUp(pushed[i].get())) << c.name;
            EXPECT_EQ(panels.isTopLevelPopUp(pushed[i].get()), i + 1 == pushed.size()) << c.name;
        }

        laterKeyListener = 0;
        EXPECT_EQ(backKey(), c.consumed) << c.name;
        EXPECT_EQ(laterKeyListener, c.consumed ? 0 : 1)
            << c.name << ": later listeners see a key that was not consumed";
        // Only the top screen is asked.
        for (std::size_t i = 0; i + 1 < pushed.size(); ++i) {
            if (auto* s = dynamic_cast<TestPanel*>(pushed[i].get())) {
                EXPECT_EQ(s->backCalls, 0) << c.name;
            }
        }

        // Removed from the top down, then a turn for the disposals and a frame for the overlays,
        // so that the next row starts with an empty root.
        for (auto it = pushed.rbegin(); it != pushed.rend(); ++it) panels.removePopUp(*it, true);
        turn();
        frames(1);
        EXPECT_EQ(root->numChildren(), 0) << c.name;
    }
}

TEST_F(PanelStack, OtherKeysAreIgnored) {
    auto screen = push();
    // The panel would consume the back key, so a key that still passes shows that it was not
    // asked.
    screen->answerBack = true;
    Event key(Runtime::KEY_DOWN, false, KeyboardData{'a'});
    runtime.dispatchEvent(key);
    EXPECT_FALSE(key.isDefaultPrevented());
    EXPECT_EQ(screen->backCalls, 0);
    EXPECT_EQ(laterKeyListener, 1);
}

TEST_F(PanelStack, ModalOverlayIsStageSizedBlackAtHalfAlphaDirectlyUnderItsPopUp) {
    auto a = push();
    auto overlay = std::dynamic_pointer_cast<Quad>(panels.overlayOf(a.get()));
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->color(), 0x000000u);
    EXPECT_DOUBLE_EQ(overlay->alpha(), 0.5);
    EXPECT_DOUBLE_EQ(overlay->width(), kStageWidth);
    EXPECT_DOUBLE_EQ(overlay->height(), kStageHeight);
    EXPECT_EQ(root->getChildIndex(overlay.get()) + 1, root->getChildIndex(a.get()));

    auto loose = std::make_shared<Sprite>();
    // The second argument turns the overlay off for this pop-up.
    panels.addPopUp(loose, false);
    EXPECT_EQ(panels.overlayOf(loose.get()), nullptr);
    // Three children: the first overlay, its panel and the sprite. After the removal and a frame,
    // exactly one of them may be missing.
    int before = root->numChildren();
    panels.removePopUp(loose);
    frames(1);
    EXPECT_EQ(root->numChildren(), before - 1) << "a pop-up without an overlay schedules no overlay removal";
}

TEST_F(PanelStack, OverlayLeavesOneFrameLaterAndATouchInBetweenClosesTheNewTop) {
    int closedA = 0, closedB = 0;
    auto a = push(&closedA);
    auto b = push(&closedB);
    // Keeps the overlay alive for the checks after the manager has let go of it.
    auto overlayB = panels.overlayOf(b.get());
    ASSERT_NE(overlayB, nullptr);

    panels.removePopUp(b, true);
    EXPECT_FALSE(panels.isPopUp(b.get()));
    EXPECT_EQ(b->parent(), nullptr);
    EXPECT_FALSE(b->isDisposed()) << "disposal waits for the end of the loop turn";
    EXPECT_EQ(overlayB->parent(), root.get()) << "the overlay stays until the next frame";
    turn();
    EXPECT_TRUE(b->isDisposed());
    EXPECT_EQ(overlayB->parent(), root.get());

    // (10, 10) lies above A's background: only the overlays are there, B's on top.
    touch(TouchPhase::BEGAN, 10, 10);
    // The overlay belongs to B, which has left the stack. The request goes to the panel that is on
    // top at the time of the touch, so A closes.
    touch(TouchPhase::ENDED, 10, 10);
    EXPECT_EQ(closedA, 1) << "the touch on the leaving overlay asks the new top screen to close";
    EXPECT_EQ(closedB, 0) << "a removal is not a close";
    EXPECT_FALSE(panels.isPopUp(a.get()));

    frames(1);
    EXPECT_EQ(overlayB->parent(), nullptr);
    EXPECT_TRUE(overlayB->isDisposed());
    EXPECT_EQ(root->numChildren(), 0) << "A's overlay went the same way";
    // Both overlays are gone, so this touch finds nothing and the count stays at 1.
    touch(TouchPhase::BEGAN, 10, 10);
    touch(TouchPhase::ENDED, 10, 10);
    EXPECT_EQ(closedA, 1);
}

TEST_F(PanelStack, OverlayTouchAsksOnlyAConstructedTopScreen) {
    // A loading screen is not constructed: the touch does nothing.
    assets.knownFolders.insert("screen");
    int closed = 0;
    auto loading = std::make_shared<TestPanel>();
    loading->toLoad = {std::filesystem::path("screen")};
    loading->addEventListener(KivPanelEvent::CLOSED, this, [&](Event&) { ++closed; });
    auto open = push();
    // Pushed last, so the panel that is still loading is on top of a finished one that could be
    // closed.
    panels.addPopUp(loading);
    ASSERT_FALSE(loading->isConstructed());
    auto overlay = panels.overlayOf(loading.get());
    // The loading indicator covers the overlay; touch the overlay itself.
    Touch t(0, TouchPhase::BEGAN, 5, 5, overlay, runtime.nowMs(), 1);
    Event e(TouchEvent::TOUCH, true, TouchEvent({t}, runtime.nowMs()));
    overlay->dispatchEvent(e);
    EXPECT_EQ(closed, 0);
    EXPECT_TRUE(panels.isPopUp(open.get())) << "only the top screen is ever asked";

    // A plain sprite on top: nothing.
    auto sprite = std::make_shared<Sprite>();
    panels.addPopUp(sprite);
    // Lands on the sprite's overlay. A sprite cannot be asked to close, and the request does not
    // move on to the panels below it.
    tap(5, 5);
    EXPECT_TRUE(panels.isPopUp(sprite.get()));
    EXPECT_TRUE(panels.isPopUp(open.get()));
}

TEST_F(PanelStack, RemovingAnObjectNotOnTheStackRaisesAndChangesNothing) {
    auto a = push();
    auto stranger = std::make_shared<Sprite>();
    // Has the same parent as the pop-ups but was never pushed: being a child of the root does not
    // make an object a pop-up.
    root->addChild(stranger);
    try {
        panels.removePopUp(stranger);
        ADD_FAILURE() << "no error";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Display object is not a pop-up.");
    }
    // The error comes before any change: the pushed panel is still on the stack and the stranger
    // still on the root.
    EXPECT_EQ(panels.popUps().size(), 1u);
    EXPECT_EQ(stranger->parent(), root.get());
    panels.removePopUp(a);
    EXPECT_THROW(panels.removePopUp(a), std::invalid_argument) << "a second removal of the same screen";
}

TEST_F(PanelStack, PushingTheSameObjectTwiceKeepsOneOverlayAndRemovalLeavesNoDimming) {
    auto a = std::make_shared<TestPanel>();
    auto b = push();
    panels.addPopUp(a);
    panels.addPopUp(a);
    // The second push adds an entry, so the stack holds b, a, a, but no second overlay for a.
    EXPECT_EQ(panels.popUps().size(), 3u);
    EXPECT_EQ(overlaysOnRoot(), 2) << "one overlay for b, one for a";
    EXPECT_TRUE(panels.isTopLevelPopUp(a.get()));
    auto overlayA = panels.overlayOf(a.get());
    EXPECT_EQ(root->getChildIndex(overlayA.get()) + 1, root->getChildIndex(a.get()));

    panels.removePopUp(a, true);
    // One call drops both entries of a and leaves b alone on the stack.
    EXPECT_FALSE(panels.isPopUp(a.get())) << "every entry of the object goes: it left the display";
    EXPECT_TRUE(panels.isTopLevelPopUp(b.get()));
    turn();
    frames(1);
    EXPECT_EQ(overlaysOnRoot(), 1) << "no orphaned overlay";
    EXPECT_EQ(overlayA->parent(), nullptr);
}

TEST_F(PanelStack, RemoveByClassDisposesEveryInstanceWithoutAClose) {
    int closed = 0;
    auto first = std::make_shared<CoinStore>();
    auto second = std::make_shared<CoinStore>();
    auto other = std::make_shared<OtherPanel>();
    for (auto* p : {static_cast<KivPanel*>(first.get()), static_cast<KivPanel*>(second.get())}) {
        p->addEventListener(KivPanelEvent::CLOSED, this, [&](Event&) { ++closed; });
    }
    panels.addPopUp(other);
    panels.addPopUp(first);
    panels.addPopUp(second);
    // Two instances match, and the one pushed first is returned.
    EXPECT_EQ(panels.getPopUpByClass<CoinStore>(), first);
    EXPECT_EQ(panels.getPopUpByClass<OtherPanel>(), other);
    EXPECT_EQ(panels.getPopUpByClass<NoConnection>(), nullptr);

    // Both stores go in one call and no CLOSED is sent: removal takes a panel away without the
    // steps of a close. Code that waits for CLOSED hears nothing of it.
    panels.removePopUpByClass<CoinStore>();
    EXPECT_EQ(panels.popUps().size(), 1u);
    EXPECT_EQ(panels.getTopPanel(), other);
    turn();
    EXPECT_TRUE(first->isDisposed());
    EXPECT_TRUE(second->isDisposed());
    EXPECT_FALSE(other->isDisposed());
    EXPECT_EQ(closed, 0);
}

TEST_F(PanelStack, RemovalByClassFromInsideTheClosedEventLetsTheOtherListenersFinish) {
    auto pause = std::make_shared<CoinStore>();
    std::vector<std::string> seen;
    pause->addEventListener(KivPanelEvent::CLOSED, this, [&](Event&) {
        seen.push_back("flow");
        // Takes the panel off the stack while its own CLOSED event is still being delivered. The
        // disposal waits for the end of the turn, so the second listener gets a live panel.
        panels.removePopUpByClass<CoinStore>();
    });
    pause->addEventListener(KivPanelEvent::CLOSED, &seen, [&](Event&) {
        seen.push_back(pause->isDisposed() ? "second: disposed" : "second: alive");
    });
    panels.addPopUp(pause);
    // After the event the closing panel removes itself too. removePopUp raises for an object that
    // is not on the stack, so the panel has to check first whether it is still there.
    EXPECT_NO_THROW(pause->simulatePressClose()) << "the screen's own removal finds it gone and skips";
    EXPECT_EQ(seen, (std::vector<std::string>{"flow", "second: alive"}));
    EXPECT_FALSE(panels.isPopUp(pause.get()));
    turn();
    EXPECT_TRUE(pause->isDisposed());
}

TEST_F(PanelStack, StageResizeResizesEveryOverlay) {
    // In this mode the stage takes the size of the window, so a resized window changes the size
    // that the overlays have to cover.
    stage->setScaleMode(StageScaleMode::NoScale);
    stage->windowResized(static_cast<int>(kStageWidth), static_cast<int>(kStageHeight));
    std::vector<std::shared_ptr<TestPanel>> screens{push(), push(), push()};
    stage->windowResized(640, 480);
    for (auto& s : screens) {
        auto overlay = panels.overlayOf(s.get());
        EXPECT_DOUBLE_EQ(overlay->width(), 640);
        EXPECT_DOUBLE_EQ(overlay->height(), 480);
    }
    for (auto& s : screens) panels.removePopUp(s, true);
    EXPECT_FALSE(stage->hasEventListener(DisplayEvent::RESIZE)) << "no resize listener while the stack is empty";
}

TEST_F(PanelStack, SettingTheRootMovesEveryPopUpOverItsOwnOverlay) {
    auto a = push();
    auto loose = std::make_shared<Sprite>();
    panels.addPopUp(loose, false);
    auto b = push();
    auto other = stage->addChild(std::make_shared<Sprite>());
    panels.setRoot(other);
    EXPECT_EQ(root->numChildren(), 0);
    // Two modal panels with an overlay each and one sprite without: 2 × 2 + 1 = 5 children.
    ASSERT_EQ(other->numChildren(), 5);
    std::vector<DisplayObject*> order;
    for (auto& c : other->children()) order.push_back(c.get());
    EXPECT_EQ(order, (std::vector<DisplayObject*>{panels.overlayOf(a.get()).get(), a.get(), loose.get(),
                                                  panels.overlayOf(b.get()).get(), b.get()}));
    // The move takes each pop-up off its old parent, which otherwise drops it from the stack. The
    // manager has to tell the two cases apart.
    EXPECT_EQ(panels.popUps().size(), 3u) << "moving is not leaving the stack";
    EXPECT_FALSE(a->isDisposed());

    panels.setRoot(other);  // the same root again changes nothing
    EXPECT_EQ(other->numChildren(), 5);
}

TEST_F(PanelStack, APopUpThatLeavesTheStageOtherwiseLeavesTheStack) {
    auto a = push();
    // Goes past the manager: the pop-up is just taken off the display. The manager notices, drops
    // the entry and has the overlay removed a frame later.
    a->removeFromParent();
    EXPECT_FALSE(panels.isPopUp(a.get()));
    frames(1);
    EXPECT_EQ(root->numChildren(), 0);
}

TEST_F(PanelStack, WithoutARootPopUpsGoOntoTheStageAndCanBeCentred) {
    // No setRoot() on this manager, so its pop-ups go onto the stage itself.
    KivPanelManager loose(stage);
    auto sprite = std::make_shared<Sprite>();
    sprite->addChild(std::make_shared<Quad>(100, 50));
    // The two flags ask for an overlay and for centring: (400 - 100) / 2 = 150 and (300 - 50) / 2
    // = 125.
    loose.addPopUp(sprite, true, true);
    EXPECT_EQ(sprite->parent(), stage.get());
    EXPECT_DOUBLE_EQ(sprite->x(), 150);
    EXPECT_DOUBLE_EQ(sprite->y(), 125);
    loose.removePopUp(sprite);
}

TEST_F(PanelStack, AScreenThatClosesInsideItsOwnPushLeavesNothingBehind) {
    int closed = 0;
    auto quick = std::make_shared<TestPanel>();
    quick->addEventListener(KivPanelEvent::CLOSED, this, [&](Event&) { ++closed; });
    quick->simulatePressClose();  // asked before it is even pushed: runs once it is open
    // Building, opening, CLOSED and the removal all happen before this call returns. Whatever
    // addPopUp does after putting the panel on the display must allow for its being gone already.
    panels.addPopUp(quick);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(panels.isPopUp(quick.get()));
    EXPECT_TRUE(quick->isConstructed());
    EXPECT_FALSE(quick->isDisposed()) << "not disposed inside its own construction";
    EXPECT_FALSE(stage->hasEventListener(DisplayEvent::RESIZE));
    // A listener attached after the panel had left would stay behind, so both the stage and the
    // panel are checked.
    EXPECT_FALSE(quick->hasEventListener(DisplayEvent::REMOVED_FROM_STAGE));
    turn();
    EXPECT_TRUE(quick->isDisposed());
    frames(1);
    EXPECT_EQ(root->numChildren(), 0);
}

namespace {

// The store closes if it is on the stack and the check reports no connection; the replacement also
// needs a hook that makes one. The last row has no such hook: the store closes and nothing takes
// its place.
struct NetCase {
    bool coinStoreOnStack;
    bool connected;
    bool hasScreen;  // a no-connection screen to open was given
    bool closed;     // the coin store closes
    bool replaced;   // the no-connection screen opens
};

// Sends the disconnect event and holds the answer to the connection check; asked counts how often
// that check was made.
struct Monitor : EventDispatcher {
    bool connected = false;
    int asked = 0;
};

}  // namespace

TEST(PanelStackNetwork, NetworkLossReplacesAnOpenCoinStoreWithTheNoConnectionScreen) {
    for (const NetCase& c : std::vector<NetCase>{{true, false, true, true, true},
                                                 {true, true, true, false, false},
                                                 {false, false, true, false, false},
                                                 {false, true, true, false, false},
                                                 {true, false, false, true, false}}) {
        // A new fixture for each row, so nothing pushed in one row is left for the next.
        quorvale::testing::ToolkitFixture f;
        Monitor monitor;  // outlives the stack, as the connectivity monitor does
        auto root = f.stage->addChild(std::make_shared<Sprite>());
        StorePanels hooks;
        hooks.isInAppStorePanel = [](const DisplayObject& o) { return dynamic_cast<const CoinStore*>(&o) != nullptr; };
        if (c.hasScreen) hooks.makeNetConnectionPanel = [] { return std::make_shared<NoConnection>(); };
        KivPanelManager panels(f.stage, hooks);
        CommonManager::instance().setPanelManager(&panels);
        panels.setRoot(root);
        monitor.connected = c.connected;
        panels.setNetConnection(&monitor, [&] {
            ++monitor.asked;
            return monitor.connected;
        });

        int storeClosed = 0;
        auto below = std::make_shared<OtherPanel>();
        panels.addPopUp(below);
        std::shared_ptr<CoinStore> store;
        if (c.coinStoreOnStack) {
            store = std::make_shared<CoinStore>();
            store->addEventListener(KivPanelEvent::CLOSED, &storeClosed, [&](Event&) { ++storeClosed; });
            panels.addPopUp(store);
        }
        monitor.dispatchEventWith(KivPanelManager::NET_DISCONNECTED);
        // One check for each event, in the rows without a store as well. The event alone closes
        // nothing: what counts is the answer at that moment, as the second row shows.
        EXPECT_EQ(monitor.asked, 1);
        // Null if another panel is on top, so the same pointer tells whether the replacement
        // opened.
        auto net = std::dynamic_pointer_cast<NoConnection>(panels.getTopPanel());
        EXPECT_EQ(net != nullptr, c.replaced) << c.coinStoreOnStack << c.connected << c.hasScreen;
        EXPECT_EQ(storeClosed, c.closed ? 1 : 0);
        if (net) {
            EXPECT_NE(panels.overlayOf(net.get()), nullptr) << "modal";
        }
        if (c.closed) {
            EXPECT_FALSE(panels.isPopUp(store.get()));
        } else {
            // Nothing was closed: the panel below is still there, and the store too if it was
            // pushed.
            EXPECT_EQ(panels.popUps().size(), c.coinStoreOnStack ? 2u : 1u);
        }
        // The manager is local to this round, so the global pointer is cleared before it goes out
        // of scope.
        CommonManager::instance().setPanelManager(nullptr);
    }
}

TEST(PanelStackStore, TheHookMakesTheControllerAndTheStackDestroysIt) {
    quorvale::testing::ToolkitFixture f;
    {
        KivPanelManager panels(f.stage);
        EXPECT_EQ(panels.storePanelsController(), nullptr) << "no hook, no controller";
    }
    // Counts destroy() calls in an integer outside itself, so the number can still be read after
    // the controller is gone.
    struct Custom : IDestroyable {
        int* destroyed;
        explicit Custom(int* d) : destroyed(d) {}
        void destroy() override { ++*destroyed; }
    };
    int destroyed = 0;
    StorePanels hooks;
    // The hook runs while the manager is being constructed, so the controller is there straight
    // afterwards.
    hooks.makeStorePanelsController = [&] { return std::make_unique<Custom>(&destroyed); };
    {
        KivPanelManager panels(f.stage, hooks);
        EXPECT_NE(dynamic_cast<Custom*>(panels.storePanelsController()), nullptr);
        panels.destroy();
        EXPECT_EQ(panels.storePanelsController(), nullptr);
        EXPECT_EQ(destroyed, 1);
    }
    // Read after the manager's destructor has run: it must not destroy a second time what
    // destroy() has already released.
    EXPECT_EQ(destroyed, 1) << "destroyed once, by destroy()";
}
