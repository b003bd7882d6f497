/*
 * Runs the registered modules through one chain, a single module at a time. addModule fills
 * modules_ and the solver, startInitialization checks and orders them, and initializeAt starts the
 * module at position_. From there either the module's own event or the timer leads to next, which
 * starts the following module or announces the end. order_, position_, chainDone_ and the one
 * pending timeout_ are the state these steps share. Modules have to be added before the start,
 * since addModule raises an error afterwards.
 */
#include "online/modules/DefaultModuleRegistrator.hpp"

#include <algorithm>

#include "app/core/Trace.hpp"
#include "online/modules/ModuleErrors.hpp"
#include "online/modules/ModuleEvent.hpp"

namespace quorvale {

namespace {
// Gives 0 when there is no current runtime, so durations measured without one come out as 0.
std::uint64_t nowMs() {
    platform::Runtime* runtime = platform::Runtime::current();
    return runtime != nullptr ? runtime->nowMs() : 0;
}
}  // namespace

DefaultModuleRegistrator::~DefaultModuleRegistrator() {
    // The timer callback and the module listeners hold this, so both have to go before the object
    // does. After destroy the map is empty and the loop has nothing to do.
    cancelTimeout();
    for (std::size_t i = 0; i < modules_.getKeysCount(); ++i) modules_.getValueAt(i)->removeAllListeners(this);
}

bool DefaultModuleRegistrator::addModule(std::shared_ptr<IModule> module) {
    if (started_) throw WrongStateError("All modules already initialized. Adding new modules doesn't allowed");
    if (!module || module->getModuleInfo() == nullptr) return false;
    IModuleInfo& info = *module->getModuleInfo();
    const std::string name = info.getName();
    // put would silently replace the module already stored under this name, so the check comes
    // first and a duplicate changes nothing.
    if (modules_.get(name) != nullptr) throw DuplicateModuleError("Duplication of the module " + name);
    modules_.put(name, module);
    solver_.addModuleDependency(name, info.getDependencies());
    info.getModuleState().setState(ModuleState::STATE_REGISTRED);
    // The listener captures a plain pointer; a shared_ptr stored inside the module's own listener
    // would keep the module alive through itself.
    IModule* raw = module.get();
    module->addEventListener(ModuleEvent::EVENT_MODULE_INITIALIZED, this,
                             [this, raw](platform::Event&) { onModuleInitialized(raw); });
    return true;
}

IModule* DefaultModuleRegistrator::getModule(const std::string& moduleName) const {
    const auto* module = modules_.get(moduleName);
    return module != nullptr ? module->get() : nullptr;
}

void DefaultModuleRegistrator::startInitialization(IApplicationContext& context, const ModuleParams& params) {
    if (started_) throw WrongStateError("All modules already initialized. Twice initialization doesn't awailable");
    // Set before validate and solve, which may throw: after a failed start, adding a module or
    // starting again raises WrongStateError.
    started_ = true;
    // Only the address is kept, so the context has to outlive the chain, while the parameters are
    // copied.
    context_ = &context;
    params_ = params;
    // Has to precede solve: a dependency that was never registered is never freed there and would
    // be reported as a cycle.
    validate();
    order_ = solver_.solve();
    position_ = 0;
    if (order_.empty()) {
        next();
        return;
    }
    initializeAt(0);
}

// Gathers every missing name once before raising the error. If A needs X and Y and B needs X, the
// message reads "Missed 2 modules (X,Y)".
void DefaultModuleRegistrator::validate() const {
    std::vector<std::string> missed;
    for (std::size_t i = 0; i < modules_.getKeysCount(); ++i) {
        for (const std::string& dependency : modules_.getValueAt(i)->getModuleInfo()->getDependencies()) {
            if (modules_.get(dependency) == nullptr &&
                std::find(missed.begin(), missed.end(), dependency) == missed.end()) {
                missed.push_back(dependency);
            }
        }
    }
    if (missed.empty()) return;
    std::string names;
    for (const std::string& name : missed) names += (names.empty() ? "" : ",") + name;
    throw MissedModulesError("Missed " + std::to_string(missed.size()) + " modules (" + names + ")");
}

void DefaultModuleRegistrator::initializeAt(std::size_t position) {
    position_ = position;
    std::shared_ptr<IModule> module = *modules_.get(order_[position]);
    IModuleInfo& info = *module->getModuleInfo();
    if (info.getModuleState().state() == ModuleState::STATE_INITIALIZED) {
        // It reported before its turn: nothing is left to wait for.
        next();
        return;
    }
    // State, start time and timer are all set before initialize, because the module may report
    // from inside that call. The report then cancels this timer and starts the next module in a
    // nested call; arming the timer afterwards would overwrite the next module's timeout_.
    info.getModuleState().setState(ModuleState::STATE_INITIALIZING);
    startedAt_[info.getName()] = nowMs();
    Trace::line("Start initialization of " + info.getName() + " module. Version=" + info.getVersion());
    if (platform::Runtime* runtime = platform::Runtime::current()) {
        timeout_ = runtime->callLater(INITIALIZATION_TIMEOUT_MS, [this] {
            // The timer has fired, so its id is dropped before next can arm another one.
            timeout_ = 0;
            onTimeout();
        });
    }
    module->initialize(*context_, params_);
}

void DefaultModuleRegistrator::onModuleInitialized(IModule* module) {
    IModuleInfo& info = *module->getModuleInfo();
    ModuleState& state = info.getModuleState();
    // A repeated report, or one that comes after destroy, has no effect.
    if (state.state() == ModuleState::STATE_INITIALIZED || state.state() == ModuleState::STATE_UNREGISTRED) return;
    const std::string name = info.getName();
    state.setState(ModuleState::STATE_INITIALIZED);
    // Realizations are stored before the chain moves on, so the next module and the listeners of
    // the final event can already find them. When two modules list the same key, the later report
    // wins.
    for (const std::string& key : module->getInterfaces()) {
        std::any realization = module->getRealization(key);
        if (realization.has_value()) realizations_.put(key, std::move(realization));
    }
    const auto since = startedAt_.find(name);
    // A module that reports before its turn has no start time and is logged with 0.
    const std::uint64_t took = since != startedAt_.end() ? nowMs() - since->second : 0;
    Trace::line("Module " + name + " initialized. Time = " + std::to_string(took) + " msc");
    // With the order A, B, C and A timed out, position_ is 1; a late report from A does not match
    // B, so B keeps its timer and its turn. chainDone_ covers a timed-out last module, because
    // position_ still points at it after the end.
    const bool current = !chainDone_ && position_ < order_.size() && order_[position_] == name;
    if (!current) return;  // reported after its time-out, or before its turn
    cancelTimeout();
    next();
}

// The module's state stays STATE_INITIALIZING, which is why onModuleInitialized still accepts a
// late report.
void DefaultModuleRegistrator::onTimeout() {
    if (chainDone_ || position_ >= order_.size()) return;
    Trace::warning("DefaultModuleRegistrator :: module " + order_[position_] + " did not report within " +
                   std::to_string(INITIALIZATION_TIMEOUT_MS) + " ms; going on without it");
    next();
}

void DefaultModuleRegistrator::next() {
    const std::size_t following = order_.empty() ? 0 : position_ + 1;
    if (following < order_.size()) {
        initializeAt(following);
        return;
    }
    // Set before the event goes out, so a report arriving from one of its listeners cannot finish
    // the chain a second time.
    chainDone_ = true;
    Trace::line("All modules already initialized");
    dispatchEventWith(ApplicationContextEvent::EVENT_CONTEXT_INITIALIZED);
}

void DefaultModuleRegistrator::cancelTimeout() {
    if (timeout_ == 0) return;
    if (platform::Runtime* runtime = platform::Runtime::current()) runtime->cancel(timeout_);
    timeout_ = 0;
}

void DefaultModuleRegistrator::destroy() {
    cancelTimeout();
    for (std::size_t i = 0; i < modules_.getKeysCount(); ++i) {
        const std::shared_ptr<IModule>& module = modules_.getValueAt(i);
        // Listeners come off before the module is destroyed, so nothing it sends while closing
        // down reaches this object.
        module->removeAllListeners(this);
        module->destroy();
        module->getModuleInfo()->getModuleState().setState(ModuleState::STATE_UNREGISTRED);
        forgotten_.push_back(module);
    }
    modules_.clear();
}

std::any DefaultModuleRegistrator::getRealization(const std::string& fullyQualifiedName) const {
    const std::any* realization = realizations_.get(fullyQualifiedName);
    return realization != nullptr ? *realization : std::any{};
}

}  // namespace quorvale
