#include "Solver.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include "engine/vevad/Vevad.hpp"
#include "engine/world/WorldModel.hpp"

namespace quorvale::solve {

using engine::RunEvent;
using engine::RunFile;
using engine::Simulation;
using engine::SimulationOutcome;

namespace {

constexpr double kSwipeStrength = 20;  // past the ninja's walking strength: a run
// Progress weights: a pick-up outweighs any distance, a pulled switch or a weapon in hand a short one.
constexpr double kTargetWeight = 1e6;
constexpr double kSwitchWeight = 2000;
constexpr double kWeaponWeight = 1000;
// Once the ninja has touched the gate, a replay plays on at most this long for the outcome.
constexpr long kGateTicks = 600;

struct MoveGestures {
    const char* name;
    bool press;         // a press first (and a lift last)
    const char* swipe;  // the swipe's key; nullptr for none
};

// Indexed by Move.
constexpr std::array<MoveGestures, kMoveCount> kMoves = {{
    {"wait", false, nullptr},
    {"run right", true, "right"},
    {"run left", true, "left"},
    {"jump", true, "top"},
    {"jump right", true, "top_right"},
    {"jump left", true, "top_left"},
    {"leap right", false, "top_right"},
    {"leap left", false, "top_left"},
    {"stop", true, nullptr},
    {"drop", true, "bottom"},
}};

const MoveGestures& gesturesFor(Move move) { return kMoves[static_cast<std::size_t>(move)]; }

// A leaner move with the same effect in most places, tried when a found run is made shorter.
std::optional<Move> leaner(Move move) {
    if (move == Move::JumpRight) return Move::LeapRight;
    if (move == Move::JumpLeft) return Move::LeapLeft;
    return std::nullopt;
}

engine::Vec2 center(const engine::Rect& box) { return {box.x + box.width / 2, box.y + box.height / 2}; }

long cell(double value, double size) { return static_cast<long>(std::floor(value / size)); }

// What the de-duplication compares: the ninja's place, motion and contact, the controls' state, and
// which pick-ups, switches, crates and monsters are left. Two candidates of one decision point (and so
// of one tick) with equal keys are taken to play on alike.
using StateKey = std::array<long, 17>;

// The places of what is left of a list, folded into one number.
template <class T>
long leftOf(const std::vector<T*>& list) {
    std::uint64_t hash = 0xcbf29ce484222325ull ^ list.size();
    for (const T* entity : list) {
        for (double v : {entity->position().x, entity->position().y}) {
            hash ^= static_cast<std::uint64_t>(static_cast<long>(std::floor(v)));
            hash *= 0x100000001b3ull;
        }
    }
    return static_cast<long>(hash >> 1);
}

// Where a candidate is, coarsely, what holds it and what it has taken: the search counts its visits to
// each place. Only a place with a footing counts as found: a ninja in the air is on its way elsewhere
// (often to a fall past the level's edge).
using Place = std::array<long, 4>;
constexpr long kInTheAir = 0;

long footing(const engine::Vevad& vevad) {
    if (vevad.onLantern) return 3;
    if (vevad.insideShadow()) return 4;
    switch (vevad.collisionCurrent().value_or(engine::Contact::None)) {
        case engine::Contact::Down:
            return 1;
        case engine::Contact::Left:
        case engine::Contact::Right:
            return 2;
        default:
            return kInTheAir;
    }
}

struct Probe {
    enum class Fate { Alive, Won, Lost };
    Fate fate = Fate::Lost;
    long gateTick = -1;
    double score = 0;
    StateKey key{};
    Place place{};
};

// One search: the level, the run every candidate is built on, and the counters.
class Search {
public:
    Search(const pugi::xml_node& config, const std::string& levelText, RunFile base, const SolveOptions& options)
        : config_(config), levelText_(levelText), base_(std::move(base)), options_(options) {
        simulationOptions_.timeLimit = options.timeLimit;
    }

    // A fresh simulation of a run; nullptr (and the reason) when the level cannot be played.
    std::unique_ptr<Simulation> load(const RunFile& run, std::string& error) const {
        auto simulation = std::make_unique<Simulation>();
        if (!simulation->load(config_, levelText_, run, error, simulationOptions_)) return nullptr;
        return simulation;
    }

    RunFile runOf(const std::vector<Move>& moves) const {
        RunFile run = base_;
        run.events = gesturesOf(moves, options_.decisionTicks);
        return run;
    }

    // Won: at the gate, and with everything collected when that is asked for.
    bool won(Simulation& simulation) const {
        if (!simulation.outcome().reachedGate()) return false;
        if (!options_.collectEverything) return true;
        engine::WorldModel& model = *simulation.engine().model();
        return model.gems().empty() && model.scrolls().empty() && model.hourglasses().empty();
    }

