#pragma once

#include <pugixml.hpp>
#include <string>
#include <vector>

namespace quorvale {

namespace engine {
class SwordConfig;
}
class FBConfig;

// Weapon configurations and social-post messages.
class IConfigsManager {
public:
    virtual ~IConfigsManager() = default;
    // One configuration per `sword` child, by key (a later duplicate replaces the earlier one).
    virtual void deserializeSwords(const pugi::xml_node& xml) = 0;
    // The weapon of that key, or none (also before loading).
    virtual const engine::SwordConfig* getSwordConfig(const std::string& key) const = 0;
    virtual std::vector<std::string> getSwordKeys() const = 0;
    virtual void deserializeFBConfig(const pugi::xml_node& xml) = 0;
    // The social-post table, or none before loading.
    virtual const FBConfig* facebookConfig() const = 0;
};

}  // namespace quorvale
