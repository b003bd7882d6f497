/*
 * Decides which screen may follow which by looking up the pair of current step and event in one
 * constant table. fire() asks next() for the target, moves step_ when there is one, and otherwise
 * logs a refusal and changes nothing. No screen is opened or closed here: the caller acts on
 * fire()'s result. The name lists beside the table serve the log text and must keep step with the
 * enums in the header.
 */
#include "play/FlowStateMachine.hpp"

#include <iterator>
#include <string>

#include "app/core/Trace.hpp"

namespace quorvale {

namespace {

using S = FlowStep;
using E = FlowEvent;

// Every step's exits. The actions are the game flow's (MainClip); this is where it is decided which
// screen may follow which.
constexpr FlowTransition kTransitions[] = {
    {S::Starting, E::FirstRun, S::CutScenes},
    {S::Starting, E::LaterRun, S::LevelSelect},

    {S::CutScenes, E::CreditsAsked, S::Credits},
    {S::CutScenes, E::CutScenesClosed, S::LevelSelect},
    {S::Credits, E::CreditsClosed, S::LevelSelect},

    {S::LevelSelect, E::StoryAsked, S::CutScenes},
    {S::LevelSelect, E::LevelChosen, S::RageScreen},
    {S::LevelSelect, E::NothingChosen, S::LevelSelect},

    {S::RageScreen, E::RageClosed, S::LevelSelect},
    {S::RageScreen, E::PlayPressed, S::LevelLoading},
    {S::LevelLoading, E::LevelReady, S::WaitingForView},
    {S::LevelLoading, E::LevelUnplayable, S::LevelSelect},
    {S::WaitingForView, E::LevelUnplayable, S::LevelSelect},
    {S::WaitingForView, E::ViewReady, S::RageClosing},
    {S::WaitingForView, E::ViewReadyInBackground, S::ViewHeld},
    {S::ViewHeld, E::Activated, S::RageClosing},
    {S::RageClosing, E::LevelShown, S::Playing},

    {S::Playing, E::StoreOpened, S::InLevelStore},
    {S::InLevelStore, E::PurchaseStarted, S::Purchasing},
    {S::Purchasing, E::PurchaseFailed, S::InLevelStore},
    {S::Purchasing, E::WeaponBought, S::Playing},
    {S::InLevelStore, E::StoreClosed, S::Playing},

    {S::Playing, E::PauseAsked, S::PauseMenu},
    {S::PauseMenu, E::Continue, S::Playing},
    {S::PauseMenu, E::HelpAsked, S::Help},
    {S::PauseMenu, E::QuitAsked, S::QuitConfirm},
    // Help and a cancelled quit go back to the level, which asks for the pause menu again.
    {S::Help, E::HelpClosed, S::Playing},
    {S::QuitConfirm, E::QuitCancelled, S::Playing},
    {S::QuitConfirm, E::QuitConfirmed, S::RageScreen},

    {S::Playing, E::LevelLost, S::LevelFailed},
    {S::Playing, E::LevelWon, S::LevelComplete},
    {S::LevelFailed, E::Revived, S::Playing},
    {S::LevelFailed, E::RageAsked, S::RageScreen},
    {S::LevelFailed, E::LevelSelectAsked, S::LevelSelect},
    // The level-failed screen always asks for a replay; a close that does not leads on as a completion.
    {S::LevelFailed, E::RageWithoutPlayAsked, S::RageScreen},
    {S::LevelFailed, E::EndingAsked, S::CutScenes},
    {S::LevelComplete, E::RageAsked, S::RageScreen},
    {S::LevelComplete, E::RageWithoutPlayAsked, S::RageScreen},
    {S::LevelComplete, E::LevelSelectAsked, S::LevelSelect},
    {S::LevelComplete, E::EndingAsked, S::CutScenes},
};

// In the order of FlowStep's enumerators, since nameOf() uses the value as the index: RageScreen
// has the value 4 and finds the fifth name.
constexpr const char* kStepNames[] = {
    "Starting",       "CutScenes", "Credits",     "LevelSelect", "RageScreen",    "LevelLoading",
    "WaitingForView", "ViewHeld",  "RageClosing", "Playing",     "InLevelStore",  "Purchasing",
    "PauseMenu",      "Help",      "QuitConfirm", "LevelFailed", "LevelComplete",
};
// Stops the build when a step is added without a name. It compares counts, so the order is still
// up to whoever edits the list.
static_assert(std::size(kStepNames) == kFlowStepCount);

// Same rule as for the steps: PlayPressed has the value 9 and must be the tenth name.
constexpr const char* kEventNames[] = {
    "FirstRun",
    "LaterRun",
    "CreditsAsked",
    "CutScenesClosed",
    "CreditsClosed",
    "StoryAsked",
    "LevelChosen",
    "NothingChosen",
    "RageClosed",
    "PlayPressed",
    "LevelReady",
    "LevelUnplayable",
    "ViewReady",
    "ViewReadyInBackground",
    "Activated",
    "LevelShown",
    "StoreOpened",
    "PurchaseStarted",
    "PurchaseFailed",
    "WeaponBought",
    "StoreClosed",
    "PauseAsked",
    "Continue",
    "HelpAsked",
    "HelpClosed",
    "QuitAsked",
    "QuitCancelled",
    "QuitConfirmed",
    "LevelLost",
    "LevelWon",
    "Revived",
    "RageAsked",
    "RageWithoutPlayAsked",
    "LevelSelectAsked",
    "EndingAsked",
};
// kFlowEventCount is derived from EndingAsked, so a new event goes before that one in the enum, or
// the count must be moved to the new last event.
static_assert(std::size(kEventNames) == kFlowEventCount);

template <typename T, std::size_t N>
const char* nameOf(const char* const (&names)[N], T value) {
    // A negative value becomes a huge index in this cast, so it too ends at "?" and does not read
    // outside the list.
    const auto index = static_cast<std::size_t>(value);
    return index < N ? names[index] : "?";
}

}  // namespace

const char* toString(FlowStep step) { return nameOf(kStepNames, step); }

const char* toString(FlowEvent event) { return nameOf(kEventNames, event); }

// The table has static storage, so the span stays valid for the whole run.
std::span<const FlowTransition> FlowStateMachine::transitions() { return kTransitions; }

std::optional<FlowStep> FlowStateMachine::next(FlowStep from, FlowEvent event) {
    // The first match wins, so a step should list an event once at most. PauseAsked in Playing
    // gives PauseMenu; in Help it finds no row and gives none.
    for (const FlowTransition& transition : kTransitions) {
        if (transition.from == from && transition.event == event) return transition.to;
    }
    return std::nullopt;
}

bool FlowStateMachine::fire(FlowEvent event) {
    std::optional<FlowStep> to = next(step_, event);
    if (!to) {
        Trace::warning(std::string("Game flow: ") + toString(event) + " in " + toString(step_) + " is refused");
        return false;
    }
    // A row that leads back to its own step, such as NothingChosen in LevelSelect, counts as
    // accepted and returns true although the step stays the same.
    step_ = *to;
    return true;
}

bool FlowStateMachine::levelStarting() const {
    // LevelLoading is left out: LevelReady, the event that says the level is made, leads from it
    // into the first of these three.
    return step_ == FlowStep::WaitingForView || step_ == FlowStep::ViewHeld || step_ == FlowStep::RageClosing;
}

}  // namespace quorvale
