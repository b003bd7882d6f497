#pragma once

#include "app/api/IDestroyable.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale {

// The client of the platform web service. The registry slot for it stays empty for the whole run.
class IStandAloneNetworkManager : public platform::EventDispatcher, public IDestroyable {
public:
    ~IStandAloneNetworkManager() override = default;
};

}  // namespace quorvale
