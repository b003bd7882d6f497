#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/Runtime.hpp"
#include "platform/display/DisplayEvent.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TouchEvent.hpp"
#include "support/MouseEvents.hpp"

using namespace quorvale::platform;

using quorvale::testing::mouseButton;
using quorvale::testing::mouseMotion;

namespace {

SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

struct Seen {
    std::string phase;
    DisplayObject* target;
    Point local;
    int tapCount;
};

struct DisplayTouch : ::testing::Test {
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    Runtime runtime{clock};
    std::shared_ptr<Stage> stage = std::make_shared<Stage>(400, 300);
    std::shared_ptr<Sprite> panel = stage->addChild(std::make_shared<Sprite>());
    std::shared_ptr<Quad> button = panel->addChild(std::make_shared<Quad>(50, 50));
    std::shared_ptr<Quad> other = stage->addChild(std::make_shared<Quad>(50, 50));

    DisplayTouch() {
        panel->setPosition(100, 100);
        other->setPosition(300, 200);
        stage->connectInput(runtime);
    }

    void send(const SDL_Event& e) { runtime.handleSdlEvent(e); }
};

// Listens for touch events on an object and keeps what it saw of its own touches.
struct TouchLog {
    std::vector<Seen> seen;
    explicit TouchLog(DisplayObject& o) : object(o) {
        o.addEventListener(TouchEvent::TOUCH, this, [this](Event& e) {
            const auto* te = TouchEvent::from(e);
            ASSERT_NE(te, nullptr);
            if (const Touch* t = te->getTouch(&object)) {
                seen.push_back({t->phase(), t->target().get(), t->getLocation(&object), t->tapCount()});
            }
        });
    }
    ~TouchLog() { object.removeAllListeners(this); }
    std::vector<std::string> phases() const {
        std::vector<std::string> out;
        for (auto& s : seen) out.push_back(s.phase);
        return out;
    }
    DisplayObject& object;
};

}  // namespace

