// Fakes of the level run: an engine driven by the test and a sound manager that records.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

#include "app/api/ISoundManager.hpp"
#include "engine/core/LevelIssues.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/engine/IPlatformerEngine.hpp"
#include "play/game/VevadGame.hpp"
#include "support/NullServices.hpp"

namespace quorvale::testing {

using engine::EngineEvents;

// An engine that does nothing but record what it is asked and send what the test tells it to.
class ScriptedEngine final : public engine::IPlatformerEngine {
public:
    bool init(std::shared_ptr<platform::DisplayObjectContainer>, const pugi::xml_node& physics,
              engine::LevelUserData& userData, engine::LevelIssues* issues) override {
        record = &userData;
        livesAtInit = userData.lives;
        if (refuse) {
            if (issues) issues->add("refused for the test");
            return false;
        }
        physicsName = physics.name();
        if (readyInInit) dispatchEventWith(EngineEvents::READY);
        return true;
    }
    unsigned getGemsNumber() const override { return gems; }
    engine::WeaponData weapon() const override { return weaponInHand; }
    int numKillableMonsters() override { return 4; }
    int numCollectableScrolls() const override { return 2; }
    void runEngine() override { ++runs; }
    void render(double) override { ++renders; }
    void pause(bool state) override { pausedNow = state; }
    void stop() override { ++stops; }
    void showReceivePoints(double value, const engine::Vec2&) override { points.push_back(value); }
    void destroy() override { ++*destroys; }
    void applySword(const std::string& key, bool) override { swords.push_back(key); }
    void openGates() override { ++gatesOpened; }
    void removeMonk() override { ++monksRemoved; }
    void saveVevad() override { ++revives; }
    void timeIsOver() override { ++timeOuts; }

    bool refuse = false;
    bool readyInInit = true;
    unsigned gems = 2;
    engine::WeaponData weaponInHand;
    engine::LevelUserData* record = nullptr;
    int livesAtInit = 0;
    std::string physicsName;
    int* destroys = nullptr;
    int runs = 0, renders = 0, stops = 0, gatesOpened = 0, monksRemoved = 0, revives = 0, timeOuts = 0;
    bool pausedNow = false;
    std::vector<double> points;
    std::vector<std::string> swords;
};

// A channel of RecordingSounds: stopping it ends the sound it plays.
class RecordingChannel final : public testing::StoppedChannel {
public:
    explicit RecordingChannel(std::function<void()> onStop) : onStop_(std::move(onStop)) {}
    void stop() override {
        stopped = true;
        if (onStop_) onStop_();
    }

private:
    std::function<void()> onStop_;
};

// Records every play and stop. A sound plays on a channel of its own, unless it is named in `missing`:
// not loaded yet, it gives no channel and nothing sounds, as the sound manager answers while its file
// is on its way. `sounding` holds the sounds that play now.
class RecordingSounds final : public testing::NullSoundManager {
public:
    std::shared_ptr<ISoundClipChannel> playSound(const std::string& name, double, int, double, SoundCallback,
                                                 SoundCallback) override {
        played.push_back(name);
        if (missing.count(name) != 0) return nullptr;
        sounding.insert(name);
        auto channel = std::make_shared<RecordingChannel>([this, name] { sounding.erase(name); });
        channels.push_back(channel);
        return channel;
    }
    void stopSound(const std::string& name) override {
        stopped.push_back(name);
        sounding.erase(name);
    }
    void stopAllSounds(int) override { sounding.clear(); }
    void pauseAllSounds(int) override { ++pauses; }
    void resumeAllSounds(int) override { ++resumes; }
    int count(const std::string& name) const {
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }
    bool isSounding(const std::string& name) const { return sounding.count(name) != 0; }
    std::set<std::string> missing;
    std::set<std::string> sounding;
    std::vector<std::string> played;
    std::vector<std::string> stopped;
    std::vector<std::shared_ptr<RecordingChannel>> channels;
    int pauses = 0, resumes = 0;
};

// A maker of scripted engines that keeps the last one made.
struct ScriptedEngines {
    ScriptedEngine* last = nullptr;
    int made = 0;
    int destroyed = 0;
    bool readyInInit = true;
    LevelEngineMaker maker() {
        return [this](const engine::PlatfromerConstants&, std::shared_ptr<platform::Sprite>,
                      std::shared_ptr<platform::DisplayObject>) {
            auto scripted = std::make_unique<ScriptedEngine>();
            scripted->readyInInit = readyInInit;
            scripted->destroys = &destroyed;
            last = scripted.get();
            ++made;
            LevelEngine level;
            level.engine = std::move(scripted);
            return level;
        };
    }
    void send(const std::string& type, std::any data = {}) { last->dispatchEventWith(type, false, std::move(data)); }
};

}  // namespace quorvale::testing
