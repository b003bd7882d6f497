/*
 * Gives a new player a starting inventory: the no-argument run() gathers the registry's objects
 * and the shipped document, and the other run() loads one source and writes inventory and user
 * record to the store.
 */
#include "progress/inventory/FirstUserScript.hpp"

#include "app/api/IKivAssetManager.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "progress/userdata/UserData.hpp"

namespace quorvale {

void FirstUserScript::run() {
    auto& registry = CommonManager::instance();
    if (registry.inventory() == nullptr || registry.localStorage() == nullptr) return;
    const pugi::xml_document* file =
        registry.assetManager() != nullptr ? registry.assetManager()->getConfigXML(FIRST_RUN_INVENTORY) : nullptr;
    // A missing asset manager or document is passed on as an empty node, so the user record is
    // still written.
    run(*registry.inventory(), *registry.localStorage(), file != nullptr ? file->document_element() : pugi::xml_node());
}

void FirstUserScript::run(IUserInventory& inventory, ILocalStorage& storage, const pugi::xml_node& firstRunInventory) {
    LocalValue stored = storage.getValue(LocalStorageKey::INVENTORY);
    if (stored.isXml()) {
        Trace::warning("First-run set-up found a stored inventory: it is kept and the first-run file is not read");
        inventory.deserialize(stored.xml());
    } else {
        inventory.deserialize(firstRunInventory);
    }
    // Serialized after either branch, so the store receives what the inventory holds and not the
    // document it was given.
    auto document = inventory.serialize();
    storage.saveValue(LocalStorageKey::INVENTORY, LocalValue::fromXml(document->document_element()));
    storage.saveValue(LocalStorageKey::USER_DATA, UserData::emptyRecord());
}

}  // namespace quorvale
