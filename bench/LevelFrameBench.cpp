// A real level played in the booted game, and the level select it starts from: the whole game headless
// as `quorvale --headless` runs it (offscreen SDL, Mesa's CPU OpenGL, sound on the game's clock, the manual
// clock at 17 ms a frame, our baked content), driven with SDL mouse events on the window.
//
// The player's store is written before the boot as a player's would stand after finishing every level
// below the measured one with three stars, so the game opens on the level select with that level open.
// The level is floor5/level044, the longest shipped run; it is played with its recorded run (the game's
// replay of runs, as `--replay-run` gives it).
//
// BM_LevelFrames, once per iteration: the level picked on the level select, Play pressed on the rage
// screen, the preparation up to the first playing frame, every playing frame to the end of the run,
// the result screen and back to the level select. BM_LevelSelectFrames: 600 frames on the level select
// after it has settled.
//
// The loop does not wait for the pictures decoding on the worker, as on the real clock (on the manual
// clock it would by default), so a picture's decoding is timed where the game would feel it. Sounds
// keep time on the game's clock, and connectivity is probed at start only, as on a phone (see Game).
//
// Frame times are the wall time of one frame of the runtime (timers, input, the frame's work, drawing and
// presenting). Our heap allocations are counted as FrameAllocationsBench counts them (OurAllocations.hpp,
// the loop thread only), on the level's playing frames and the level select's frames; the stack walk of
// each counted allocation is inside those frame times. The preparation is timed without counting. The
// frame the level ends in stores the player's progress and sends the level's records: its allocations
// are "level end frame allocs", apart from the steady frames' "our allocs/frame".
// The renderer's own figures of those frames (quads sent, drawn without blending, left out as out of
// view, hidden under an opaque layer or copied from the picture kept of a still frame start, draw
// calls) are averages a frame. Memory is the resident set
// of the process (/proc/self/status); its peak is started afresh on the
// level select just before the level is picked, and read once the game is back on it.

#include <SDL.h>
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <string>
#include <vector>

#include "DesktopSetup.hpp"
#include "OurAllocations.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/core/CommonManager.hpp"
#include "app/main/Main.hpp"
#include "app/main/StartUpFolders.hpp"
#include "app/net/KivNetConnection.hpp"
#include "app/storage/LocalStorage.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "engine/headless/RunFile.hpp"
#include "platform/Files.hpp"
#include "platform/Heap.hpp"
#include "platform/LoopQueue.hpp"
#include "platform/Runtime.hpp"
#include "platform/Settings.hpp"
#include "platform/audio/AudioBackend.hpp"
#include "platform/audio/NullAudioBackend.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/Window.hpp"
#include "play/MainClip.hpp"
#include "play/game/VevadGame.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/inventory/FirstUserScript.hpp"
#include "progress/inventory/UserInventory.hpp"
#include "screens/levelselect/LevelNode.hpp"
#include "screens/levelselect/LevelSelectPanel.hpp"
#include "screens/rage/RagePanel.hpp"
#include "screens/results/LevelCompletePanel.hpp"
#include "toolkit/buttons/Button.hpp"

namespace {

using namespace quorvale;
namespace fs = std::filesystem;

const fs::path kContent = QUORVALE_BAKED_CONTENT;
const std::string kFloor = "floor5";
const std::string kLevel = "044";
constexpr int kLevelSelectFrames = 600;

// ---- figures ----

// A field of /proc/self/status ("VmRSS", "VmHWM") in MB; 0 when it cannot be read.
double statusMb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field + ":", 0) == 0) return std::strtod(line.c_str() + field.size() + 1, nullptr) / 1024.0;
    }
    return 0;
}
double residentMb() { return statusMb("VmRSS"); }
double peakResidentMb() { return statusMb("VmHWM"); }
// The peak resident set starts again from the current one.
void restartPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

// The frames of one stretch of play: their wall times, and our allocations while they ran.
struct Frames {
    explicit Frames(bool counted = false) : countAllocations(counted) {}

    bool countAllocations;
    std::vector<double> ms;
    std::vector<std::uint64_t> ours;  // of each frame
    // The last frame is the one the stretch ends in (the level's end: its result stored, its records
    // sent), not one of its steady frames: its allocations are reported on their own.
    bool endsInTransition = false;
    // What the renderer reported for the frames, summed.
    double quads = 0, opaque = 0, culled = 0, hidden = 0, pictured = 0, drawCalls = 0;

