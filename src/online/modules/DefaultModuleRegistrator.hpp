#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "online/modules/IModuleRegistrator.hpp"
#include "online/modules/ModuleDependencySolver.hpp"
#include "online/modules/SimpleMap.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {

// Initialises the registered modules one after another, each after those it depends on. A module may
// report later than its initialize call; the next one starts when it does. A module that has not
// reported INITIALIZATION_TIMEOUT_MS after its start is left behind with a warning and the chain goes
// on, so the container always completes; should it report after all, its realizations are still
// taken. A container without modules completes at once.
class DefaultModuleRegistrator : public IModuleRegistrator {
public:
    static constexpr std::uint64_t INITIALIZATION_TIMEOUT_MS = 10'000;

    DefaultModuleRegistrator() = default;
    ~DefaultModuleRegistrator() override;

    bool addModule(std::shared_ptr<IModule> module) override;
    IModule* getModule(const std::string& moduleName) const override;
    void startInitialization(IApplicationContext& context, const ModuleParams& params) override;
    bool isInitializationStarted() const override { return started_; }
    // Destroys every module in registration order and forgets them. The realizations stay, and so do
    // the modules behind them, until the registrator itself goes.
    void destroy() override;
    std::any getRealization(const std::string& fullyQualifiedName) const override;

private:
    void validate() const;
    void initializeAt(std::size_t position);
    void onModuleInitialized(IModule* module);
    void onTimeout();
    void next();
    void cancelTimeout();

    SimpleMap<std::shared_ptr<IModule>> modules_;
    std::vector<std::shared_ptr<IModule>> forgotten_;
    ModuleDependencySolver solver_;
    SimpleMap<std::any> realizations_;
    bool started_ = false;
    bool chainDone_ = false;
    std::vector<std::string> order_;
    std::size_t position_ = 0;
    IApplicationContext* context_ = nullptr;
    ModuleParams params_;
    std::map<std::string, std::uint64_t> startedAt_;
    platform::Runtime::TimerId timeout_ = 0;
};

}  // namespace quorvale
