/*
 * Connects the services under test to the process-wide registry for the length of one test and
 * takes them out again afterwards. Store and rage markup is loaded on request, and what the
 * services report is collected in plain vectors.
 */
#include "ProgressTestSupport.hpp"

#include <nlohmann/json.hpp>

namespace quorvale::testing {

void ReportingAnalytics::onTagEvent(const std::string&, nlohmann::json) {}

void ReportingAnalytics::trackCustomEvent(const std::string&, const nlohmann::json&, bool) {}

void ReportingAnalytics::trackFueEvent(const FUEAnalyticsData& data, bool) { fue.push_back(data); }

void ReportingAnalytics::trackInventoryUpdate(const InventoryUpdateAnalyticsData& data, bool) {
    updates.push_back(data);
}

// No rage manager is registered here; that happens in loadRage.
ProgressFixture::ProgressFixture() {
    auto& registry = CommonManager::instance();
    registry.setLocalStorage(&storage);
    registry.setAnalyticsManager(&analytics);
    registry.setSocialManager(&social);
    registry.setInventory(&inventory);
    registry.setStore(&store);
    inventory.setSaver(&storage);
}

ProgressFixture::~ProgressFixture() {
    // The rage manager goes first, while the registry still holds the inventory and the store.
    rage.reset();
    auto& registry = CommonManager::instance();
    registry.setLocalStorage(nullptr);
    registry.setAnalyticsManager(nullptr);
    registry.setSocialManager(nullptr);
    registry.setInventory(nullptr);
    registry.setStore(nullptr);
    registry.setRageManager(nullptr);
}

void ProgressFixture::loadStore(const std::string& markup) {
    pugi::xml_document document;
    // A failed parse returns from this helper only; the calling test carries on.
    ASSERT_TRUE(document.load_string(markup.c_str()));
    store.initialize(document);
}

void ProgressFixture::loadRage(const std::string& markup) {
    pugi::xml_document document;
    ASSERT_TRUE(document.load_string(markup.c_str()));
    rage = std::make_unique<RageManager>();
    // Registered before deserialize, so code reached from there already finds the manager.
    CommonManager::instance().setRageManager(rage.get());
    rage->deserialize(document.document_element());
}

void ProgressFixture::recordEvents(const std::vector<std::string>& storeTypes) {
    inventory.addEventListener(UserInventoryEvent::QUANTITY_CHANGED, this, [this](platform::Event& event) {
        // Inventory entries carry a prefix and the key, as in "inventory:currency-soft"; store
        // entries are the bare event type.
        events.push_back("inventory:" + event.dataAs<UserInventoryEventData>()->key);
    });
    for (const std::string& type : storeTypes)
        store.addEventListener(type, this, [this](platform::Event& event) { events.push_back(event.type()); });
}

std::string ProgressFixture::savedQuantity(const std::string& key) const {
    // Reads the stored copy, not the live inventory. The local keeps the value alive during the
    // loop, since pugixml nodes do not own their document.
    LocalValue saved = storage.getValue("inventory");
    for (pugi::xml_node item : saved.xml().children("item"))
        if (key == item.attribute("key").value()) return item.attribute("quantity").value();
    return "absent";
}

}  // namespace quorvale::testing
