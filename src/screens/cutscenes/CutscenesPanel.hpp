#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

namespace flump {
class Movie;
}
namespace platform {
class Image;
class Timer;
}  // namespace platform

class Button;
class CutscenesList;
class FUEFingerClip;
class GestureController;

// The story screen. Opened from the level select's button (playFromButton) it shows the opening
// story (startCutscenes) or the ending as a strip of pages that a finger lift advances one page at a
// time; on the last page a Play button ends the ending, or starts the intro animation after the
// opening. On the first run (playFromButton false) only the intro animation plays: an idle loop until
// a touch-down or 2 s, then the break-out, after which the screen closes. It closes with
// CutscenesCloseData{showCredits = playFromButton}.
//
// The intro closes even when its library has no movies: without the idle loop the touch-down or the
// 2 s still end the idle, a missing break-out closes at once, and a break-out that has not completed
// within BREAKOUT_LIMIT_MS closes the screen as well.
class CutscenesPanel : public KivPanel {
public:
    static inline const std::string PANEL_NAME = "PanelNames.cutscenes";
    static inline const std::string LIB_NAME = "flumpIntro";
    static inline const std::string INTRO_IDLE = "intro_idle";
    static inline const std::string INTRO_TAP = "intro_tap";
    static inline const std::string ATLAS = "cutscenes";
    static inline const std::string GRADIENT = "gradient_cutscenes";
    static inline const std::string MUSIC = "LevelSelectMusic";
    static inline const std::string PAGE_SOUND = "itemSelect";
    // Reported when Play ends the opening story.
    static inline const std::string STORY_COMPLETE_PAGE = "StoryComplete";
    static inline const std::vector<std::string> INTRO_SOUNDS = {"wonLevel", "breakOutOfCage", "bbbanzai"};
    static constexpr std::uint64_t TIME_HIDE = 2000;
    static constexpr std::uint64_t TIME_FUE_SHOW = 2000;
    static constexpr std::uint64_t BREAKOUT_LIMIT_MS = 8000;
    static inline const std::vector<std::string> SCREENS_START = {"start01", "start02", "start03", "start04",
                                                                  "start05", "start06", "start07", "start08"};
    static inline const std::vector<std::string> SCREENS_END = {"end01", "end02", "end03", "end04", "end05",
                                                                "end06", "end07", "end08", "end09"};

    // Where the screen is once built.
    enum class Phase { Waiting, Pages, LastPage, Idle, BreakOut, Done };

    CutscenesPanel(bool playFromButton, bool startCutscenes);
    ~CutscenesPanel() override;

    bool backButtonPressed() override;
    void dispose() override;

    Phase phase() const { return phase_; }
    int index() const { return index_; }
    const std::vector<std::string>& screens() const { return screens_; }
    const std::shared_ptr<CutscenesList>& strip() const { return cutscenesList_; }
    const std::shared_ptr<Button>& playButton() const { return play_; }
    const std::shared_ptr<FUEFingerClip>& hint() const { return fueFinger_; }
    const std::shared_ptr<flump::Movie>& introMovie() const { return introTap_ ? introTap_ : introIdle_; }
    // The two reference fits of the layout.
    static double hintFit();
    static double introFit();

protected:
    void pushdAssetsToLoadQueue() override;
    // Waits for the intro library's first answer, then builds.
    void construct() override;
    void constructCommon() override;
    void alignBeforeTransition() override;
    void initTransitions() override {}
    void onFinishClosed() override;

private:
    // Asks the intro library for a movie; the answer reaches that method while the screen lives (at
    // once, with none, when there is no animation service).
    void requestMovie(const std::string& name, void (CutscenesPanel::*answer)(std::shared_ptr<flump::Movie>));
    void onLibraryReady(std::shared_ptr<flump::Movie> movie);
    void onLift();
    void startHintTimer();
    void stopHintTimer();
    void showHint();
    void destroyHint();
    void destroyGesture();
    void showPlay();
    void placePlay();
    void onPlay();
    void removeStrip();
    void startIntro();
    void onIdleMovie(std::shared_ptr<flump::Movie> movie);
    void endIdle();
    void onTapMovie(std::shared_ptr<flump::Movie> movie);
    void endBreakOut();
    void dropMovie(std::shared_ptr<flump::Movie>& movie);
    void stopTimer(std::shared_ptr<platform::Timer>& timer);
    std::shared_ptr<platform::Timer> oneShot(std::uint64_t ms, void (CutscenesPanel::*method)());
    void placeIntroMovie(const std::shared_ptr<flump::Movie>& movie);
    void close();

    bool playFromButton_;
    bool startCutscenes_;
    std::vector<std::string> screens_;
    int index_ = 0;
    Phase phase_ = Phase::Waiting;
    std::shared_ptr<CutscenesList> cutscenesList_;
    std::shared_ptr<Button> play_;
    std::shared_ptr<platform::Image> gradient_;
    std::shared_ptr<platform::Image> gradientDown_;
    std::unique_ptr<GestureController> gesture_;
    std::shared_ptr<platform::Timer> timer_;
    std::shared_ptr<platform::Timer> timerFue_;
    std::shared_ptr<platform::Timer> breakOutLimit_;
    std::shared_ptr<FUEFingerClip> fueFinger_;
    std::shared_ptr<flump::Movie> introIdle_;
    std::shared_ptr<flump::Movie> introTap_;
    bool waitingForLibrary_ = false;
    bool playPressed_ = false;
};

}  // namespace quorvale
