// One level's engine on the null view, scripted gestures and a clock that moves 16 ms a tick.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "EngineTestSupport.hpp"
#include "engine/controls/ScriptedGestureSource.hpp"
#include "engine/core/LevelIssues.hpp"
#include "engine/engine/PlatformerEngine.hpp"
#include "engine/headless/NullWorldView.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/vevad/VevadEvent.hpp"
#include "engine/world/WorldModel.hpp"

namespace engine_test {

// A sound channel that remembers being stopped.
class FakeChannel final : public quorvale::testing::StoppedChannel {
public:
    explicit FakeChannel(std::string name) : name(std::move(name)) {}
    std::string name;
};

// Hands out a channel for every sound played and keeps them.
class ChannelSound final : public quorvale::testing::NullSoundManager {
public:
    // The same channel goes to the caller and stays in channels, so a test can still read whether
    // it was stopped after the engine has let go of it. Both lists grow together: played[i] is the
    // name of channels[i].
    std::shared_ptr<quorvale::ISoundClipChannel> playSound(const std::string& name, double = 1, int = -2, double = 0,
                                                           quorvale::SoundCallback = {},
                                                           quorvale::SoundCallback = {}) override {
        played.push_back(name);
        channels.push_back(std::make_shared<FakeChannel>(name));
        return channels.back();
    }
    std::vector<std::string> played;
    std::vector<std::shared_ptr<FakeChannel>> channels;
};

struct EngineHarness {
    // The context holds a pointer to sound and the listeners capture this, so a harness must stay
    // where it was built. The engine is declared after the seams, the sound, the gestures and the
    // documents, and so is destroyed before them.
    Seams seams;
    ChannelSound sound;
    ScriptedGestureSource gestures;
    std::unique_ptr<pugi::xml_document> config;
    std::unique_ptr<pugi::xml_document> level;
    LevelUserData userData;
    NullWorldView::Timing timing;
    // Set by the view factory while start() runs. Ownership goes to the engine's side, so the
    // pointer is of use only as long as the level's view lives.
    NullWorldView* view = nullptr;
    std::unique_ptr<PlatformerEngine> engine;
    // Every engine event and every ninja event, in order.
    std::vector<std::string> events;
    // Copies of the engine's events with their data. Fetch a pointer from last() afresh after
    // further events, since a growing vector moves its elements.
    std::vector<quorvale::platform::Event> engineEvents;
    LevelIssues issues;

    // Scale factors of 1 let tests use level coordinates directly as stage points. start() copies
    // the context, so a test has to change it, or userData, before that call.
    EngineHarness() {
        seams.context.sound = &sound;
        seams.context.constants.ASSETS_SCALE_FACTOR = 1;
        seams.context.constants.SCREEN_SCALE_FACTOR = 1;
        userData.time = 60;
    }

    // Returns what init() returns, with the reasons for a refusal in issues. The documents are
    // kept as members because pugixml nodes are only handles into them.
    bool start(const std::string& physicsXml, const std::string& gameConfig = kGameConfig) {
        config = parseXml(gameConfig);
        level = parseXml(physicsXml);
        EngineSetup setup;
        setup.context = seams.context;
        setup.gameConfig = *config;
        setup.gestures = &gestures;
        // Runs once the model exists. The ninja's listeners go on here, before the view is handed
        // over, so that events from the rest of the start-up are caught too.
        setup.viewFactory = [this](WorldModel& model, std::shared_ptr<quorvale::platform::DisplayObjectContainer>) {
            auto made = std::make_unique<NullWorldView>(model, seams.clock, timing);
            view = made.get();
            listenToNinja(*model.vevad());
            return made;
        };
        engine = std::make_unique<PlatformerEngine>(std::move(setup));
        // Listening must begin before init(), since READY can be sent inside it. Only the types
        // listed here are recorded; a test interested in another one, such as UPDATE_TIMED_WEAPON,
        // adds its own listener.
        for (const std::string* type :
             {&EngineEvents::READY, &EngineEvents::GEM_COLLECTED, &EngineEvents::SCROLL_COLLECTED,
              &EngineEvents::HOURGLASS_COLLECTED, &EngineEvents::MONSTER_KILLED, &EngineEvents::WEAPON_CHANGE,
              &EngineEvents::SHOW_FUE_STEP, &EngineEvents::SHOW_MONK_STORE, &EngineEvents::STARTED_EXIT,
              &EngineEvents::REACHED_EXIT, &EngineEvents::VEVAD_DYING, &EngineEvents::VEVAD_DEAD}) {
            engine->addEventListener(*type, this, [this](quorvale::platform::Event& e) {
                events.push_back(e.type());
                engineEvents.push_back(e);
            });
        }
        return engine->init(nullptr, level->first_child(), userData, &issues);
    }

    // Ninja events go into events alone, so count() sees them but last() has no data for them.
    void listenToNinja(Vevad& vevad) {
        for (const std::string* type :
             {&VevadEvent::ANIM_MESSAGE_WEAPON, &VevadEvent::ANIM_MESSAGE_OPEN_GATE, &VevadEvent::ANIM_DIES,
              &VevadEvent::ANIM_HIT_VEVAD, &VevadEvent::ANIM_GO_TO_GATE})
            vevad.addEventListener(*type, this, [this](quorvale::platform::Event& e) { events.push_back(e.type()); });
    }

    // Ticks of 16 ms: render, then the clock.
    void tick(int count = 1, double coef = 1) {
        // The step comes before the clock, so a timer started in a step already receives that
        // tick's 16 ms. 63 ticks make 1.008 s.
        for (int i = 0; i < count; ++i) {
            engine->render(coef);
            seams.clock.advanceTime(0.016);
        }
    }
    // Ticks until the condition holds (at most limit); whether it did.
    bool tickUntil(const std::function<bool()>& condition, int limit = 2000) {
        // The condition is tested before each tick, so one that already holds costs no time, and
        // once more after the last. The default limit is 32 s of play.
        for (int i = 0; i < limit; ++i) {
            if (condition()) return true;
            tick();
        }
        return condition();
    }

    // Needs a level in play: the engine's model is null after a refused start and after destroy().
    WorldModel& model() { return *engine->model(); }
    Vevad& vevad() { return *engine->model()->vevad(); }
    int count(const std::string& type) const {
        return static_cast<int>(std::count(events.begin(), events.end(), type));
    }
    template <class T>
    const T* last(const std::string& type) const {
        // Searches from the newest event backwards; null when the type was never recorded.
        for (auto it = engineEvents.rbegin(); it != engineEvents.rend(); ++it)
            if (it->type() == type) return it->dataAs<T>();
        return nullptr;
    }
};

// A floor along the bottom of a 1000 x 600 level (scale 1), the ninja standing on it at the left, the
// gate at the right, and a fall area below.
inline std::string groundLevel(const std::string& children, bool fallArea = true) {
    // Nine platforms, from x = 0 to x = 960. The children come after the floor and before the
    // ninja and the gate.
    std::string floor;
    for (int x = 0; x < 1000; x += 120) floor += R"(<platform id="4" x=")" + std::to_string(x) + R"(" y="500"/>)";
    return physics(floor + children + R"(<vevad x="40" y="452"/><gate x="900" y="410"/>)" +
                   (fallArea ? R"(<fallDeathArea box="0,590,1000,10"/>)" : ""));
}

}  // namespace engine_test
