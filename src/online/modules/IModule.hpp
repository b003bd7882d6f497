#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "online/modules/IModuleInfo.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale {

class IApplicationContext;

// The parameters a client gives the container's initialize, passed unchanged to every module.
using ModuleParams = std::map<std::string, std::any>;

// A module of the container. It lists the keys of the interfaces it realises and answers, for each,
// the object that realises it: a std::any holding a pointer to the interface (empty for none). It
// sends "event.modules.moduleInitialized" once its initialisation is complete, possibly from within
// its own initialize call.
class IModule : public platform::EventDispatcher {
public:
    ~IModule() override = default;
    virtual void initialize(IApplicationContext& context, const ModuleParams& params) = 0;
    virtual IModuleInfo* getModuleInfo() = 0;
    virtual const std::vector<std::string>& getInterfaces() const = 0;
    virtual std::any getRealization(const std::string& interfaceName) = 0;
    virtual void destroy() = 0;
};

}  // namespace quorvale