    // Plays the moves from the start to untilTick (on to the outcome once the ninja touched the gate) and
    // judges the state reached.
    Probe probe(const std::vector<Move>& moves, long untilTick) const {
        Probe probe;
        std::string error;
        const auto simulation = load(runOf(moves), error);
        if (!simulation) return probe;
        const engine::Vevad* vevad = simulation->engine().model()->vevad();
        while (simulation->tick() < untilTick && simulation->step()) {
        }
        for (long extra = 0; vevad->reachedExit && extra < kGateTicks && simulation->step(); ++extra) {
        }
        if (simulation->outcome().reachedGate()) {
            if (won(*simulation)) {
                probe.fate = Probe::Fate::Won;
                probe.gateTick = simulation->outcome().gateTick;
            }
            return probe;
        }
        if (simulation->tick() < untilTick || vevad->dying() || vevad->dead()) return probe;
        probe.fate = Probe::Fate::Alive;
        judge(*simulation, probe);
        return probe;
    }

    // Replays a run from its file form, as quorvale-sim would.
    bool verify(const RunFile& run, SimulationOutcome& outcome, std::string& error) const {
        const auto simulation = load(run, error);
        if (!simulation) return false;
        outcome = simulation->play();
        if (won(*simulation)) return true;
        error = "the replay ended: " + outcome.text();
        return false;
    }

private:
    void judge(Simulation& simulation, Probe& probe) const {
        engine::PlatformerEngine& engine = simulation.engine();
        engine::WorldModel& model = *engine.model();
        const engine::Vevad& vevad = *model.vevad();

        std::vector<const engine::WorldEntity*> targets(model.gems().begin(), model.gems().end());
        if (options_.collectEverything) {
            targets.insert(targets.end(), model.scrolls().begin(), model.scrolls().end());
            targets.insert(targets.end(), model.hourglasses().begin(), model.hourglasses().end());
        }
        const engine::Vec2 at = center(vevad.bounds());
        double nearest = std::numeric_limits<double>::infinity();
        for (const engine::WorldEntity* target : targets) {
            const engine::Vec2 there = center(target->bounds());
            nearest = std::min(nearest, std::hypot(there.x - at.x, there.y - at.y));
        }
        if (targets.empty() && model.gate()) {
            const engine::Vec2 gate = center(model.gate()->bounds());
            nearest = std::hypot(gate.x - at.x, gate.y - at.y);
        }
        if (!std::isfinite(nearest)) nearest = 0;
        const engine::WeaponBase* weapon = vevad.currentWeapon();
        probe.score = -kTargetWeight * static_cast<double>(targets.size()) -
                      kSwitchWeight * static_cast<double>(model.switchers().size()) +
                      (weapon && weapon->strikes > 0 ? kWeaponWeight : 0) - nearest;

        const auto contact = vevad.collisionCurrent();
        const double vy = vevad.velocityY();
        const long flags = (vevad.onLantern ? 1 : 0) | (vevad.insideShadow() ? 2 : 0) | (engine.upPressed() ? 4 : 0) |
                           (engine.downPressed() ? 8 : 0) | (vevad.freezed() ? 16 : 0) | (vevad.invulnerable ? 32 : 0) |
                           (vevad.justCollidedWithShadow ? 64 : 0) | (vevad.justCollidedWithLantern ? 128 : 0) |
                           (vevad.currentShadow() ? 256 : 0);
        const long taken = leftOf(model.gems()) ^ (leftOf(model.scrolls()) << 1) ^ (leftOf(model.hourglasses()) << 2) ^
                           (leftOf(model.switchers()) << 3) ^ (leftOf(model.crates()) << 4);
        probe.place = {cell(at.x, options_.placeSize), cell(at.y, options_.placeSize), footing(vevad), taken};
        probe.key = {cell(vevad.position().x, options_.cellSize),
                     cell(vevad.position().y, options_.cellSize),
                     vy > 0 ? 1 : (vy < 0 ? -1 : 0),
                     contact ? static_cast<long>(*contact) : -1,
                     static_cast<long>(vevad.positionStateId()),
                     engine.keyPressed(),
                     static_cast<long>(vevad.movingDirection),
                     static_cast<long>(vevad.facing()),
                     flags,
                     leftOf(model.gems()),
                     leftOf(model.scrolls()),
                     leftOf(model.hourglasses()),
                     leftOf(model.switchers()),
                     leftOf(model.crates()),
                     leftOf(model.monsters()),
                     weapon ? weapon->strikes : -1,
                     static_cast<long>(vevad.weapons().size())};
    }

