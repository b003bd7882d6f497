#pragma once

#include "platform/EventDispatcher.hpp"

namespace quorvale {

// The asset manager: queued loading, and lookup of textures, atlases, fonts, XML, JSON and archives by base
// name.
class IKivAssetManager : public platform::EventDispatcher {
public:
    ~IKivAssetManager() override = default;
};

}  // namespace quorvale
