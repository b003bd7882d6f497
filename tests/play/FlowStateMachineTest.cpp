/*
 * Checks the table of game-flow transitions and the machine that walks it. A breadth-first search
 * over the table finds the shortest run of events to each step, and replaying that run on a new
 * machine brings it to the step a test asks for. On this rest the checks of refused events and of
 * what the machine says about the level; others read the table directly or play whole walks from
 * the start.
 */
#include "play/FlowStateMachine.hpp"

#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

namespace quorvale {
namespace {

// Relies on the step values running from 0 to kFlowStepCount - 1 without gaps, since each number
// is cast straight to a step.
std::vector<FlowStep> allSteps() {
    std::vector<FlowStep> steps;
    for (int i = 0; i < kFlowStepCount; ++i) steps.push_back(static_cast<FlowStep>(i));
    return steps;
}

// The shortest run of events from the start to each step, over the table.
std::map<FlowStep, std::vector<FlowEvent>> pathsFromStart() {
    // The start is entered with an empty run, which also marks it as visited.
    std::map<FlowStep, std::vector<FlowEvent>> paths{{FlowStep::Starting, {}}};
    std::queue<FlowStep> open;
    open.push(FlowStep::Starting);
    while (!open.empty()) {
        FlowStep from = open.front();
        open.pop();
        for (const FlowTransition& t : FlowStateMachine::transitions()) {
            // A step that already has a run is skipped. The queue hands out steps in order of
            // distance, so the first run found is a shortest one, and skipping also ends the
            // search when the table has loops.
            if (t.from != from || paths.count(t.to) != 0) continue;
            // Adding an entry to a std::map leaves references to the others valid, so making the
            // one for t.to cannot disturb the run being copied.
            paths[t.to] = paths[from];
            paths[t.to].push_back(t.event);
            open.push(t.to);
        }
    }
    return paths;
}

// Brings a new machine to the step by firing its shortest run. at() throws for a step the search
// did not reach, which fails the calling test. The checks are EXPECT and not ASSERT because a
// fatal assertion needs a function that returns void.
FlowStateMachine machineAt(FlowStep step) {
    FlowStateMachine machine;
    const std::vector<FlowEvent> path = pathsFromStart().at(step);
    for (FlowEvent event : path) EXPECT_TRUE(machine.fire(event));
    EXPECT_EQ(machine.step(), step);
    return machine;
}

TEST(FlowStateMachine, EveryStepIsReachedFromTheStartAndHasAWayOut) {
    auto paths = pathsFromStart();
    for (FlowStep step : allSteps()) {
        EXPECT_EQ(paths.count(step), 1u) << toString(step) << " cannot be reached";
        bool exit = false;
        // A transition that leads back to its own step does not count as a way out.
        for (const FlowTransition& t : FlowStateMachine::transitions()) exit = exit || (t.from == step && t.to != step);
        EXPECT_TRUE(exit) << toString(step) << " has no way out";
    }
}

TEST(FlowStateMachine, OneEventInOneStepLeadsToOneStepOnly) {
    // The key leaves out the target, so a second entry for the same step and event fails even if
    // both lead to the same place.
    std::set<std::pair<FlowStep, FlowEvent>> seen;
    for (const FlowTransition& t : FlowStateMachine::transitions()) {
        EXPECT_TRUE(seen.insert({t.from, t.event}).second)
            << toString(t.event) << " in " << toString(t.from) << " is listed twice";
    }
}

TEST(FlowStateMachine, EveryStepAndEventHasItsOwnName) {
    std::set<std::string> names;
    for (int i = 0; i < kFlowStepCount; ++i) names.insert(toString(static_cast<FlowStep>(i)));
    for (int i = 0; i < kFlowEventCount; ++i) names.insert(toString(static_cast<FlowEvent>(i)));
    // Steps and events share one set, so a name used by a step and also by an event makes it too
    // small, as does a name used twice among the steps.
    EXPECT_EQ(names.size(), static_cast<std::size_t>(kFlowStepCount + kFlowEventCount));
    // Needed beside the size check: a single value named "?" would still be unique and pass it.
    EXPECT_EQ(names.count("?"), 0u);
}

TEST(FlowStateMachine, AnEventTheStepHasNoExitForIsRefusedAndLogged) {
    struct Case {
        FlowStep step;
        FlowEvent event;
    };
    const Case cases[] = {
        {FlowStep::Starting, FlowEvent::LevelWon},
        {FlowStep::Playing, FlowEvent::PlayPressed},       // a second Play while the level runs
        {FlowStep::LevelLoading, FlowEvent::PlayPressed},  // Play twice while the level is prepared
        {FlowStep::Playing, FlowEvent::LevelShown},        // the rage screen's close after the level showed
        {FlowStep::Purchasing, FlowEvent::PurchaseStarted},
        {FlowStep::PauseMenu, FlowEvent::PauseAsked},
        {FlowStep::InLevelStore, FlowEvent::PauseAsked},
        {FlowStep::RageScreen, FlowEvent::ViewReady},
    };
    for (const Case& c : cases) {
        // The machine is brought to its step before the capture begins, so the log holds only what
        // the refused event writes.
        FlowStateMachine machine = machineAt(c.step);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(machine.fire(c.event));
        std::string log = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(machine.step(), c.step) << toString(c.event);
        // The log line has to contain both names in the form "LevelWon in Starting", built here
        // from toString and not spelled out.
        EXPECT_NE(log.find(std::string(toString(c.event)) + " in " + toString(c.step)), std::string::npos) << log;
    }
}

TEST(FlowStateMachine, WalksOfThePlayer) {
    using E = FlowEvent;
    struct Walk {
        const char* name;
        std::vector<FlowEvent> events;
        FlowStep end;
    };
    // The common opening of the walks that go on from a running level.
    const std::vector<FlowEvent> toLevel = {E::LaterRun,   E::LevelChosen, E::PlayPressed,
                                            E::LevelReady, E::ViewReady,   E::LevelShown};
    // Works on a copy, so the opening stays the same for the next walk: then({E::LevelWon,
    // E::RageAsked}) gives eight events, the six of the opening and these two.
    auto then = [&toLevel](std::vector<FlowEvent> more) {
        std::vector<FlowEvent> events = toLevel;
        events.insert(events.end(), more.begin(), more.end());
        return events;
    };
    const Walk walks[] = {
        {"first run into the story and on", {E::FirstRun, E::CreditsAsked, E::CreditsClosed}, FlowStep::LevelSelect},
        {"a completed level leads to the next rage screen", then({E::LevelWon, E::RageAsked}), FlowStep::RageScreen},
        {"the last level leads to the ending", then({E::LevelWon, E::EndingAsked}), FlowStep::CutScenes},
        {"a revive goes on playing", then({E::LevelLost, E::Revived}), FlowStep::Playing},
        {"help comes back to the level", then({E::PauseAsked, E::HelpAsked, E::HelpClosed}), FlowStep::Playing},
        {"a confirmed quit leaves the level", then({E::PauseAsked, E::QuitAsked, E::QuitConfirmed}),
         FlowStep::RageScreen},
        {"a failed purchase stays in the store", then({E::StoreOpened, E::PurchaseStarted, E::PurchaseFailed}),
         FlowStep::InLevelStore},
        {"an unplayable level goes back to the level select",
         {E::LaterRun, E::LevelChosen, E::PlayPressed, E::LevelUnplayable},
         FlowStep::LevelSelect},
        {"a view ready in the background waits for the activation",
         {E::LaterRun, E::LevelChosen, E::PlayPressed, E::LevelReady, E::ViewReadyInBackground, E::Activated,
          E::LevelShown},
         FlowStep::Playing},
    };
    for (const Walk& walk : walks) {
        FlowStateMachine machine;
        // Each event is checked, not just the end: a refused event leaves the step as it was, so a
        // walk could still finish in the right place.
        for (FlowEvent event : walk.events) EXPECT_TRUE(machine.fire(event)) << walk.name << ": " << toString(event);
        EXPECT_EQ(machine.step(), walk.end) << walk.name;
    }
}

TEST(FlowStateMachine, TheLevelStartsUnderTheRageScreenAndEndsUnderAResult) {
    // The two sets hold the steps where each question is answered with yes. The loop covers all
    // steps, so an answer of yes anywhere else fails too.
    const std::set<FlowStep> starting = {FlowStep::WaitingForView, FlowStep::ViewHeld, FlowStep::RageClosing};
    const std::set<FlowStep> results = {FlowStep::LevelFailed, FlowStep::LevelComplete};
    for (FlowStep step : allSteps()) {
        FlowStateMachine machine = machineAt(step);
        EXPECT_EQ(machine.levelStarting(), starting.count(step) == 1) << toString(step);
        EXPECT_EQ(machine.resultOnTop(), results.count(step) == 1) << toString(step);
    }
}

}  // namespace
}  // namespace quorvale
