/*
 * Finds the gestures element in the game configuration and runs its swipe schemes through a
 * temporary SwipeSchemesStorage, of which just the list of faults is kept here.
 */
#include "toolkit/touch/GesturesConfig.hpp"

#include <pugixml.hpp>

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonManager.hpp"
#include "toolkit/touch/SwipeSchemesStorage.hpp"

namespace quorvale {

std::vector<std::string> GesturesConfig::load(const pugi::xml_node& gestures) {
    // A missing gestures element reads as one without swipes, and is reported so.
    return SwipeSchemesStorage().deserialize(gestures.child("swipes"));
}

pugi::xml_node GesturesConfig::gesturesOf(const pugi::xml_document* gameConfig) {
    if (gameConfig == nullptr) return {};
    // pugixml answers child() on an empty node with another empty node, so a document without a
    // root needs no check.
    return gameConfig->document_element().child(GESTURES.c_str());
}

pugi::xml_node GesturesConfig::fromAssets() {
    IKivAssetManager* assets = CommonManager::instance().assetManager();
    if (assets == nullptr) return {};
    return gesturesOf(assets->getConfigXML(GAME_CONFIG));
}

}  // namespace quorvale
