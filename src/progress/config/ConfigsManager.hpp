/*
 * Owns both tables and hands out pointers into them; a pointer is good until the matching
 * deserialize call replaces its table, so callers should look entries up again after a reload.
 */
#pragma once

#include <map>
#include <memory>

#include "app/api/IConfigsManager.hpp"
#include "engine/level/SwordConfig.hpp"
#include "progress/config/FBConfig.hpp"

namespace quorvale {

// The weapon table of the game configuration and the social-post table.
class ConfigsManager : public IConfigsManager {
public:
    void deserializeSwords(const pugi::xml_node& xml) override;
    const engine::SwordConfig* getSwordConfig(const std::string& key) const override;
    std::vector<std::string> getSwordKeys() const override;
    void deserializeFBConfig(const pugi::xml_node& xml) override;
    // Null until deserializeFBConfig() has run.
    const FBConfig* facebookConfig() const override { return facebookConfig_.get(); }

private:
    std::map<std::string, engine::SwordConfig> swords_;
    std::unique_ptr<FBConfig> facebookConfig_;
};

}  // namespace quorvale
