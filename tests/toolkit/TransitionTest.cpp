/*
 * Drives panel transitions through a fixture runtime and checks when they call back and where they
 * leave the display objects. The fixture puts a 200 by 100 background and a 40 by 20 button on the
 * stage and hands them to a transition as a map. A test creates a transition, starts it with a
 * callback that logs the clock, then advances the runtime so the tweens move. Creating and
 * starting are separate steps, because creation may already hide and move the objects. Later tests
 * end a transition early, from outside or from its own callback.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "PanelTestSupport.hpp"
#include "app/core/Trace.hpp"
#include "platform/display/Quad.hpp"
#include "toolkit/transitions/KivPanelDefaultTransition.hpp"
#include "toolkit/transitions/KivPanelDefaultTransitionOut.hpp"
#include "toolkit/transitions/OpenMaskTransition.hpp"
#include "toolkit/transitions/StorePanelTransition.hpp"
#include "toolkit/transitions/StorePanelTransitionOut.hpp"

using namespace quorvale;
using namespace quorvale::platform;
using quorvale::testing::TestPanel;
using quorvale::testing::ToolkitFixture;

namespace {

// Tolerance for measured completion times, since a callback runs on a loop step and not at the
// exact nominal moment. An expected 200 ms therefore accepts 183 to 217.
constexpr std::int64_t kFrameMs = 17;

struct ScreenTransitions : ToolkitFixture, ::testing::Test {
    std::shared_ptr<Sprite> back = std::make_shared<Sprite>();
    std::shared_ptr<Button> button = std::make_shared<Button>();
    // One clock reading per completion, so the size counts callbacks and the values time them. It
    // keeps growing until a test clears it.
    std::vector<std::uint64_t> finishedAt;

    ScreenTransitions() {
        back->addChild(std::make_shared<Quad>(200, 100));
        button->setDefaultSkin(std::make_shared<Quad>(40, 20));
        stage->addChild(back);
        stage->addChild(button);
    }
    // The map shares the fixture's pointers, so the transition moves the same objects that the
    // assertions read.
    PanelObjects parts(bool withButton) {
        PanelObjects objects{{KivPanel::BACKGROUND, back}};
        if (withButton) objects[KivPanel::CLOSE_BUTTON] = button;
        return objects;
    }
    PanelTransition::Callback done() {
        return [this] { finishedAt.push_back(clock->nowMs()); };
    }
    // Adding 0.5 before the cast rounds to the nearest millisecond; a product such as 599.999
    // would otherwise be cut to 599.
    void run(double seconds) { runtime.advance(static_cast<std::uint64_t>(seconds * 1000 + 0.5)); }
};

struct TimingCase {
    bool opening;
    bool withButton;
    double scale;
    std::int64_t expectedMs;
};

}  // namespace

TEST_F(ScreenTransitions, DefaultPairTimingsAndEndPositions) {
    // With a button the opening lasts 700 ms: a wait of 500 ms, then 200 ms more. The scale of 2
    // changes the button's margin but not the time.
    const std::vector<TimingCase> cases = {
        {true, false, 1, 200},  {true, true, 1, 700},  {true, true, 2, 700},
        {false, false, 1, 500}, {false, true, 1, 700},
    };
    for (const auto& c : cases) {
        // This is a global that outlives the test. The last row has scale 1, so a full pass leaves
        // it at 1.
        CommonConstants::ASSETS_SCALE_FACTOR = c.scale;
        finishedAt.clear();
        // The cases share these objects and each transition leaves them moved or hidden, so a
        // known state is set before the next one is created.
        back->setPosition(0, 100);
        back->setVisible(true);
        button->setVisible(true);
        std::shared_ptr<PanelTransition> t;
        if (c.opening) {
            t = PanelTransition::create<KivPanelDefaultTransition>(nullptr, parts(c.withButton));
            // Checked before start(): hiding and parking belong to creation, so the panel does not
            // flash in its final place.
            EXPECT_FALSE(back->visible());
            EXPECT_DOUBLE_EQ(back->y(), kStageHeight + 100) << "parked below the stage";
            if (c.withButton) {
                EXPECT_FALSE(button->visible());
            }
        } else {
            t = PanelTransition::create<KivPanelDefaultTransitionOut>(nullptr, parts(c.withButton));
        }
        // Earlier cases have already advanced the clock by 1.5 s each, so times are taken relative
        // to this reading.
        std::uint64_t start = clock->nowMs();
        t->start(done());
        // This runs well past the longest expected time of 700 ms, so a count of one also shows
        // that no second callback follows.
        run(1.5);
        ASSERT_EQ(finishedAt.size(), 1u) << c.opening << c.withButton;
        EXPECT_NEAR(static_cast<std::int64_t>(finishedAt[0] - start), c.expectedMs, kFrameMs)
            << c.opening << c.withButton;
        if (c.opening) {
            EXPECT_TRUE(back->visible());
            // Centred vertically: the background is 100 high, and half of the remaining stage
            // height lies above it.
            EXPECT_DOUBLE_EQ(back->y(), (kStageHeight - 100) * 0.5);
            if (c.withButton) {
                // The button rests in the bottom right corner, 5 units from both edges at scale 1
                // and 10 at scale 2.
                const double m = 5 * c.scale;
                EXPECT_TRUE(button->visible());
                EXPECT_DOUBLE_EQ(button->x(), kStageWidth - 40 - m);
                EXPECT_DOUBLE_EQ(button->y(), kStageHeight - 20 - m);
            }
        } else {
            // The closing ends where the opening parks the background, a full background height
            // below the stage edge.
            EXPECT_DOUBLE_EQ(back->y(), kStageHeight + 100);
            if (c.withButton) {
                EXPECT_FALSE(button->visible());
            }
        }
        EXPECT_FALSE(runtime.juggler().containsTweens(back));
        EXPECT_FALSE(runtime.juggler().containsTweens(button));
    }
}

TEST_F(ScreenTransitions, TheOpeningIsNotDoneEarly) {
    auto t = PanelTransition::create<KivPanelDefaultTransition>(nullptr, parts(true));
    t->start(done());
    // At 600 ms the wait of 500 ms is over, but 100 ms of the button's movement remain.
    run(0.6);
    EXPECT_TRUE(finishedAt.empty());
    EXPECT_TRUE(button->visible()) << "the button shows after the 0.5 s wait";
    // The button comes up from below, so a y larger than its resting place means it is still on
    // its way.
    EXPECT_GT(button->y(), kStageHeight - 20 - 5);
    run(0.2);
    EXPECT_EQ(finishedAt.size(), 1u);
}

TEST_F(ScreenTransitions, DestroyedWhileRunningItStopsAndNeverCompletes) {
    bool tracing = Trace::enabled();
    // Tracing is switched on so that an error during the run reaches the captured output searched
    // below. The previous setting is put back afterwards.
    Trace::setEnabled(true);
    ::testing::internal::CaptureStderr();
    auto opening = PanelTransition::create<KivPanelDefaultTransition>(nullptr, parts(true));
    opening->start(done());
    run(0.3);
    opening->destroy();
    EXPECT_FALSE(runtime.juggler().containsTweens(back));
    EXPECT_FALSE(runtime.juggler().containsTweens(button)) << "the 0.5 s wait ends too";
    double y = back->y();
    run(1);
    std::string err = ::testing::internal::GetCapturedStderr();
    Trace::setEnabled(tracing);
    EXPECT_TRUE(finishedAt.empty());
    EXPECT_DOUBLE_EQ(back->y(), y);
    EXPECT_EQ(err.find("Error"), std::string::npos) << err;

    auto closing = PanelTransition::create<KivPanelDefaultTransitionOut>(nullptr, parts(false));
    closing->start(done());
    run(0.1);
    closing->destroy();
    run(1);
    EXPECT_TRUE(finishedAt.empty());
}

TEST_F(ScreenTransitions, WithoutAMapEveryObjectTransitionCompletesAtOnce) {
    std::vector<std::shared_ptr<PanelTransition>> all = {
        PanelTransition::create<KivPanelDefaultTransition>(nullptr, std::nullopt),
        PanelTransition::create<KivPanelDefaultTransitionOut>(nullptr, std::nullopt),
        PanelTransition::create<StorePanelTransition>(nullptr, std::nullopt),
        PanelTransition::create<StorePanelTransitionOut>(nullptr, std::nullopt),
    };
    // No run() follows, so the four callbacks must come from inside start() itself.
    for (auto& t : all) t->start(done());
    EXPECT_EQ(finishedAt.size(), 4u);
    EXPECT_TRUE(back->visible()) << "nothing was prepared";
}

TEST_F(ScreenTransitions, TheClosingSurvivesACompletionThatDropsIt) {
    // What a screen does: its completion disposes the screen, which destroys and drops the transition.
    auto closing = PanelTransition::create<KivPanelDefaultTransitionOut>(nullptr, parts(true));
    int calls = 0;
    // The callback releases the test's only reference while the transition is still on the call
    // stack. The transition has to stay alive by other means until the callback returns.
    closing->start([&] {
        ++calls;
        closing->destroy();
        closing.reset();
    });
    run(1);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(closing, nullptr);
    EXPECT_FALSE(runtime.juggler().containsTweens(back));
}

namespace {

// Exposes the protected countdown so that a test can step it by hand, without waiting for tweens.
class Counting : public KivPanelDefaultTransition {
public:
    using KivPanelDefaultTransition::KivPanelDefaultTransition;
    void setCount(int n) { countTransitions_ = n; }
    void oneDone() { checkAndFinishTrasition(); }
};

}  // namespace

TEST_F(ScreenTransitions, CountedFinishHappensOnceAndTheCountStaysAtZero) {
    auto t = PanelTransition::create<Counting>(nullptr, parts(false));
    t->start(done());
    // Set after start(), so nothing that start() does to the count can replace the 2.
    t->setCount(2);
    t->oneDone();
    EXPECT_TRUE(finishedAt.empty());
    t->oneDone();
    EXPECT_EQ(finishedAt.size(), 1u);
    EXPECT_FALSE(t->objects().has_value()) << "the map is dropped at the finish";
    // A further call at zero must neither finish again nor take the count below zero.
    t->oneDone();
    EXPECT_EQ(finishedAt.size(), 1u);
    EXPECT_EQ(t->countTransitions(), 0);
    // The tweens begun by start() would have ended by now, so this shows that the counted finish
    // stopped them.
    run(1);
    EXPECT_EQ(finishedAt.size(), 1u) << "the stopped tweens call nothing";
}

TEST_F(ScreenTransitions, StoreOpeningMeetsTheBottomAndStoreClosingEndsWithTheMascot) {
    auto opening = PanelTransition::create<StorePanelTransition>(nullptr, parts(false));
    opening->start(done());
    run(0.25);
    ASSERT_EQ(finishedAt.size(), 1u);
    EXPECT_DOUBLE_EQ(back->y() + back->height(), kStageHeight);

    auto monk = stage->addChild(std::make_shared<Quad>(50, 60));
    monk->setY(120);
    PanelObjects objects = parts(true);
    objects[StorePanelTransitionOut::MONK] = monk;
    auto closing = PanelTransition::create<StorePanelTransitionOut>(nullptr, objects);
    EXPECT_FALSE(back->visible()) << "prepared like the opening";
    EXPECT_FALSE(button->visible());
    // Creating the closing hid the background, so the test puts it back where the opening left it:
    // visible, with its bottom edge on the stage bottom.
    back->setVisible(true);
    back->setY(kStageHeight - 100);
    std::uint64_t start = clock->nowMs();
    closing->start(done());
    run(1);
    // The first entry belongs to the opening, so the closing adds the second.
    ASSERT_EQ(finishedAt.size(), 2u);
    EXPECT_NEAR(static_cast<std::int64_t>(finishedAt[1] - start), 400, kFrameMs);
    EXPECT_DOUBLE_EQ(back->y(), kStageHeight + 100);
    // The figure is 60 high, so it leaves through the top and ends just out of sight.
    EXPECT_DOUBLE_EQ(monk->y(), -60);
}

TEST_F(ScreenTransitions, OpenMaskGrowsFromTheMiddleLineToTheWholeStage) {
    auto panel = std::make_shared<TestPanel>();
    auto mask = PanelTransition::create<OpenMaskTransition>(panel.get());
    EXPECT_EQ(mask->targetSize(), Rectangle(0, 0, kStageWidth, kStageHeight));
    std::uint64_t start = clock->nowMs();
    mask->start(done());
    ASSERT_TRUE(panel->clipRect().has_value());
    // The clip starts as a line one unit high across the full width at half the stage height.
    EXPECT_EQ(*panel->clipRect(), Rectangle(0, kStageHeight / 2, kStageWidth, 1));
    run(0.2);
    // Halfway through the 400 ms the clip has grown in both directions: it is taller and its top
    // edge has moved up.
    EXPECT_GT(panel->clipRect()->height, 1);
    EXPECT_LT(panel->clipRect()->y, kStageHeight / 2);
    run(0.5);
    ASSERT_EQ(finishedAt.size(), 1u);
    EXPECT_NEAR(static_cast<std::int64_t>(finishedAt[0] - start), 400, kFrameMs);
    ASSERT_TRUE(panel->clipRect().has_value()) << "the clip stays set";
    EXPECT_NEAR(panel->clipRect()->y, 0, 1e-9);
    EXPECT_NEAR(panel->clipRect()->height, kStageHeight, 1e-9);

    auto again = PanelTransition::create<OpenMaskTransition>(panel.get());
    again->start(done());
    run(0.1);
    again->destroy();
    run(1);
    // The second mask was destroyed 100 ms into its run, so the count still holds just the first
    // mask's completion.
    EXPECT_EQ(finishedAt.size(), 1u);
}
