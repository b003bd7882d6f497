/*
 * Fills the two tables from XML and looks swords up by key.
 */
#include "progress/config/ConfigsManager.hpp"

namespace quorvale {

void ConfigsManager::deserializeSwords(const pugi::xml_node& xml) {
    swords_.clear();
    for (pugi::xml_node element : xml.children("sword")) {
        engine::SwordConfig sword;
        sword.deserialize(element);
        swords_[sword.key] = sword;
    }
}

const engine::SwordConfig* ConfigsManager::getSwordConfig(const std::string& key) const {
    auto it = swords_.find(key);
    return it == swords_.end() ? nullptr : &it->second;
}

std::vector<std::string> ConfigsManager::getSwordKeys() const {
    std::vector<std::string> keys;
    // The map is ordered, so the keys come out sorted and not in file order.
    for (const auto& [key, sword] : swords_) keys.push_back(key);
    return keys;
}

void ConfigsManager::deserializeFBConfig(const pugi::xml_node& xml) {
    // FBConfig adds to the groups it already holds, so a new object is needed to drop the old
    // ones. The previous one is freed at the move below.
    auto config = std::make_unique<FBConfig>();
    config->deserializeXML(xml);
    facebookConfig_ = std::move(config);
}

}  // namespace quorvale