    double quantile(double q) const {
        if (ms.empty()) return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
        return sorted[std::clamp<std::size_t>(rank, 1, sorted.size()) - 1];
    }
    double median() const { return quantile(0.5); }
    double p99() const { return quantile(0.99); }
    double longest() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
    std::size_t steadyFrames() const { return ours.size() - (endsInTransition && !ours.empty() ? 1 : 0); }
    double oursPerFrame() const {
        const std::size_t steady = steadyFrames();
        const std::uint64_t sum =
            std::accumulate(ours.begin(), ours.begin() + static_cast<std::ptrdiff_t>(steady), 0ull);
        return steady == 0 ? 0 : static_cast<double>(sum) / static_cast<double>(steady);
    }
    std::uint64_t transitionOurs() const { return steadyFrames() < ours.size() ? ours.back() : 0; }
    double perFrame(double sum) const { return ms.empty() ? 0 : sum / static_cast<double>(ms.size()); }
};

void report(benchmark::State& state, const Frames& frames) {
    state.counters["median frame ms"] = frames.median();
    state.counters["p99 frame ms"] = frames.p99();
    state.counters["our allocs/frame"] = frames.oursPerFrame();
    state.counters["frames"] = static_cast<double>(frames.ms.size());
    state.counters["quads/frame"] = frames.perFrame(frames.quads);
    state.counters["culled quads/frame"] = frames.perFrame(frames.culled);
    state.counters["hidden quads/frame"] = frames.perFrame(frames.hidden);
    state.counters["pictured quads/frame"] = frames.perFrame(frames.pictured);
    state.counters["opaque quads/frame"] = frames.perFrame(frames.opaque);
    state.counters["draw calls/frame"] = frames.perFrame(frames.drawCalls);
}

// ---- the player's store ----

std::optional<engine::RunFile> shippedRun() {
    auto text = platform::Files::read(kContent / "assets/levels" / kFloor / ("level" + kLevel + ".run"));
    if (!text) return std::nullopt;
    std::string error;
    return engine::RunFile::parse(*text, error);
}

// The ids of the levels of the floors up to this one, in the floors' order, from the baked floor files.
std::vector<std::string> levelIdsThrough(const std::string& lastFloor) {
    std::vector<std::string> ids;
    for (int floor = 1;; ++floor) {
        const std::string name = "floor" + std::to_string(floor);
        auto bytes = platform::Files::read(kContent / "assets/config/floor" / (name + ".xml"));
        if (!bytes) break;
        pugi::xml_document doc;
        if (!doc.load_string(TEAEncryption::xmlText(*bytes).c_str())) break;
        for (auto level : doc.document_element().children("level")) ids.emplace_back(level.attribute("id").value());
        if (name == lastFloor) break;
    }
    return ids;
}

// Writes the store of a player who started with the first-run possessions and has since finished every
// level before the measured one with three stars, through the game's own inventory and local store.
bool writeProgress(std::string& error) {
    platform::Settings::reload();
    platform::Runtime runtime(std::make_shared<platform::ManualClock>());
    int finished = 0;
    testing::withLocalStore(runtime, [&](LocalStorage& storage) {
        pugi::xml_document firstRun;
        if (auto bytes = platform::Files::read(kContent / "assets/config" / MainClip::FIRST_RUN_INVENTORY_FILE))
            firstRun.load_string(TEAEncryption::xmlText(*bytes).c_str());
        UserInventory inventory;
        FirstUserScript::run(inventory, storage, firstRun.document_element());
        inventory.setSaver(&storage);
        for (const std::string& id : levelIdsThrough(kFloor)) {
            if (id == kLevel) break;
            inventory.addQuantity(CatalogItemKey::getLevelStarKeyFrom(id), 3);
            inventory.addQuantity(CatalogItemKey::getLevelScoreKeyFrom(id), 1000);
            ++finished;
        }
        inventory.addQuantity(CatalogItemKey::STARS, 3 * finished, true);
        storage.flush();
    });
    if (finished == 0) error = "the floors list no level before " + kLevel;
    return finished > 0;
}