TEST_F(DisplayTouch, TouchStaysWithTheObjectWhereItBegan) {
    TouchLog onButton(*button), onOther(*other);
    send(mouseButton(true, 110, 120));
    send(mouseMotion(130, 130));
    send(mouseMotion(320, 210));  // over the other quad now
    send(mouseButton(false, 390, 290));
    EXPECT_EQ(onButton.phases(), (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    EXPECT_TRUE(onOther.seen.empty());
    for (auto& s : onButton.seen) EXPECT_EQ(s.target, button.get());
    // Locations in the button's space, even outside it.
    EXPECT_DOUBLE_EQ(onButton.seen[0].local.x, 10);
    EXPECT_DOUBLE_EQ(onButton.seen[0].local.y, 20);
    EXPECT_DOUBLE_EQ(onButton.seen[3].local.x, 290);
    EXPECT_DOUBLE_EQ(onButton.seen[3].local.y, 190);

    // The next press is hit-tested afresh.
    send(mouseButton(true, 310, 210));
    send(mouseButton(false, 310, 210));
    EXPECT_EQ(onOther.phases(), (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(onButton.seen.size(), 4u);
}

TEST_F(DisplayTouch, TouchEventsBubbleToParentsUntilStopped) {
    TouchLog onButton(*button), onPanel(*panel), onStage(*stage);
    send(mouseButton(true, 120, 120));
    EXPECT_EQ(onButton.phases(), std::vector<std::string>{"began"});
    EXPECT_EQ(onPanel.phases(), std::vector<std::string>{"began"});
    EXPECT_EQ(onStage.phases(), std::vector<std::string>{"began"});
    EXPECT_EQ(onPanel.seen[0].target, button.get());
    EXPECT_DOUBLE_EQ(onPanel.seen[0].local.x, 20);  // panel space

    panel->addEventListener(TouchEvent::TOUCH, this, [](Event& e) { e.stopPropagation(); });
    send(mouseButton(false, 120, 120));
    EXPECT_EQ(onPanel.phases(), (std::vector<std::string>{"began", "ended"}));
    EXPECT_EQ(onStage.phases(), std::vector<std::string>{"began"});
    // getTouch on an object the touch is not on finds nothing.
    bool checked = false;
    other->addEventListener(TouchEvent::TOUCH, this, [&](Event& e) {
        checked = true;
        EXPECT_EQ(TouchEvent::from(e)->getTouch(button.get()), nullptr);
    });
    send(mouseButton(true, 310, 210));
    EXPECT_TRUE(checked);
}

TEST_F(DisplayTouch, HoverTapCountsAndTimestamps) {
    TouchLog onButton(*button), onOther(*other);
    send(mouseMotion(110, 110));
    send(mouseMotion(310, 210));
    // The button saw the hover arrive, then an event in which it no longer has it.
    EXPECT_EQ(onButton.phases(), std::vector<std::string>{"hover"});
    EXPECT_EQ(onOther.phases(), std::vector<std::string>{"hover"});

    std::uint64_t stamp = 0;
    other->addEventListener(TouchEvent::TOUCH, this, [&](Event& e) {
        if (auto* t = TouchEvent::from(e)->getTouch(other.get(), TouchPhase::BEGAN)) stamp = t->timestamp();
    });
    runtime.advance(1000);
    send(mouseButton(true, 310, 210));
    send(mouseButton(false, 310, 210));
    EXPECT_EQ(stamp, 1000u);
    runtime.advance(200);
    send(mouseButton(true, 312, 212));  // quick and close: a double tap
    send(mouseButton(false, 312, 212));
    runtime.advance(500);
    send(mouseButton(true, 312, 212));  // too late: a single tap again
    std::vector<int> taps;
    for (auto& s : onOther.seen) {
        if (s.phase == "began") taps.push_back(s.tapCount);
    }
    EXPECT_EQ(taps, (std::vector<int>{1, 2, 1}));
}

TEST_F(DisplayTouch, WindowCoordinatesMapToTheStage) {
    // The window doubled in size; the stage keeps its logical 400×300 and is scaled to fit.
    std::vector<int> widths;
    stage->addEventListener(DisplayEvent::RESIZE, this,
                            [&](Event& e) { widths.push_back(e.dataAs<ResizeData>()->width); });
    stage->windowResized(800, 600);
    EXPECT_EQ(widths, std::vector<int>{800});
    EXPECT_EQ(stage->stageWidth(), 400);
    TouchLog onButton(*button);
    send(mouseButton(true, 240, 260));  // stage (120, 130)
    ASSERT_EQ(onButton.seen.size(), 1u);
    EXPECT_DOUBLE_EQ(onButton.seen[0].local.x, 20);
    EXPECT_DOUBLE_EQ(onButton.seen[0].local.y, 30);
    send(mouseButton(false, 240, 260));

    // A wider window adds bars left and right: 1000×600 shows the stage at 800×600 from x = 100.
    stage->windowResized(1000, 600);
    Point p = stage->windowToStage(100, 0);
    EXPECT_DOUBLE_EQ(p.x, 0);
    EXPECT_DOUBLE_EQ(p.y, 0);
    // With no scaling the stage takes the window's size.
    stage->setScaleMode(StageScaleMode::NoScale);
    EXPECT_EQ(stage->stageWidth(), 1000);
    p = stage->windowToStage(240, 260);
    EXPECT_DOUBLE_EQ(p.x, 240);
}

TEST_F(DisplayTouch, FingersAreSeparateTouchesAndOthersReadStationary) {
    TouchLog onButton(*button);
    std::vector<std::string> otherPhaseSeenByButton;
    button->addEventListener(TouchEvent::TOUCH, this, [&](Event& e) {
        for (const Touch& t : TouchEvent::from(e)->touches()) {
            if (t.target().get() == other.get()) otherPhaseSeenByButton.push_back(t.phase());
        }
    });
    send(finger(SDL_FINGERDOWN, 77, 310.f / 400, 210.f / 300));  // on other
    send(finger(SDL_FINGERDOWN, 99, 110.f / 400, 110.f / 300));  // on button
    send(finger(SDL_FINGERMOTION, 99, 120.f / 400, 110.f / 300));
    send(finger(SDL_FINGERUP, 99, 120.f / 400, 110.f / 300));
    EXPECT_EQ(onButton.phases(), (std::vector<std::string>{"began", "moved", "ended"}));
    EXPECT_EQ(otherPhaseSeenByButton, (std::vector<std::string>{"stationary", "stationary", "stationary"}));
    EXPECT_EQ(stage->touchProcessor().numActiveTouches(), 1);
    // Mouse events SDL makes up from fingers are ignored.
    SDL_Event synthetic = mouseButton(true, 110, 110);
    synthetic.button.which = SDL_TOUCH_MOUSEID;
    send(synthetic);
    EXPECT_EQ(onButton.seen.size(), 3u);
}

TEST_F(DisplayTouch, ATargetRemovedDuringItsTouchIsSafe) {
    // The button removes itself (and its panel) on "began"; the touch keeps going to it while it
    // lives and is dropped quietly once it is gone.
    int events = 0;
    std::weak_ptr<Quad> weakButton = button;
    button->addEventListener(TouchEvent::TOUCH, this, [&](Event& e) {
        ++events;
        if (TouchEvent::from(e)->getTouch(button.get(), TouchPhase::BEGAN)) {
            panel->removeFromParent(true);
            panel.reset();
            button.reset();  // the event's chain keeps it alive until delivery ends
        }
    });
    send(mouseButton(true, 110, 110));
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(weakButton.expired());
    send(mouseMotion(120, 120));
    send(mouseButton(false, 120, 120));
    EXPECT_EQ(stage->touchProcessor().numActiveTouches(), 0);
}

TEST_F(DisplayTouch, DisconnectedStageIgnoresInput) {
    TouchLog onButton(*button);
    stage->disconnectInput();
    send(mouseButton(true, 110, 110));
    EXPECT_TRUE(onButton.seen.empty());
    // Simulated touches still work without any SDL input.
    stage->touchProcessor().processTouch(5, TouchPhase::BEGAN, 110, 110);
    EXPECT_EQ(onButton.phases(), std::vector<std::string>{"began"});
}

// A list recycles the tile under the finger: the rest of the touch still reaches the list.
TEST_F(DisplayTouch, TouchKeepsReachingFormerParentsOfARemovedTarget) {
    TouchLog onPanel(*panel);
    TouchLog onStage(*stage);
    int moves = 0;
    panel->addEventListener(TouchEvent::TOUCH, &moves, [&](Event& e) {
        const Touch* t = TouchEvent::from(e)->getTouch(panel.get(), TouchPhase::MOVED);
        if (t != nullptr && ++moves == 1) button->removeFromParent();
    });
    send(mouseButton(true, 110, 110));
    send(mouseMotion(130, 110));
    send(mouseMotion(150, 110));
    send(mouseButton(false, 150, 110));
    EXPECT_EQ(onPanel.phases(), (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    EXPECT_EQ(onStage.phases(), (std::vector<std::string>{"began", "moved", "moved", "ended"}));
    EXPECT_EQ(onPanel.seen.back().target, button.get());
    // A touch that begins afterwards belongs to what is under it now.
    send(mouseButton(true, 110, 110));
    EXPECT_EQ(onPanel.phases().size(), 4u);
    send(mouseButton(false, 110, 110));
    panel->removeAllListeners(&moves);
}
