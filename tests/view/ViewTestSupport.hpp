// A level view on a hand-made level: made-up textures, particle configurations and crate movies held
// in memory, the animation clock advanced by the test, sounds recorded.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/assets/KivAssetManager.hpp"
#include "engine/LevelTestSupport.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Texture.hpp"
#include "toolkit/flump/LibraryImpl.hpp"
#include "toolkit/flump/Movie.hpp"
#include "view/ViewContext.hpp"
#include "view/WorldView.hpp"

namespace view_test {

using namespace quorvale;
using engine_test::BuiltModel;

// A burst that emits quickly, so a 0.2 s emission leaves particles.
inline const char* kBurst = R"(<particleEmitterConfig><maxParticles value="20"/><particleLifeSpan value="0.5"/>
  <speed value="30"/><angleVariance value="180"/></particleEmitterConfig>)";

// Movies answered by the test: at once (the library is decoded), later (answer()), or as missing.
class FakeFlump final : public IKivFlumpAnimationMaster {
public:
    enum class Mode { AtOnce, Later };
    Mode mode = Mode::Later;
    std::set<std::string> missing;  // movie names answered with none
    // False: a misbehaving service that answers cancelled requests all the same.
    bool honourCancels = true;

    FakeFlump();

    struct Request {
        std::string movie;
        const void* owner;
        FlumpMovieCallback callBack;
    };
    // Waiting requests: the ninja's bubbles ("messageInGame") apart from the others (the crates').
    std::vector<Request> pending;
    std::vector<Request> bubbles;
    int requests = 0;
    int bubbleRequests = 0;
    int cancels = 0;

    void loadAnimation(const std::string& library, const std::string& mcName, const void* owner,
                       FlumpMovieCallback callBack) override;
    // Answers every pending request, in order, then (unless told not to) the bubbles'.
    void answer(bool withBubbles = true);
    void removeCallBackByName(const std::string&, const std::string&, const void* owner) override { cancel(owner); }
    void removeCallBack(const std::string&, const void* owner) override { cancel(owner); }
    void disposeAnimator(const std::string&) override {}
    void destroy() override {}
    void deactivate() override {}
    void activate() override {}

    std::shared_ptr<flump::LibraryImpl> library;

private:
    std::shared_ptr<flump::Movie> make(const std::string& name);
    void answerAll(std::vector<Request>& list);
    void cancel(const void* owner);
};

// The textures and configurations the level view asks for, made up: every clip gets `frames` frames.
void addMadeUpAssets(KivAssetManager& assets, int frames = 4);

// The ninja's clips (each of `frames` frames unless named in `frameCounts`; 0 leaves a clip out), his
// weapons "club", "axe" and "laser", the lantern's pictures and the particle configurations of both.
// The trail of "sword_hit_axe" holds 7 particles at most, the others 20, so a test can tell them apart.
void addNinjaAssets(KivAssetManager& assets, int frames = 4, const std::map<std::string, int>& frameCounts = {});

// A built level and its view (not run yet).
struct ViewRig {
    BuiltModel level;
    KivAssetManager assets{1.0};
    FakeFlump flump;
    platform::Juggler& clock = level.seams.clock;
    engine_test::RecordingSound& sound = level.seams.sound;
    std::shared_ptr<platform::Sprite> container = std::make_shared<platform::Sprite>();
    view::ViewContext context;
    std::unique_ptr<view::WorldView> view;
    int readies = 0;

    explicit ViewRig(const std::string& physics, double assetScale = 2, bool withAssets = true);
    void make();
    void run(int levelIndex = 0);
    engine::WorldModel& model() { return level.model; }
    void advance(double seconds, double step = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += step) clock.advanceTime(step);
    }
    int played(const std::string& name) const {
        return static_cast<int>(std::count(sound.played.begin(), sound.played.end(), name));
    }
};

inline std::string physics(const std::string& children,
                           const std::string& attributes = R"(width="1000" height="600")") {
    return engine_test::physics(children + engine_test::kGateAndVevad, attributes);
}

}  // namespace view_test