// ---- the game ----

// The desktop game booted on a copy of the prepared storage folder, and the steps a player takes.
class Game {
public:
    explicit Game(const fs::path& store, PlayOptions play) {
        char pattern[] = "/tmp/quorvale-level-bench-XXXXXX";
        if (mkdtemp(pattern) == nullptr) throw std::runtime_error("no storage folder");
        storage_ = pattern;
        fs::copy(store, storage_, fs::copy_options::recursive);
        setenv("QUORVALE_STORAGE", pattern, 1);
        platform::Settings::reload();
        platform::configureHeap();  // as the game's main does
        runtime_ = std::make_unique<platform::Runtime>(clock_);
        // As on the real clock: frames go on while pictures decode on the worker, never waiting for them.
        platform::LoopQueue::forLoop().setWaitForWork(false);
        stage_->setColor(0x0b0820);
        std::string error;
        window_ = platform::Window::create(stage_, {}, &error);
        if (!window_) throw std::runtime_error("no window: " + error);
        window_->attach(*runtime_);
        // Sounds keep time on the game's clock: the frames here run several times faster than real
        // time, and a device's channels, ending on the wall clock, would overlap as they never can at 60
        // frames a second. The mixing itself is the audio thread's, outside the frame.
        audio_ = std::make_unique<platform::NullAudioBackend>(*runtime_);
        // Connectivity as on a phone, where the system tells of network changes: the desktop's stand-in,
        // a web request every 30 s, is left out (the game's start then finds the probe running).
        KivNetConnection::Options connectivity;
        connectivity.intervalMs = 0;
        KivNetConnection::instance().initialize(connectivity, *runtime_);
        main_ = std::make_unique<Main>(desktopSetup(*runtime_, stage_, audio_.get(), std::move(play)));
    }
    ~Game() {
        main_.reset();
        audio_.reset();
        window_.reset();
        runtime_.reset();
        std::error_code ec;
        fs::remove_all(storage_, ec);
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Frames run while a stretch is recorded are timed into it.
    void record(Frames* frames) { recording_ = frames; }

    void frame() {
        if (recording_ == nullptr) {
            runtime_->advance(17);
            return;
        }
        const std::uint64_t before = bench::counted().ours;
        if (tracing_) std::fprintf(stderr, "frame: %zu\n", recording_->ms.size());
        if (recording_->countAllocations) bench::startCounting();
        const auto start = std::chrono::steady_clock::now();
        runtime_->advance(17);
        const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
        bench::stopCounting();
        recording_->ms.push_back(took.count());
        recording_->ours.push_back(bench::counted().ours - before);
        const auto& drawn = window_->renderer().stats();
        recording_->quads += drawn.quads;
        recording_->culled += drawn.culled;
        recording_->hidden += drawn.hidden;
        recording_->pictured += drawn.pictured;
        recording_->opaque += drawn.opaqueQuads;
        recording_->drawCalls += drawn.drawCalls;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Frames until `done`, at most limit of them; whether it came.
    bool framesUntil(int limit, const std::function<bool()>& done) {
        for (int i = 0; i < limit && !done(); ++i) frame();
        return done();
    }

    std::shared_ptr<platform::DisplayObject> top() const {
        auto* panels = CommonManager::instance().panelManager();
        return panels != nullptr ? panels->getTopPanel() : nullptr;
    }
    std::string topName() const {
        auto* panel = dynamic_cast<KivPanel*>(top().get());
        return panel != nullptr ? panel->panelName() : "(none)";
    }
    VevadGame* level() const {
        auto* panels = CommonManager::instance().panelManager();
        auto root = panels != nullptr ? std::dynamic_pointer_cast<MainClip>(panels->root()) : nullptr;
        return root != nullptr ? root->game().get() : nullptr;
    }
    bool playing() const { return level() != nullptr && level()->state() == VevadGame::State::Playing; }

    // A click of the mouse on the middle of an object, as SDL delivers it to the window: the press, two
    // frames, the release.
    void press(const platform::DisplayObject& object) {
        auto bounds = object.getBounds(stage_.get());
        const int x = static_cast<int>(bounds.x + bounds.width / 2);
        const int y = static_cast<int>(bounds.y + bounds.height / 2);
        runtime_->handleSdlEvent(mouseEvent(SDL_MOUSEMOTION, x, y));
        runtime_->handleSdlEvent(mouseEvent(SDL_MOUSEBUTTONDOWN, x, y));
        frames(2);
        runtime_->handleSdlEvent(mouseEvent(SDL_MOUSEBUTTONUP, x, y));
    }
    void click(const platform::DisplayObject& object) {
        press(object);
        frames(60);
    }
    // Whether the object lies wholly on the stage, where a click can reach it.
    bool onStage(const platform::DisplayObject& object) const {
        auto bounds = object.getBounds(stage_.get());
        return bounds.width > 0 && bounds.x >= 0 && bounds.y >= 0 && bounds.x + bounds.width <= stage_->width() &&
               bounds.y + bounds.height <= stage_->height();
    }

private:
    static SDL_Event mouseEvent(Uint32 type, int x, int y) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }

    fs::path storage_;
    std::shared_ptr<platform::ManualClock> clock_ = std::make_shared<platform::ManualClock>();
    std::unique_ptr<platform::Runtime> runtime_;
    std::shared_ptr<platform::Stage> stage_ = std::make_shared<platform::Stage>(1280, 720);
    std::unique_ptr<platform::Window> window_;
    std::unique_ptr<platform::AudioBackend> audio_;
    std::unique_ptr<Main> main_;
    Frames* recording_ = nullptr;
    // With the allocation trace on, each recorded frame's number goes before the stacks it made.
    const bool tracing_ = [] {
        const char* trace = std::getenv("QUORVALE_BENCH_ALLOC_TRACE");
        return trace != nullptr && trace[0] == '1';
    }();
};

// The prepared storage folder, made once for the program and removed at its end.
fs::path gStore;
std::string gStoreError;

// The prepared storage folder; "" with the reason in error when it cannot be made.
const fs::path& preparedStore(std::string& error) {
    static const bool made = [] {
        char pattern[] = "/tmp/quorvale-level-store-XXXXXX";
        if (mkdtemp(pattern) == nullptr) {
            gStoreError = "no storage folder";
            return false;
        }
        gStore = pattern;
        setenv("QUORVALE_STORAGE", pattern, 1);
        return writeProgress(gStoreError);
    }();
    static const fs::path none;
    error = gStoreError;
    return made ? gStore : none;
}

// The steps of the scenarios; each false with the reason in error.
struct Steps {
    Game& game;
    std::string error;

