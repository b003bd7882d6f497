#pragma once

#include <optional>
#include <span>

namespace quorvale {

// Where the player is in the game, by the screen on top.
enum class FlowStep {
    Starting,   // loading; no screen yet
    CutScenes,  // the story, at its start or its end
    Credits,
    LevelSelect,
    RageScreen,      // the chosen level's rage screen, with or without Play
    LevelLoading,    // Play pressed: the floors prepare the level under the rage screen's preloader
    WaitingForView,  // the level controller builds its view, hidden under the rage screen
    ViewHeld,        // the view got ready while the application was in the background
    RageClosing,     // the view is ready and the rage screen runs its closing animation
    Playing,
    InLevelStore,
    Purchasing,  // a purchase of the in-level store is under way
    PauseMenu,
    Help,
    QuitConfirm,
    LevelFailed,
    LevelComplete,
};
inline constexpr int kFlowStepCount = static_cast<int>(FlowStep::LevelComplete) + 1;

// What happens to the screen on top, or to the level beneath it.
enum class FlowEvent {
    FirstRun,
    LaterRun,
    CreditsAsked,
    CutScenesClosed,
    CreditsClosed,
    StoryAsked,
    LevelChosen,
    NothingChosen,
    RageClosed,
    PlayPressed,
    LevelReady,
    LevelUnplayable,
    ViewReady,
    ViewReadyInBackground,
    Activated,
    LevelShown,
    StoreOpened,
    PurchaseStarted,
    PurchaseFailed,
    WeaponBought,
    StoreClosed,
    PauseAsked,
    Continue,
    HelpAsked,
    HelpClosed,
    QuitAsked,
    QuitCancelled,
    QuitConfirmed,
    LevelLost,
    LevelWon,
    Revived,
    RageAsked,
    RageWithoutPlayAsked,
    LevelSelectAsked,
    EndingAsked,
};
inline constexpr int kFlowEventCount = static_cast<int>(FlowEvent::EndingAsked) + 1;

const char* toString(FlowStep step);
const char* toString(FlowEvent event);

struct FlowTransition {
    FlowStep from;
    FlowEvent event;
    FlowStep to;
};

// The game flow's state: one table says which event leads from which step to which. Suspension is not
// a step: it can come in any of them (the pause counter holds it).
class FlowStateMachine {
public:
    static std::span<const FlowTransition> transitions();
    // The step that event leads to from a step; none when the step has no such exit.
    static std::optional<FlowStep> next(FlowStep from, FlowEvent event);

    FlowStep step() const { return step_; }
    // Moves on; an event the step has no exit for is refused (logged) and the step stays.
    bool fire(FlowEvent event);

    // The level is made but not yet shown: the rage screen is still over it.
    bool levelStarting() const;
    bool resultOnTop() const { return step_ == FlowStep::LevelFailed || step_ == FlowStep::LevelComplete; }

private:
    FlowStep step_ = FlowStep::Starting;
};

}  // namespace quorvale
