#pragma once

#include <nlohmann/json.hpp>
#include <string>

#include "app/api/IDestroyable.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale::platform {
class DisplayObjectContainer;
}

namespace quorvale {

class ILogManagerConfig;
class LogCategory;

// A play logger as the web-service client takes it. Nothing in the game implements it.
class IEnginePlayLogger : public platform::EventDispatcher, public IDestroyable {
public:
    ~IEnginePlayLogger() override = default;
    virtual void initialize(platform::DisplayObjectContainer* root, ILogManagerConfig* config) = 0;
    virtual void log(const std::string& message, const nlohmann::json& data = nullptr,
                     const LogCategory* category = nullptr) = 0;
};

}  // namespace quorvale