    bool fail(const std::string& why) {
        error = why + " (on " + game.topName() + ")";
        return false;
    }
    bool rewardShown() const { return game.topName() == "PanelNames.dailyRewards"; }
    // The daily reward, when it comes up within that many frames, closed with its button.
    bool closeReward(int within) {
        if (!game.framesUntil(within, [&] { return rewardShown(); })) return true;
        auto reward = game.top();  // held through the click
        auto* panel = dynamic_cast<KivPanel*>(reward.get());
        if (!game.framesUntil(300, [&] { return panel->closeButton() && panel->closeButton()->visible(); }))
            return fail("the daily reward has no close button");
        game.frames(30);
        game.click(*panel->closeButton());
        return !rewardShown() || fail("the daily reward stayed");
    }
    // The level select, opened and settled.
    bool toLevelSelect() {
        if (!game.framesUntil(3000, [&] {
                auto* select = dynamic_cast<LevelSelectPanel*>(game.top().get());
                return rewardShown() || (select != nullptr && select->state() == KivPanel::State::Open);
            }))
            return fail("the game did not open on the level select");
        if (!closeReward(1)) return false;
        game.frames(300);
        if (dynamic_cast<LevelSelectPanel*>(game.top().get()) == nullptr) return fail("not on the level select");
        return true;
    }
    bool pickLevel() {
        auto* select = dynamic_cast<LevelSelectPanel*>(game.top().get());
        auto node = select != nullptr ? select->levelNode(kLevel) : nullptr;
        if (node == nullptr || !node->opened()) return fail("level " + kLevel + " is not open on the level select");
        if (!game.onStage(*node)) return fail("level " + kLevel + " is off the screen");
        game.click(*node);
        // The daily reward due in this run shows over the rage screen.
        if (!closeReward(120)) return false;
        if (!game.framesUntil(120, [&] { return dynamic_cast<RagePanel*>(game.top().get()) != nullptr; }))
            return fail("the level's rage screen did not open");
        return true;
    }
    std::shared_ptr<RagePanel> rageOpened() {
        auto rage = std::dynamic_pointer_cast<RagePanel>(game.top());
        if (rage == nullptr || !game.framesUntil(600, [&] { return rage->openingDone(); })) return nullptr;
        game.frames(30);  // the buttons' rise
        return rage;
    }
    // Play pressed, and the frames of the preparation up to the first playing one.
    bool pressPlay(Frames& preparation) {
        auto rage = rageOpened();
        if (rage == nullptr || rage->playButton() == nullptr) return fail("no Play on the rage screen");
        game.record(&preparation);
        game.press(*rage->playButton());
        const bool started = game.framesUntil(3000, [&] { return game.playing(); });
        game.record(nullptr);
        return started || fail("the level did not start");
    }
    bool playLevel(Frames& level) {
        game.record(&level);
        game.framesUntil(60 * 60 * 10, [&] { return !game.playing(); });
        game.record(nullptr);
        if (game.playing()) return fail("the run did not end");
        if (!game.framesUntil(1200, [&] { return game.topName() == "PanelNames.level_complete"; }))
            return fail("the run did not win the level");
        return true;
    }
    // From the result: next, then the rage screen's way back to the level select.
    bool backToLevelSelect() {
        auto* complete = dynamic_cast<LevelCompletePanel*>(game.top().get());
        auto next = complete != nullptr ? complete->closeButton() : nullptr;
        if (next == nullptr || !game.framesUntil(400, [&] { return next->visible(); }))
            return fail("the result has no next button");
        game.frames(20);
        game.click(*next);
        if (!game.framesUntil(600, [&] { return dynamic_cast<RagePanel*>(game.top().get()) != nullptr; }))
            return fail("no rage screen after the result");
        auto rage = rageOpened();
        if (rage == nullptr || rage->menuButton() == nullptr) return fail("the rage screen has no way back");
        game.click(*rage->menuButton());
        return toLevelSelect();
    }
};

void BM_LevelFrames(benchmark::State& state) {
    std::string error;
    const fs::path& store = preparedStore(error);
    auto run = shippedRun();
    if (store.empty() || !run) {
        state.SkipWithError(run ? error.c_str() : "the level's run is not shipped");
        return;
    }
    for (auto _ : state) {
        Game game(store, PlayOptions{"", *run, 0});
        Steps steps{game, {}};
        Frames preparation;
        Frames level{true};
        level.endsInTransition = true;
        double before = 0;
        bool done = steps.toLevelSelect();
        if (done) {
            before = residentMb();
            restartPeak();
            done = steps.pickLevel() && steps.pressPlay(preparation) && steps.playLevel(level) &&
                   steps.backToLevelSelect();
        }
        if (!done) {
            state.SkipWithError(steps.error.c_str());
            return;
        }
        const double peak = peakResidentMb();
        const double after = residentMb();
        report(state, level);
        state.counters["longest preparation frame ms"] = preparation.longest();
        state.counters["level end frame allocs"] = static_cast<double>(level.transitionOurs());
        state.counters["peak RSS MB"] = peak;
        state.counters["RSS before level MB"] = before;
        state.counters["RSS after level MB"] = after;
    }
    state.SetLabel(kFloor + "/level" + kLevel);
}
BENCHMARK(BM_LevelFrames)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_LevelSelectFrames(benchmark::State& state) {
    std::string error;
    const fs::path& store = preparedStore(error);
    if (store.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        Game game(store, {});
        Steps steps{game, {}};
        Frames select{true};
        if (!steps.toLevelSelect()) {
            state.SkipWithError(steps.error.c_str());
            return;
        }
        game.record(&select);
        game.frames(kLevelSelectFrames);
        game.record(nullptr);
        report(state, select);
    }
}
BENCHMARK(BM_LevelSelectFrames)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("QUORVALE_CONTENT", QUORVALE_BAKED_CONTENT, 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    if (!gStore.empty()) fs::remove_all(gStore, ec);
    return 0;
}
