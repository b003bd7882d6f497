/*
 * Follows a panel through its life on the pop-up stack: loading, building, opening, closing and
 * disposal. The panels made by make() write their hook calls into the fixture's log and the CLOSED
 * listener writes there too, so the order of both can be compared as one list. Nothing moves by
 * itself: seconds() advances transitions, turn() runs the work put off to the end of a loop turn,
 * and finishLoading() ends a load of the fixture's asset manager. Two tests install a real
 * KivAssetManager instead and must put the fixture's one back before theirs is destroyed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "PanelTestSupport.hpp"
#include "app/assets/KivAssetManager.hpp"
#include "app/core/Trace.hpp"
#include "platform/Files.hpp"
#include "platform/LoopQueue.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Quad.hpp"
#include "support/TemporaryFolder.hpp"
#include "toolkit/panels/KivPanelPreloader.hpp"
#include "toolkit/panels/PanelNames.hpp"

using namespace quorvale;
using namespace quorvale::platform;
using quorvale::platform::testing::pngBytes;
using quorvale::testing::PanelFixture;
using quorvale::testing::TestPanel;

namespace {

struct BaseScreen : PanelFixture, ::testing::Test {
    std::vector<std::string> log;
    int closed = 0;

    // Disposals still due run now, while the log exists.
    ~BaseScreen() override { turn(); }

    // With transitions off, opening and closing both finish inside the call that starts them; only
    // the disposal still waits for a loop turn. The panel keeps writing to the log through the
    // pointer it is given, so the log has to outlive it.
    std::shared_ptr<TestPanel> make(bool transitions = true) {
        auto panel = std::make_shared<TestPanel>(&log, transitions);
        // The listener holds a raw pointer because a shared one, stored in the panel's own
        // listener list, would make the panel own itself. Asking the stack during the event
        // records whether CLOSED comes before or after the removal.
        panel->addEventListener(KivPanelEvent::CLOSED, this, [this, raw = panel.get()](Event&) {
            ++closed;
            log.push_back(panels.isPopUp(raw) ? "closed event (on the stack)" : "closed event (off the stack)");
        });
        return panel;
    }
    // Seconds on the manual clock, in frames.
    void seconds(double s) { runtime.advance(static_cast<std::uint64_t>(s * 1000 + 0.5)); }
};

// Returns the entries from an index to the end. The index is clamped to the size, so one past the
// end gives an empty list; this also covers a subtraction such as opened - 2 that wraps round on a
// log of fewer than two entries, which then fails the comparison instead of reading out of range.
std::vector<std::string> after(const std::vector<std::string>& log, std::size_t from) {
    return {log.begin() + static_cast<long>(std::min(from, log.size())), log.end()};
}

}  // namespace

// With nothing to load, the whole way from onAddedToStage to constructed runs inside addPopUp. The
// opening then needs time on the clock, and so does the closing.
TEST_F(BaseScreen, HookOrderFromPushToDisposal) {
    auto panel = make();
    panels.addPopUp(panel);
    EXPECT_EQ(log, (std::vector<std::string>{"onAddedToStage", "showPreloader", "pushdAssetsToLoadQueue", "construct",
                                             "constructCommon", "alignBeforeTransition", "removePreloader",
                                             "initTransitions", "constructed"}));
    EXPECT_EQ(panel->state(), KivPanel::State::Opening);
    EXPECT_TRUE(panel->isConstructed()) << "constructed while it opens";
    EXPECT_EQ(panel->getChildAt(0), panel->backContainer()) << "the background container is the first child";

    seconds(0.8);
    // Marks where the opening's entries end. Counting back two shows the last hooks of the
    // opening; counting from the mark itself shows just what the close adds.
    std::size_t opened = log.size();
    EXPECT_EQ(after(log, opened - 2), (std::vector<std::string>{"initialized", "alignAfterTransition"}));
    EXPECT_EQ(panel->state(), KivPanel::State::Open);

    panel->simulatePressClose();
    EXPECT_EQ(after(log, opened), (std::vector<std::string>{"onCloseScreen", "closeScreen"}));
    EXPECT_EQ(sounds.played, (std::vector<std::string>{"btn_click"}));
    seconds(0.8);
    // The first two entries come with the press, the others once the closing transition has run.
    // CLOSED is sent before the removal and the disposal, so a listener still finds a live panel
    // that is on the stack.
    EXPECT_EQ(after(log, opened),
              (std::vector<std::string>{"onCloseScreen", "closeScreen", "onFinishClosed", "closed event (on the stack)",
                                        "dispose", "removePreloader"}));
    EXPECT_TRUE(panel->isDisposed());
    EXPECT_EQ(panel->closeButton(), nullptr);
    EXPECT_EQ(panel->openTransition(), nullptr);
    EXPECT_EQ(panel->numChildren(), 0);
}

TEST_F(BaseScreen, WithAssetsItLoadsBehindItsIndicatorAndBuildsOnCompletion) {
    // A folder listed here stays in loading until finishLoading() is called, which lets a test
    // hold the panel in that state as long as it needs.
    assets.knownFolders.insert("screens/rage");
    auto panel = make();
    panel->toLoad = {std::filesystem::path("screens/rage"), std::string("config/extra.xml")};
    panels.addPopUp(panel);
    EXPECT_EQ(log, (std::vector<std::string>{"onAddedToStage", "showPreloader", "pushdAssetsToLoadQueue"}));
    EXPECT_EQ(assets.queuedEver, (std::vector<std::string>{"screens/rage", "config/extra.xml"}));
    EXPECT_EQ(panel->state(), KivPanel::State::Loading);
    ASSERT_NE(panel->preloader(), nullptr);
    EXPECT_FALSE(panel->isConstructed());

    // A touch meant for the overlay lands on the indicator and closes nothing.
    tap(10, 10);
    EXPECT_EQ(closed, 0);
    // Time alone does not move the panel on: it is the completion of the load that starts the
    // building.
    seconds(1);
    EXPECT_EQ(panel->state(), KivPanel::State::Loading) << "waits for the manager";

    assets.finishLoading();
    // The push logged three entries, so index 3 is the first one caused by the completion.
    EXPECT_EQ(after(log, 3)[0], "onLoadingComplete");
    EXPECT_EQ(after(log, 3)[1], "construct");
    EXPECT_EQ(panel->preloader(), nullptr);
    EXPECT_EQ(panel->state(), KivPanel::State::Opening);
}

// Neither path is in knownFolders, so no finishLoading() is needed to end the load. It still ends
// on the next turn and not inside the push, which is why the indicator exists in between.
TEST_F(BaseScreen, AnEmptyOrMissingQueueOpensOnTheNextLoopTurn) {
    for (bool missingFolder : {true, false}) {
        auto panel = std::make_shared<TestPanel>();
        if (missingFolder)
            panel->toLoad = {std::filesystem::path("no/such/folder")};
        else
            panel->toLoad = {std::filesystem::path("empty-folder-nothing-to-queue")};
        panels.addPopUp(panel);
        EXPECT_EQ(panel->state(), KivPanel::State::Loading);
        EXPECT_NE(panel->preloader(), nullptr);
        turn();
        EXPECT_TRUE(panel->isConstructed()) << missingFolder;
        // A TestPanel made without arguments has no opening transition, so one turn takes it from
        // Loading to Open.
        EXPECT_EQ(panel->state(), KivPanel::State::Open);
        EXPECT_EQ(panel->preloader(), nullptr);
        // Clears the stack for the second round.
        panels.removePopUp(panel, true);
    }
}

TEST_F(BaseScreen, NoAssetsAndNoOpeningTransitionIsOpenBeforeThePushReturns) {
    auto panel = make(false);
    panels.addPopUp(panel);
    EXPECT_EQ(panel->state(), KivPanel::State::Open);
    EXPECT_TRUE(panel->isConstructed());
    auto built = std::find(log.begin(), log.end(), "initialized");
    auto constructed = std::find(log.begin(), log.end(), "constructed");
    // The reverse of the animated case, where constructed is logged during the push and
    // initialized follows when the opening ends. Code in the initialized hook therefore cannot
    // count on isConstructed.
    EXPECT_LT(built, constructed) << "without an opening, initialized runs before isConstructed turns true";
    tap(panel->closeButton()->x() + 5, panel->closeButton()->y() + 5);
    EXPECT_EQ(closed, 1) << "the close button is live at once";
}

namespace {

struct CloseCase {
    const char* name;
    // When the close is asked for: 0 while loading, 1 while opening, 2 once open.
    int when;
};

}  // namespace

// A close asked for too early is remembered and carried out as soon as the panel is open. Each
// round ends with one CLOSED event, one sound and a disposed panel, whenever and however often the
// close was asked for.
TEST_F(BaseScreen, CloseRulesDuringLoadingOpeningAndOpen) {
    assets.knownFolders.insert("screen");
    for (const CloseCase& c : std::vector<CloseCase>{{"loading", 0}, {"opening", 1}, {"open", 2}}) {
        // The counter and the sound list belong to the fixture and would carry over from the round
        // before.
        closed = 0;
        sounds.played.clear();
        auto panel = make();
        panel->toLoad = {std::filesystem::path("screen")};
        panels.addPopUp(panel);
        if (c.when == 0) {
            panel->simulatePressClose();
            panel->simulatePressClose();
            seconds(0.5);
            EXPECT_EQ(panel->state(), KivPanel::State::Loading) << c.name << ": nothing visible happens";
        }
        assets.finishLoading();
        if (c.when == 1) {
            seconds(0.3);
            panel->simulatePressClose();
            EXPECT_EQ(panel->state(), KivPanel::State::Opening) << c.name << ": waits for the opening";
        }
        // Long enough to finish the opening, too short to finish a close that follows it. In the
        // opening round 0.3 + 0.75 = 1.05 s have passed by now, and the closing is still running.
        seconds(0.75);
        if (c.when == 2) {
            EXPECT_EQ(panel->state(), KivPanel::State::Open) << c.name;
            panel->simulatePressClose();
        }
        EXPECT_EQ(panel->state(), KivPanel::State::Closing) << c.name << ": the close starts once open";
        // A second request, a button press and a direct close while closing change nothing.
        panel->simulatePressClose();
        panel->onCloseScreen(nullptr);
        panel->closeScreen();
        seconds(1);
        EXPECT_EQ(closed, 1) << c.name;
        // The loading round has by now made three presses and two direct calls, and they share a
        // single sound.
        EXPECT_EQ(sounds.played.size(), 1u) << c.name;
        EXPECT_TRUE(panel->isDisposed()) << c.name;
        EXPECT_FALSE(panels.isPopUp(panel.get())) << c.name;
    }
}

// Without transitions, finishLoading() builds the panel, opens it and runs the remembered close in
// one call, so CLOSED has been counted when it returns. The disposal is left for turn().
TEST_F(BaseScreen, ACloseAskedWhileLoadingWritesStartClose) {
    assets.knownFolders.insert("screen");
    auto panel = make(false);
    panel->toLoad = {std::filesystem::path("screen")};
    panels.addPopUp(panel);
    panel->simulatePressClose();
    // Tracing is a global switch: its old value is kept and put back so that other tests are not
    // affected.
    bool tracing = Trace::enabled();
    Trace::setEnabled(true);
    ::testing::internal::CaptureStderr();
    assets.finishLoading();
    std::string err = ::testing::internal::GetCapturedStderr();
    Trace::setEnabled(tracing);
    EXPECT_NE(err.find("start close"), std::string::npos) << err;
    EXPECT_EQ(closed, 1);
    turn();
    EXPECT_TRUE(panel->isDisposed());
}

TEST_F(BaseScreen, PressingTheCloseButtonTwiceClosesOnce) {
    auto panel = make();
    panels.addPopUp(panel);
    seconds(0.8);
    auto button = panel->closeButton();
    ASSERT_NE(button, nullptr);
    // The position is read once, before the first tap starts the close.
    double x = button->x() + 5, y = button->y() + 5;
    tap(x, y);
    // No time is run between the taps, so this one arrives while the panel is closing.
    tap(x, y);
    EXPECT_EQ(sounds.played.size(), 1u);
    seconds(1);
    EXPECT_EQ(closed, 1);
}

// The load is still open when the panel leaves the stack. Its later completion must not reach a
// disposed panel, so construct may not appear in the log.
TEST_F(BaseScreen, ScreenRemovedWhileLoadingNeverBuilds) {
    assets.knownFolders.insert("screen");
    auto panel = make();
    panel->toLoad = {std::filesystem::path("screen")};
    panels.addPopUp(panel);
    panels.removePopUp(panel, true);
    turn();
    EXPECT_TRUE(panel->isDisposed());
    assets.finishLoading();
    EXPECT_EQ(std::count(log.begin(), log.end(), "construct"), 0);
    EXPECT_FALSE(panel->isConstructed());
}

// With the game's asset manager: a screen removed while its picture is still decoding on the worker is
// gone when the picture comes back, and nothing calls it.
TEST_F(BaseScreen, AScreenGoneBeforeItsPictureComesBackIsNeverCalled) {
    quorvale::testing::TemporaryFolder app{"quorvale-panel-app"};
    platform::Files::setApplicationFolder(app.path());
    ASSERT_TRUE(platform::Files::writeAtomic(app.path() / "screen/picture.png", pngBytes(2048, 2048, 0xFF204060)));
    KivAssetManager real(1.0);
    // Panels find their asset manager through this global pointer. It points to a local object
    // from here on, so it has to be set back before the test returns.
    CommonManager::instance().setAssetManager(&real);
    auto panel = make();
    panel->toLoad = {std::filesystem::path("screen")};
    panels.addPopUp(panel);
    // The batch's first step: the picture goes to the worker. Until it is back, turns do not wait for the
    // worker, as on the real clock.
    platform::LoopQueue::forLoop().setWaitForWork(false);
    // Moves the clock by exactly one item pause, which makes the first item due, and then runs a
    // single step instead of a longer advance.
    clock->set(clock->nowMs() + KivAssetManager::kItemPauseMs);
    runtime.step();
    EXPECT_TRUE(real.isLoading());
    panels.removePopUp(panel, true);
    turn();
    // The test's own reference is the last one left. If the pending load or a listener still held
    // the panel, the weak pointer would not expire.
    std::weak_ptr<TestPanel> gone = panel;
    panel.reset();
    EXPECT_TRUE(gone.expired());
    // Waiting for the worker is switched on again, so the advance below takes the decoded picture
    // in however long the decoding lasts.
    platform::LoopQueue::forLoop().setWaitForWork(true);
    runtime.advance(100);
    EXPECT_TRUE(real.hasTexture("picture")) << "the manager still takes the picture in";
    EXPECT_EQ(std::count(log.begin(), log.end(), "construct"), 0);
    CommonManager::instance().setAssetManager(&assets);
    platform::Files::setApplicationFolder({});
}

// A screen coming back to an atlas whose picture was freed while it was gone waits behind its indicator
// until the picture is decoded again, then loads the rest and opens with the picture held.
TEST_F(BaseScreen, AReleasedAtlasPictureIsBackBeforeTheScreenBuilds) {
    quorvale::testing::TemporaryFolder app{"quorvale-panel-app"};
    platform::Files::setApplicationFolder(app.path());
    ASSERT_TRUE(platform::Files::writeAtomic(app.path() / "screen/a.png", pngBytes(4, 2, 0xFF204060)));
    // One region of 2 × 2 in a picture of 4 × 2. The region name a_1 gives access to the picture's
    // shared source, and the atlas itself goes by the name a.
    ASSERT_TRUE(platform::Files::writeAtomic(app.path() / "screen/a.xml",
                                             "<TextureAtlas imagePath=\"a.png\">"
                                             "<SubTexture name=\"a_1\" x=\"0\" y=\"0\" width=\"2\" height=\"2\"/>"
                                             "</TextureAtlas>"));
    KivAssetManager real(1.0);
    CommonManager::instance().setAssetManager(&real);
    real.enqueue("screen");
    bool loaded = false;
    // The flag stays set once a ratio of 1.0 has been reported, whatever is reported later.
    real.loadQueue([&loaded](double ratio) { loaded = loaded || ratio >= 1.0; });
    // At most 100 × 20 ms = 2 s on the clock, so a load that never completes fails the assertion
    // below instead of hanging.
    for (int i = 0; i < 100 && !loaded; ++i) runtime.advance(20);
    ASSERT_TRUE(loaded);
    // The source object survives the release of its picture, so the test can watch it go to
    // released and back.
    auto source = real.getTexture("a_1")->source();
    real.releaseAtlasPicture("a");
    ASSERT_TRUE(source->isReleased());

    auto panel = make(false);
    // The second name belongs to no loaded atlas. It must neither fail the load nor keep the panel
    // waiting.
    panel->toRestore = {"a", "no-such-atlas"};
    platform::LoopQueue::forLoop().setWaitForWork(false);
    panels.addPopUp(panel);
    EXPECT_EQ(panel->state(), KivPanel::State::Loading);
    ASSERT_NE(panel->preloader(), nullptr);
    // The decoding runs on a worker in real time while the panel runs on the manual clock, so each
    // round advances both by a millisecond. After 500 rounds the loop gives up and the checks
    // below fail.
    for (int i = 0; i < 500 && source->isReleased(); ++i) {
        EXPECT_FALSE(panel->isConstructed()) << "built before its picture was back";
        runtime.advance(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    platform::LoopQueue::forLoop().setWaitForWork(true);
    // The picture is back at this point, but the rest of the load and the building need some more
    // clock time.
    runtime.advance(20);
    EXPECT_FALSE(source->isReleased());
    EXPECT_TRUE(panel->isConstructed());
    EXPECT_EQ(panel->state(), KivPanel::State::Open);
    EXPECT_EQ(std::count(log.begin(), log.end(), "construct"), 1);
    panels.removePopUp(panel, true);
    turn();
    // The local manager is destroyed at the end of the test, so the global pointer must leave it
    // first.
    CommonManager::instance().setAssetManager(&assets);
    platform::Files::setApplicationFolder({});
}

TEST_F(BaseScreen, DisposedWhileOpeningNeverOpens) {
    auto panel = make();
    panels.addPopUp(panel);
    // Partway into the opening: the panel is constructed, but initialized has not run.
    seconds(0.3);
    bool tracing = Trace::enabled();
    Trace::setEnabled(true);
    ::testing::internal::CaptureStderr();
    // The output is captured over the removal and the following second, in which the opening would
    // have ended. A transition still working on the disposed panel would log initialized or report
    // an error there.
    panels.removePopUp(panel, true);
    seconds(1);
    std::string err = ::testing::internal::GetCapturedStderr();
    Trace::setEnabled(tracing);
    EXPECT_EQ(std::count(log.begin(), log.end(), "initialized"), 0);
    EXPECT_EQ(err.find("Error"), std::string::npos) << err;
    EXPECT_TRUE(panel->isDisposed());
}

TEST_F(BaseScreen, BackKeyIsNotConsumedByTheBase) {
    // Overrides nothing, so this tests the base's own answer to the back key, not the one
    // TestPanel can be told to give.
    struct Plain : KivPanel {};
    auto panel = std::make_shared<Plain>();
    panels.addPopUp(panel);
    EXPECT_FALSE(backKey());
}

TEST_F(BaseScreen, DefaultLayoutFitsTheBackgroundAndPutsTheButtonInTheCorner) {
    CommonConstants::ASSETS_SCALE_FACTOR = 2;
    auto panel = make(false);
    panels.addPopUp(panel);
    // 200 × 100 on 400 × 300: s = 2, the background 400 × 200 centred at y = 50.
    auto back = panel->backContainer()->getChildAt(0);
    // The smaller of 400 / 200 = 2 and 300 / 100 = 3 is used, so the background fits in both
    // directions. It fills the width, and (300 - 200) / 2 = 50 is left above it.
    EXPECT_DOUBLE_EQ(back->scaleX(), 2);
    EXPECT_DOUBLE_EQ(panel->backContainer()->x(), 0);
    EXPECT_DOUBLE_EQ(panel->backContainer()->y(), 50);
    // The 40 × 20 button scaled by 2, BORDER = 5 × 2.
    auto button = panel->closeButton();
    EXPECT_DOUBLE_EQ(button->scaleX(), 2);
    EXPECT_DOUBLE_EQ(button->x(), 400 - 80 - 10);
    EXPECT_DOUBLE_EQ(button->y(), 300 - 40 - 10);
}

TEST_F(BaseScreen, PreloaderDimsTheStageAndPlaysThePreloaderFrames) {
    assets.textures["preloader_0002"] = Texture::fromColor(40, 40);
    assets.textures["preloader_0001"] = Texture::fromColor(40, 40);
    assets.knownFolders.insert("screen");
    auto panel = make();
    panel->toLoad = {std::filesystem::path("screen")};
    panels.addPopUp(panel);
    auto preloader = panel->preloader();
    ASSERT_NE(preloader, nullptr);
    ASSERT_NE(preloader->back(), nullptr);
    EXPECT_DOUBLE_EQ(preloader->back()->width(), kStageWidth);
    EXPECT_DOUBLE_EQ(preloader->back()->height(), kStageHeight);
    EXPECT_DOUBLE_EQ(preloader->back()->alpha(), 0.1);
    auto clip = preloader->animation();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->numFrames(), 2);
    EXPECT_DOUBLE_EQ(clip->fps(), 30);
    EXPECT_FALSE(clip->touchable());
    EXPECT_DOUBLE_EQ(clip->scaleX(), kStageWidth / 400);
    // On a stage 400 wide the scale is 1, and (400 - 40) / 2 = 180 centres the frame.
    EXPECT_DOUBLE_EQ(clip->x(), (kStageWidth - 40) / 2);
    EXPECT_TRUE(runtime.juggler().contains(clip.get()));
    runtime.advance(50);
    // At 30 frames per second a frame lasts 33.3 ms, so 50 ms falls into the second frame, index
    // 1.
    EXPECT_EQ(clip->currentFrame(), 1) << "it plays on the animation clock";

    panel->showPreloader(0.7);
    EXPECT_EQ(panel->preloader(), preloader) << "an existing indicator keeps its alpha";
    EXPECT_DOUBLE_EQ(preloader->back()->alpha(), 0.1);

    assets.finishLoading();
    // The clip has to leave the juggler as well as the display, or it would go on being advanced
    // after the indicator is gone.
    EXPECT_FALSE(runtime.juggler().contains(clip.get()));
    EXPECT_EQ(clip->parent(), nullptr);
}

TEST_F(BaseScreen, PreloaderWithoutFramesShowsOnlyTheRectangle) {
    KivPanelPreloader preloaderOnly(0.3);
    auto p = std::make_shared<KivPanelPreloader>(0.3);
    stage->addChild(p);
    EXPECT_NE(p->back(), nullptr);
    EXPECT_DOUBLE_EQ(p->back()->alpha(), 0.3);
    // No preloader textures were registered, so there is nothing to build a clip from. Callers
    // have to expect null here.
    EXPECT_EQ(p->animation(), nullptr);
    p->destroy();
    EXPECT_EQ(p->numChildren(), 0);
}

// Without transitions the press runs the event and the removal in one call: the log shows the
// panel on the stack during the event, and afterwards it is off.
TEST_F(BaseScreen, ClosedReachesListenersWhileTheScreenIsStillOnTheStack) {
    auto panel = make(false);
    panels.addPopUp(panel);
    panel->simulatePressClose();
    EXPECT_EQ(log.back(), "closed event (on the stack)");
    EXPECT_FALSE(panels.isPopUp(panel.get()));
}

TEST_F(BaseScreen, AListenerPushingTheNextScreenFromClosedPutsItOnTop) {
    auto first = make(false);
    std::shared_ptr<TestPanel> next;
    // The address of next serves as the listener's owner, and the variable is captured by
    // reference so that the panel made inside the event can be examined afterwards.
    first->addEventListener(KivPanelEvent::CLOSED, &next, [&](Event&) {
        next = std::make_shared<TestPanel>();
        panels.addPopUp(next);
    });
    panels.addPopUp(first);
    first->simulatePressClose();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(panels.getTopPanel(), next);
    // The new panel was pushed while the old one was still below it. The removal that follows has
    // to take out the closing panel by identity and not whatever is on top.
    EXPECT_EQ(panels.popUps().size(), 1u);
}

// Pins the literal texts. PLAY_GAME and QUIT_GAME have the same one, so a listener cannot tell the
// two apart by the event's type.
TEST_F(BaseScreen, EventAndNameConstants) {
    EXPECT_EQ(KivPanelEvent::CLOSED, "kivpanelevent.closed");
    EXPECT_EQ(KivPanelEvent::QUIT_GAME, "kivpanelevent.quit_game");
    EXPECT_EQ(KivPanelEvent::PLAY_GAME, "kivpanelevent.quit_game") << "the rage screen's Play keeps the quit text";
    EXPECT_EQ(KivPanelEvent::CONTINUE_GAME, "kivpanelevent.continue_game");
    EXPECT_EQ(KivPanelEvent::OPTIONS_PANEL_PRESS_HELP, "kivpanelevent.options_panel_press_help");
    EXPECT_EQ(PanelNames::LEVEL_FAIL, "PanelNames.level_fail");
    EXPECT_EQ(KivPanel::CLOSE_BUTTON, "CLOSE_BUTTON_OBJECT");
    EXPECT_EQ(KivPanel::BACKGROUND, "BACK_OBJECT");
}
