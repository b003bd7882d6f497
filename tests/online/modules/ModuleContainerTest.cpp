/*
 * Drives a module container from registration to destruction, with scripted modules on a manual
 * clock. A test adds modules to a context and initialises it; a module then reports within that
 * call, reports from a delayed call, or stays silent until the registrator's time-out moves the
 * chain on. Modules write their names to a shared log and the context's event raises a counter, so
 * starting order and completion are checked apart. The dependency solver and the ordered map are
 * also tested alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "online/modules/ApplicationContext.hpp"
#include "online/modules/BaseModule.hpp"
#include "online/modules/BaseModuleInfo.hpp"
#include "online/modules/DefaultModuleRegistrator.hpp"
#include "online/modules/ModuleDependencySolver.hpp"
#include "online/modules/ModuleErrors.hpp"
#include "online/modules/ModuleEvent.hpp"
#include "online/modules/SimpleMap.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {
namespace {

// An interface some modules realise.
class IGreeter {
public:
    static inline const std::string INTERFACE_KEY = "quorvale::IGreeter";
    virtual ~IGreeter() = default;
    virtual std::string greeting() const = 0;
};

class Greeter final : public IGreeter {
public:
    explicit Greeter(std::string text) : text_(std::move(text)) {}
    std::string greeting() const override { return text_; }

private:
    std::string text_;
};

// Passes on each dependency as given, with no check for repeats or unknown names, so faulty
// set-ups reach the container unfiltered.
class Info final : public BaseModuleInfo {
public:
    Info(const std::string& name, const std::vector<std::string>& dependencies) : BaseModuleInfo(name) {
        setVersion("1");
        for (const auto& d : dependencies) addDependency(d);
    }
};

// A module that reports at once, after a delay, or never; it realises IGreeter with its name, or
// answers none for the key it lists.
class ScriptedModule final : public BaseModule {
public:
    enum class Report { AtOnce, Later, Never };

    // The log is borrowed and may be null, which turns logging off. The interface key is listed
    // even when realises is false; that gives a module which promises an interface and then
    // answers with nothing.
    ScriptedModule(const std::string& name, std::vector<std::string>* log, std::vector<std::string> dependencies = {},
                   Report report = Report::AtOnce, bool realises = true)
        : BaseModule(std::make_unique<Info>(name, dependencies)),
          log_(log),
          report_(report),
          greeter_(realises ? std::make_unique<Greeter>(name) : nullptr) {
        addInterface(IGreeter::INTERFACE_KEY);
    }

    // Has to stay below the registrator's time-out, or the time-out would move the chain on before
    // the late report.
    static constexpr std::uint64_t LATER_MS = 400;

    // The name is logged before any report, so the log keeps the starting order even if a report
    // starts the next module from inside this call.
    void initialize(IApplicationContext&, const ModuleParams& params) override {
        if (log_ != nullptr) log_->push_back(getModuleInfo()->getName());
        seenParams = params.count("p") != 0;
        if (report_ == Report::AtOnce) handleModuleInitialization();
        // The delayed call captures this, so the module has to be alive when the clock reaches the
        // delay.
        if (report_ == Report::Later) platform::Runtime::get().callLater(LATER_MS, [this] { report(); });
    }
    std::any getRealization(const std::string& key) override {
        if (key != IGreeter::INTERFACE_KEY || !greeter_) return {};
        // std::any keeps the exact type it is given and any_cast does not convert to a base, so
        // the pointer is stored as IGreeter*, not Greeter*. The module keeps the ownership.
        return static_cast<IGreeter*>(greeter_.get());
    }
    // Counts the call and leaves greeter_ alone, so a realization handed out earlier stays usable
    // for as long as the module is held.
    void destroy() override { ++destroys; }
    void report() { handleModuleInitialization(); }
    int state() { return getModuleInfo()->getModuleState().state(); }

    bool seenParams = false;
    int destroys = 0;

private:
    std::vector<std::string>* log_;
    Report report_;
    std::unique_ptr<Greeter> greeter_;
};

using Report = ScriptedModule::Report;

// A container on the manual clock, with the modules' initialisations and its completions recorded.
struct Container {
    // The order of these members matters: the clock comes before the runtime that takes it, and
    // the runtime before the context, so a runtime exists for the context's whole life.
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
    platform::Runtime runtime{clock};
    ApplicationContext context;
    std::vector<std::string> initialised;
    int completions = 0;

    // The listener is attached before any initialize call, because a chain with nothing to wait
    // for completes within that call.
    Container() {
        context.addEventListener(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED, this,
                                 [this](platform::Event&) { ++completions; });
    }
    // The module is returned as well as added, so a test can report by hand or read its state
    // after the context has let go of it. An exception from addModule passes straight to the
    // caller.
    std::shared_ptr<ScriptedModule> add(const std::string& name, std::vector<std::string> dependencies = {},
                                        Report report = Report::AtOnce, bool realises = true) {
        auto module = std::make_shared<ScriptedModule>(name, &initialised, std::move(dependencies), report, realises);
        context.addModule(module);
        return module;
    }
    std::string greeting() const {
        IGreeter* greeter = context.getRealization<IGreeter>();
        return greeter != nullptr ? greeter->greeting() : "none";
    }
};

struct ModuleContainer : ::testing::Test, Container {};

// The chain: each module after those it depends on, the next one when the previous has reported, and
// the container's event once the last has; nothing stops it for ever.
TEST(ModuleContainerChain, RunsInDependencyOrderAndAlwaysCompletes) {
    struct Module {
        const char* name;
        std::vector<std::string> dependencies;
        Report report;
    };
    // In "several, B after A", B is added first but has to wait for A, and C, which waits for
    // nothing, goes ahead of it: A, C, B. B reports last and so holds the key. In "the last
    // silent", B is started but never reports, so A keeps the key.
    const struct Case {
        const char* name;
        std::vector<Module> modules;
        std::vector<std::string> atOnce;  // initialised within initialize()
        bool completeAtOnce;
        std::uint64_t waitMs;  // then this long on the clock
        std::vector<std::string> atTheEnd;
        std::string realization;  // the last module to report wins the key
    } cases[] = {
        {"empty", {}, {}, true, 0, {}, "none"},
        {"one", {{"A", {}, Report::AtOnce}}, {"A"}, true, 0, {"A"}, "A"},
        {"several, B after A",
         {{"B", {"A"}, Report::AtOnce}, {"A", {}, Report::AtOnce}, {"C", {}, Report::AtOnce}},
         {"A", "C", "B"},
         true,
         0,
         {"A", "C", "B"},
         "B"},
        {"one reporting later",
         {{"A", {}, Report::Later}, {"B", {"A"}, Report::AtOnce}},
         {"A"},
         false,
         ScriptedModule::LATER_MS,
         {"A", "B"},
         "B"},
        {"one silent",
         {{"A", {}, Report::Never}, {"B", {}, Report::AtOnce}},
         {"A"},
         false,
         DefaultModuleRegistrator::INITIALIZATION_TIMEOUT_MS,
         {"A", "B"},
         "B"},
        {"the last silent",
         {{"A", {}, Report::AtOnce}, {"B", {}, Report::Never}},
         {"A", "B"},
         false,
         DefaultModuleRegistrator::INITIALIZATION_TIMEOUT_MS,
         {"A", "B"},
         "A"},
    };
    for (const Case& c : cases) {
        Container f;
        for (const Module& m : c.modules) f.add(m.name, m.dependencies, m.report);
        f.context.initialize({{"p", 1}});
        // True as soon as initialize returns, even while modules are still awaited; the end of the
        // chain is told by the completion event alone.
        EXPECT_TRUE(f.context.isInitialized()) << c.name;
        EXPECT_EQ(f.initialised, c.atOnce) << c.name;
        EXPECT_EQ(f.completions, c.completeAtOnce ? 1 : 0) << c.name;
        if (c.waitMs > 0) {
            // Stops one millisecond short, then takes the last step: for the late report nothing
            // has completed at 399 ms, and the chain is done at 400.
            f.runtime.advance(c.waitMs - 1);
            EXPECT_EQ(f.completions, 0) << c.name << ": not before its time";
            f.runtime.advance(1);
        }
        EXPECT_EQ(f.initialised, c.atTheEnd) << c.name;
        EXPECT_EQ(f.completions, 1) << c.name;
        EXPECT_EQ(f.greeting(), c.realization) << c.name;
        // Runs past the time-outs of modules that did report; one still armed could complete the
        // chain a second time.
        f.runtime.advance(3 * DefaultModuleRegistrator::INITIALIZATION_TIMEOUT_MS);
        EXPECT_EQ(f.completions, 1) << c.name << ": completes once";
    }
}

TEST_F(ModuleContainer, AModuleReportingAfterItsTimeOutStillGivesItsRealizationButMovesNothing) {
    auto slow = add("Slow", {}, Report::Never);
    // Next offers no realization, so the greeting checked below can come from Slow alone.
    auto next = add("Next", {}, Report::Never, false);
    context.initialize({});
    runtime.advance(DefaultModuleRegistrator::INITIALIZATION_TIMEOUT_MS);
    EXPECT_EQ(initialised, (std::vector<std::string>{"Slow", "Next"}));
    EXPECT_EQ(slow->state(), ModuleState::STATE_INITIALIZING);
    slow->report();
    EXPECT_EQ(slow->state(), ModuleState::STATE_INITIALIZED);
    EXPECT_EQ(greeting(), "Slow");
    EXPECT_EQ(completions, 0) << "the chain still waits for Next, not for Slow";
    // Next was started when Slow timed out, so a second full time-out has to pass before the chain
    // ends.
    runtime.advance(DefaultModuleRegistrator::INITIALIZATION_TIMEOUT_MS);
    EXPECT_EQ(completions, 1);
    slow->report();
    EXPECT_EQ(completions, 1) << "a second report is ignored";
}

TEST_F(ModuleContainer, ModulesGoThroughTheirStatesAndParametersReachThem) {
    auto a = add("A");
    EXPECT_EQ(a->state(), ModuleState::STATE_REGISTRED);
    EXPECT_EQ(context.getModule("A"), a.get());
    EXPECT_EQ(context.getModule("B"), nullptr);
    context.initialize({{"p", std::string("x")}});
    EXPECT_TRUE(a->seenParams);
    EXPECT_EQ(a->state(), ModuleState::STATE_INITIALIZED);
    // The pointer belongs to the module's greeter_, and the test's own hold on the module keeps it
    // valid after the destroy.
    IGreeter* before = context.getRealization<IGreeter>();
    context.destroy();
    EXPECT_EQ(a->destroys, 1);
    EXPECT_EQ(a->state(), ModuleState::STATE_UNREGISTRED);
    EXPECT_EQ(context.getModule("A"), nullptr);
    ASSERT_EQ(context.getRealization<IGreeter>(), before) << "realizations outlive the destroy";
    EXPECT_EQ(before->greeting(), "A");
    EXPECT_TRUE(context.isInitialized());

    // Unknown values are ignored: 7 leaves a new state as created, and -1 leaves an initialized
    // one as it was.
    ModuleState state;
    state.setState(7);
    EXPECT_EQ(state.state(), ModuleState::STATE_CREATED);
    state.setState(ModuleState::STATE_INITIALIZED);
    state.setState(-1);
    EXPECT_EQ(state.state(), ModuleState::STATE_INITIALIZED);
}

TEST_F(ModuleContainer, AKeyAnsweredWithNoneStaysWithoutRealization) {
    // The module lists the key but answers with an empty value; the chain still completes, and
    // both ways of looking the key up find nothing.
    add("A", {}, Report::AtOnce, false);
    context.initialize({});
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(context.getRealization<IGreeter>(), nullptr);
    EXPECT_FALSE(context.getRealizationByName(IGreeter::INTERFACE_KEY).has_value());
}

TEST(ModuleContainerErrors, WrongSetUpsRaiseTheirErrorsAndInitialiseNothing) {
    using Modules = std::vector<std::pair<std::string, std::vector<std::string>>>;
    // In "cycle", C can be resolved and so is not named in the message. In "missing", A lacks X
    // and Y and B lacks X again; X counts once, which makes two.
    const struct Case {
        const char* name;
        Modules modules;
        std::string message;
    } cases[] = {
        {"cycle", {{"A", {"B"}}, {"B", {"A"}}, {"C", {}}}, "Problem in following modules: A,B"},
        {"itself", {{"A", {"A"}}}, "Problem in following modules: A"},
        {"missing", {{"A", {"X", "Y"}}, {"B", {"X"}}}, "Missed 2 modules (X,Y)"},
    };
    for (const Case& c : cases) {
        Container f;
        for (const auto& [name, dependencies] : c.modules) f.add(name, dependencies);
        try {
            f.context.initialize({});
            ADD_FAILURE() << c.name << ": no error";
        } catch (const ModuleError& e) {
            EXPECT_EQ(std::string(e.what()), c.message) << c.name;
        }
        EXPECT_TRUE(f.initialised.empty()) << c.name;
        EXPECT_EQ(f.completions, 0) << c.name;
        // A failed initialize still uses the context up: it takes no further modules and cannot be
        // initialised again.
        EXPECT_TRUE(f.context.isInitialized()) << c.name;
        EXPECT_THROW(f.add("Late"), WrongStateError) << c.name;
        EXPECT_THROW(f.context.initialize({}), WrongStateError) << c.name;
    }

    Container f;
    auto first = f.add("A");
    EXPECT_THROW(f.add("A"), DuplicateModuleError);
    EXPECT_EQ(f.context.getModule("A"), first.get());
    DefaultModuleRegistrator registrator;
    EXPECT_FALSE(registrator.addModule(nullptr));
}

TEST(ModuleDependencySolver, ADependencyListedTwiceIsAwaitedOnce) {
    ModuleDependencySolver solver;
    // B comes first and names A twice; if each mention were a wait of its own, resolving A once
    // could leave B waiting.
    solver.addModuleDependency("B", {"A", "A"});
    solver.addModuleDependency("A", {});
    EXPECT_EQ(solver.solve(), (std::vector<std::string>{"A", "B"}));
}

TEST(SimpleMap, KeepsInsertionOrderThroughPutsAndRemovals) {
    SimpleMap<int> map;
    // put answers whether the key was there already. Replacing a value keeps the key's place, so
    // "a" stays at index 0 with 10.
    EXPECT_FALSE(map.put("a", 1));
    EXPECT_FALSE(map.put("b", 2));
    EXPECT_FALSE(map.put("c", 3));
    EXPECT_TRUE(map.put("a", 10));
    EXPECT_EQ(map.getKeyAt(0), "a");
    EXPECT_EQ(*map.get("a"), 10);
    EXPECT_TRUE(map.remove("a"));
    EXPECT_FALSE(map.remove("a"));
    // An assertion that ends the test, because the index reads below need two keys; after the
    // removal "b" has moved to 0 and "c" to 1.
    ASSERT_EQ(map.getKeysCount(), 2u);
    EXPECT_EQ(map.getKeyAt(0), "b");
    EXPECT_EQ(map.getKeyAt(1), "c");
    EXPECT_EQ(map.get("a"), nullptr);
    map.clear();
    EXPECT_EQ(map.getKeysCount(), 0u);
}

}  // namespace
}  // namespace quorvale
