#pragma once

#include <memory>
#include <string>

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/display/Image.hpp"

namespace quorvale {

// An image of the registry's texture of that name; nullptr without the texture (or a name).
inline std::shared_ptr<platform::Image> namedImage(const std::string& name) {
    IKivAssetManager* assets = CommonManager::instance().assetManager();
    auto texture = assets != nullptr && !name.empty() ? assets->getTexture(name) : nullptr;
    return texture ? std::make_shared<platform::Image>(texture) : nullptr;
}

}  // namespace quorvale