    pugi::xml_node config_;
    const std::string& levelText_;
    RunFile base_;
    SolveOptions options_;
    Simulation::Options simulationOptions_;
};

struct Candidate {
    std::vector<Move> moves;
    Probe probe;
};

// Probes every candidate, on up to `threads` threads: each probe plays in its own simulation and writes
// only its own candidate, so the results do not depend on the threads. False when stop() said so
// before every candidate was probed.
template <class Stop, class Play>
bool probeAll(std::vector<Candidate>& candidates, int threads, const Stop& stop, const Play& play) {
    std::atomic<std::size_t> next{0};
    std::atomic<bool> stopped{false};
    std::exception_ptr failure;
    std::mutex failureLock;
    const auto work = [&] {
        try {
            for (std::size_t i; !stopped && (i = next.fetch_add(1)) < candidates.size();) {
                if (stop()) {
                    stopped = true;
                    break;
                }
                play(candidates[i]);
            }
        } catch (...) {
            const std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
            stopped = true;
        }
    };
    const std::size_t workers = std::min(static_cast<std::size_t>(std::max(1, threads)), candidates.size());
    std::vector<std::thread> pool;
    for (std::size_t t = 1; t < workers; ++t) pool.emplace_back(work);
    work();
    for (std::thread& thread : pool) thread.join();
    if (failure) std::rethrow_exception(failure);
    return !stopped;
}

}  // namespace

std::string_view moveName(Move move) { return gesturesFor(move).name; }

std::vector<RunEvent> gesturesOf(const std::vector<Move>& moves, int decisionTicks) {
    std::vector<RunEvent> events;
    for (std::size_t i = 0; i < moves.size(); ++i) {
        const MoveGestures& g = gesturesFor(moves[i]);
        long tick = static_cast<long>(i) * decisionTicks;
        const auto add = [&](RunEvent::Kind kind) {
            RunEvent& e = events.emplace_back();
            e.tick = tick++;
            e.kind = kind;
        };
        if (g.press) add(RunEvent::Kind::Press);
        if (g.swipe) {
            add(RunEvent::Kind::Swipe);
            events.back().direction = g.swipe;
            events.back().strength = kSwipeStrength;
        }
        if (g.press) add(RunEvent::Kind::Lift);
    }
    return events;
}

std::string SolveResult::summary() const {
    std::ostringstream out;
    switch (status) {
        case Status::Found:
            out << "found a run to the gate at tick " << outcome.gateTick;
            break;
        case Status::Exhausted:
            out << "no run found: every candidate died or ran out of time";
            break;
        case Status::Stalled:
            out << "no run found: no new footing was found for a while";
            break;
        case Status::OutOfBudget:
            out << "no run found within the candidate budget";
            break;
        case Status::OutOfTime:
            out << "no run found within the time budget";
            break;
        case Status::Unplayable:
            return "the level cannot be played: " + error;
        case Status::Unverified:
            return "the run found did not win on its replay: the engine is not deterministic";
    }
    out << " (" << candidates << " candidates, " << depth << " decision points";
    if (simplifications) out << ", " << simplifications << " replays to shorten it";
    out << ")";
    return out.str();
}

Solver::Solver(const pugi::xml_node& gameConfig, std::string levelName, std::string levelText)
    : config_(gameConfig), levelName_(std::move(levelName)), levelText_(std::move(levelText)) {}

SolveResult Solver::solve(const SolveOptions& options) const {
    SolveResult result;
    RunFile base;
    base.level = levelName_;
    base.checksum = RunFile::checksumOf(levelText_);
    base.seed = options.seed;
    Search search(config_, levelText_, base, options);
    {
        const auto loaded = search.load(base, result.error);
        if (!loaded) return result;
    }
    if (options.decisionTicks < 3 || options.beamWidth < 1 || !(options.cellSize > 0) || !(options.placeSize > 0)) {
        result.error = "decision points need 3 ticks, the beam a candidate and the cells a size";
        return result;
    }

    const auto started = std::chrono::steady_clock::now();
    const auto outOfTime = [&] {
        return options.maxSeconds > 0 &&
               std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() > options.maxSeconds;
    };
    const long tickLimit =
        std::min(RunFile::kMaxTicks, static_cast<long>(std::ceil(options.timeLimit / Simulation::kTickSeconds)));
    const long depthLimit = std::max(1L, tickLimit / options.decisionTicks);

    std::vector<Candidate> beam(1);
    const Candidate* winner = nullptr;
    std::vector<Candidate> children;
    std::map<Place, long> visits;
    long lastDiscovery = 0;
    result.status = SolveResult::Status::Exhausted;
    for (long depth = 0; depth < depthLimit; ++depth) {
        result.depth = static_cast<int>(depth + 1);
        children.clear();
        for (const Candidate& parent : beam) {
            for (int m = 0; m < kMoveCount; ++m) {
                Candidate& child = children.emplace_back(Candidate{parent.moves, {}});
                child.moves.push_back(static_cast<Move>(m));
            }
        }
        const long room = options.maxCandidates - result.candidates;
        const bool cut = static_cast<long>(children.size()) > room;
        if (cut) children.resize(static_cast<std::size_t>(std::max(0L, room)));
        const long untilTick = (depth + 1) * options.decisionTicks;
        if (!probeAll(children, options.threads, outOfTime,
                      [&](Candidate& child) { child.probe = search.probe(child.moves, untilTick); })) {
            result.status = SolveResult::Status::OutOfTime;
            break;
        }
        result.candidates += static_cast<long>(children.size());

        for (const Candidate& child : children)
            if (child.probe.fate == Probe::Fate::Won && (!winner || child.probe.gateTick < winner->probe.gateTick))
                winner = &child;
        if (winner) break;
        if (cut) {
            result.status = SolveResult::Status::OutOfBudget;
            break;
        }

        // The next beam: the best by progress, then the explorers, the distinct states in the places the
        // search has visited least (the best first among equals), which get it past a pick-up that
        // is near as the crow flies but reached by a way round.
        std::vector<Candidate*> alive;
        for (Candidate& child : children)
            if (child.probe.fate == Probe::Fate::Alive) alive.push_back(&child);
        std::stable_sort(alive.begin(), alive.end(),
                         [](const Candidate* a, const Candidate* b) { return a->probe.score > b->probe.score; });
        std::set<StateKey> seen;
        std::vector<Candidate*> distinct;
        for (Candidate* child : alive)
            if (seen.insert(child->probe.key).second) distinct.push_back(child);
        const std::size_t width = static_cast<std::size_t>(options.beamWidth);
        const std::size_t explorers = std::min(width, static_cast<std::size_t>(options.explorers));
        const std::size_t leaders = std::min(distinct.size(), width - explorers);
        const auto visitsOf = [&](const Candidate* c) {
            const auto at = visits.find(c->probe.place);
            return at == visits.end() ? 0L : at->second;
        };
        std::stable_sort(distinct.begin() + static_cast<std::ptrdiff_t>(leaders), distinct.end(),
                         [&](const Candidate* a, const Candidate* b) { return visitsOf(a) < visitsOf(b); });
        for (const Candidate* child : alive)
            if (visits[child->probe.place]++ == 0 && child->probe.place[2] != kInTheAir) lastDiscovery = depth;

        beam.clear();
        for (std::size_t i = 0; i < distinct.size() && i < width; ++i) beam.push_back(std::move(*distinct[i]));
        if (beam.empty()) break;
        if ((depth - lastDiscovery) * options.decisionTicks >= options.stallTicks) {
            result.status = SolveResult::Status::Stalled;
            break;
        }
    }
    if (!winner) return result;

    // Shorter: from the last move back, each move that the win does not need becomes a wait (or a leaner
    // move); trailing waits go.
    std::vector<Move> moves = winner->moves;
    long gateTick = winner->probe.gateTick;
    const long settle = static_cast<long>(moves.size()) * options.decisionTicks + kGateTicks;
    for (std::size_t i = moves.size(); i-- > 0;) {
        if (moves[i] == Move::Wait) continue;
        const Move kept = moves[i];
        for (std::optional<Move> trial : {std::optional<Move>(Move::Wait), leaner(kept)}) {
            if (!trial) continue;
            moves[i] = *trial;
            const Probe probe = search.probe(moves, settle);
            ++result.simplifications;
            if (probe.fate == Probe::Fate::Won) {
                gateTick = probe.gateTick;
                break;
            }
            moves[i] = kept;
        }
    }
    while (!moves.empty() && moves.back() == Move::Wait) moves.pop_back();

    RunFile run = search.runOf(moves);
    run.ticks = std::min(RunFile::kMaxTicks, gateTick + options.gateMargin);
    if (!search.verify(run, result.outcome, result.error)) {
        result.status = SolveResult::Status::Unverified;
        return result;
    }
    result.status = SolveResult::Status::Found;
    result.run = std::move(run);
    result.moves = std::move(moves);
    return result;
}

}  // namespace quorvale::solve
