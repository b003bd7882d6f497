/*
 * Builds the game on a manual clock and drives it by feeding SDL mouse events to the runtime and
 * advancing time in steps of 17 ms. A test boots first, then goes through the screens in the order
 * a player meets them; each step waits for its screen with a bounded number of frames and fails if
 * it does not come. Pixel checks read the frame kept by the last screenshot, so one must be taken
 * before them.
 */
#include "PlayThrough.hpp"

namespace quorvale::testing {

// Call shutDown before booting again, since the first line replaces the runtime that the earlier
// game, window and audio were built on. A failed assertion leaves only this method, not the
// calling test.
void PlayThrough::boot(PlayOptions play) {
    runtime = std::make_unique<platform::Runtime>(clock);
    stage = std::make_shared<platform::Stage>(windowWidth, windowHeight);
    std::string error;
    platform::WindowOptions options;
    options.width = windowWidth;
    options.height = windowHeight;
    window = platform::Window::create(stage, options, &error);
    ASSERT_NE(window, nullptr) << error;
    platform::testing::pinGraphicsDriver();
    window->attach(*runtime);
    audio = std::make_unique<platform::NullAudioBackend>(*runtime, 16);
    MainSetup setup = desktopSetup(*runtime, stage, audio.get(), std::move(play));
    if (adjustSetup) adjustSetup(setup);
    main = std::make_unique<Main>(std::move(setup));
    frames(bootFrames);
}

// Takes things down in the reverse of the order they were made, the game first because it uses the
// rest. The clock is kept, so a second boot goes on from the same time, and a repeated call does
// nothing.
void PlayThrough::shutDown() {
    main.reset();
    audio.reset();
    window.reset();
    runtime.reset();
}

void PlayThrough::TearDown() {
    if (frame) SDL_FreeSurface(frame);
    shutDown();
}

void PlayThrough::frames(int n) {
    for (int i = 0; i < n; ++i) runtime->advance(17);
}

bool PlayThrough::framesUntil(int limit, const std::function<bool()>& done) {
    // Without the hook frames advance undrawn; attaching the window again below brings drawing
    // back. The condition is tested once before the first frame, so a limit of 0 still checks it.
    runtime->setRenderHook({});
    bool reached = done();
    for (int i = 0; i < limit && !reached; ++i) {
        runtime->advance(17);
        reached = done();
    }
    window->attach(*runtime);
    return reached;
}

KivPanel* PlayThrough::topPanel() {
    auto panel = CommonManager::instance().panelManager()->getTopPanel();
    // The pointer does not own the panel: it may dangle once frames run and the panel closes.
    return dynamic_cast<KivPanel*>(panel.get());
}

std::string PlayThrough::topName() { return topPanel() ? topPanel()->panelName() : "(none)"; }

void PlayThrough::click(const platform::DisplayObject& object) {
    auto bounds = object.getBounds(stage.get());
    click(static_cast<int>(bounds.x + bounds.width / 2), static_cast<int>(bounds.y + bounds.height / 2));
}

void PlayThrough::click(int x, int y) {
    runtime->handleSdlEvent(mouseMotion(x, y));
    runtime->handleSdlEvent(mouseButton(true, x, y));
    frames(2);
    // The button is held for 2 frames and 60 more follow the release, so a click costs 62 frames,
    // about a second, in which the clicked screen may close.
    runtime->handleSdlEvent(mouseButton(false, x, y));
    frames(60);
}

void PlayThrough::passStory() {
    for (int i = 0; i < 300 && topName() == "PanelNames.cutscenes" && !storyIntroShown(); ++i) frames(1);
    EXPECT_TRUE(storyIntroShown()) << "the first run shows the intro, on " << topName();
    click(640, 360);
    for (int i = 0; i < 600 && topName() == "PanelNames.cutscenes"; ++i) frames(1);
    frames(60);  // the level select opens
}

bool PlayThrough::storyIntroShown() {
    auto* story = dynamic_cast<CutscenesPanel*>(topPanel());
    return story != nullptr && story->introMovie() != nullptr;
}

const LevelNode* PlayThrough::levelNode(const std::string& levelId) {
    auto* select = dynamic_cast<LevelSelectPanel*>(topPanel());
    if (select == nullptr) return nullptr;
    return select->levelNode(levelId).get();
}

void PlayThrough::openLevel(const std::string& levelId) {
    auto* node = levelNode(levelId);
    ASSERT_NE(node, nullptr) << levelId << " on " << topName();
    // Noted before the click, which may close the level select and take the node with it;
    // levelSelectRefused reads it afterwards.
    lastNodeLocked = !node->opened();
    click(*node);
    closeDailyReward();
}

void PlayThrough::closeDailyReward() {
    for (int i = 0; i < 120 && topName() != "PanelNames.dailyRewards"; ++i) frames(1);
    // No reward within 120 frames is a normal outcome, not a failure.
    if (topName() != "PanelNames.dailyRewards") return;
    for (int i = 0; i < 300 && !(topPanel()->closeButton() && topPanel()->closeButton()->visible()); ++i) frames(1);
    ASSERT_NE(topPanel()->closeButton(), nullptr);
    auto reward = CommonManager::instance().panelManager()->getTopPanel();  // held through the click
    frames(30);
    click(*topPanel()->closeButton());
    frames(60);
    EXPECT_NE(topName(), "PanelNames.dailyRewards");
}

void PlayThrough::pressPlay() {
    // Held: the level may be ready, and the screen closed, before the click's frames are over.
    auto rage = std::dynamic_pointer_cast<RagePanel>(CommonManager::instance().panelManager()->getTopPanel());
    ASSERT_NE(rage, nullptr) << topName();
    for (int i = 0; i < 600 && !rage->openingDone(); ++i) frames(1);
    ASSERT_TRUE(rage->openingDone());
    frames(30);  // the button's rise
    ASSERT_NE(rage->playButton(), nullptr);
    click(*rage->playButton());
    EXPECT_TRUE(rage->playPressed());
}

void PlayThrough::pressNext() {
    auto* complete = dynamic_cast<LevelCompletePanel*>(topPanel());
    ASSERT_NE(complete, nullptr) << topName();
    auto next = complete->closeButton();
    ASSERT_NE(next, nullptr);
    for (int i = 0; i < 400 && !next->visible(); ++i) frames(1);
    ASSERT_TRUE(next->visible()) << "the next button comes in";
    frames(20);  // its rise
    click(*next);
}

// The fixture owns the returned surface: the next screenshot or TearDown frees it, so callers must
// not.
SDL_Surface* PlayThrough::screenshot(const std::string& name) {
    window->renderFrame();
    std::string error;
    EXPECT_TRUE(window->saveScreenshot(shots + name + ".png", &error)) << error;
    if (frame) SDL_FreeSurface(frame);
    frame = window->capture();
    return frame;
}

double PlayThrough::brightShare(int x, int y, int w, int h) const {
    int bright = 0;
    for (int j = y; j < y + h; ++j) {
        for (int i = x; i < x + w; ++i) {
            std::uint32_t p = platform::testing::pixelAt(frame, i, j);
            // The sum must exceed 450: channels of 200, 150 and 101 count as light, three of 150
            // do not.
            if (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF) > 3 * 150) ++bright;
        }
    }
    return static_cast<double>(bright) / (w * h);
}

std::uint32_t PlayThrough::pixelIn(const platform::DisplayObject& object, double fx, double fy) const {
    auto bounds = object.getBounds(stage.get());
    return platform::testing::pixelAt(frame, static_cast<int>(bounds.x + bounds.width * fx),
                                      static_cast<int>(bounds.y + bounds.height * fy));
}

}  // namespace quorvale::testing
