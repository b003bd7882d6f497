/*
 * Builds telemetry events from game events, taking the level, rage count, frame rate and stored
 * state from the managers registered in CommonManager. Custom events pass through one sending step
 * that checks the client is running, adds the common fields and cuts over-long texts; session
 * start, session end and identity go to the client directly. Initializing must come first, since
 * until then the tracking calls send nothing. One-time events also keep a list in local storage,
 * and the replay flag set when a game begins is carried to its end event.
 */
#include "analytics/PlatformAnalyticsManager.hpp"

#include <sstream>

#include "analytics/PlatformAnalyticsUtils.hpp"
#include "analytics/telemetry/DefaultEnvironment.hpp"
#include "analytics/telemetry/EventMessage.hpp"
#include "app/api/IDeviceUtils.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/api/IRageManager.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonManager.hpp"
#include "app/storage/LocalValue.hpp"
#include "app/utils/GameVersion.hpp"
#include "app/utils/Utils.hpp"
#include "progress/floors/Floor.hpp"

namespace quorvale {
namespace {

int inventoryQuantity(const std::string& key) {
    // A missing inventory counts as owning none.
    const IUserInventory* inventory = CommonManager::instance().inventory();
    return inventory != nullptr ? inventory->getQuantity(key) : 0;
}

void setWhenSet(nlohmann::json& payload, const char* key, const std::string& value) {
    // An empty text leaves the key out of the event altogether, instead of sending an empty value.
    if (!value.empty()) payload[key] = value;
}

// The transaction fields both purchases lead with; a missing id is a fresh GUID, a missing provider "app".
nlohmann::json transactionPayload(const std::string& id, const std::string& provider, const std::string& itemType) {
    nlohmann::json p = nlohmann::json::object();
    p["TransactionId"] = id.empty() ? PlatformAnalyticsUtils::generateGUID() : id;
    p["TransactionProvider"] = provider.empty() ? std::string("app") : provider;
    setWhenSet(p, "ItemType", itemType);
    return p;
}

// Unlike setWhenSet, this keeps the key in the event, with null for an empty text.
nlohmann::json textOrNull(const std::string& value) { return value.empty() ? nlohmann::json() : nlohmann::json(value); }

}  // namespace

// The client is held by reference and must outlive this object. The records are asked for through
// a function at each lookup, so it may return null at any time.
PlatformAnalyticsManager::PlatformAnalyticsManager(ITelemetryClient& client,
                                                   std::function<IAnalyticsCollector*()> records)
    : client_(client), records_(std::move(records)) {}

void PlatformAnalyticsManager::initialize() {
    if (initialized_) return;
    // Set before the work below because trackUserIdentity returns early without it. It also stays
    // set when the client fails to start, so a second call does not try again.
    initialized_ = true;
    const telemetry::DeviceFacts facts = telemetry::DeviceFacts::current();
    nlohmann::json begin = {{"screenresolution", "width:" + std::to_string(facts.screenWidth) +
                                                     ",height:" + std::to_string(facts.screenHeight)}};
    client_.start(GameVersion::version(3), common(std::move(begin)));
    // An id given earlier through setGamePlayId is kept; a fresh one is made only when there is
    // none. The same id serves as the user identity.
    if (gamePlayId_.empty()) gamePlayId_ = telemetry::newUid();
    trackUserIdentity(gamePlayId_, IDENTITY_PROVIDER);
}

std::string PlatformAnalyticsManager::levelText() {
    const IFloorsManager* floors = CommonManager::instance().floorsManager();
    // The play index counts from 0, so index 0 gives "Level1", which is also the answer without a
    // floors manager.
    return "Level" + std::to_string(floors != nullptr ? floors->currentLevelPlay() + 1 : 1);
}

nlohmann::json PlatformAnalyticsManager::common(nlohmann::json payload) const {
    // Callers with nothing to add pass null, which becomes an object here so that fields can be
    // set on it.
    if (!payload.is_object()) payload = nlohmann::json::object();
    // Our client and server add no title of their own, so the key goes without the zero-width mark
    // some peers need to keep theirs apart.
    payload[APP_TITLE_KEY] = APP_TITLE;
    if (IDeviceUtils* device = CommonManager::instance().deviceUtils()) {
        const double coef = device->fpsCoef();
        // The coefficient is the frame time relative to 60 frames per second: 1 gives 60, 2 gives
        // 30 and 1.5 gives 40. The check above keeps zero out of the division.
        if (coef > 0.0) payload["FPS"] = static_cast<int>(60.0 / coef);
    }
    return payload;
}

// Returns whether the client took the event, which sendOnce relies on. The cut to the caps comes
// last so that the common fields and the game-play id are covered by it too.
bool PlatformAnalyticsManager::send(const std::string& name, nlohmann::json payload, bool addGamePlayId) {
    if (!ready() || !client_.takesEvents()) return false;
    payload = common(std::move(payload));
    if (addGamePlayId) payload["GamePlayId"] = gamePlayId_;
    cutToCaps(payload);
    return client_.customEvent(name, std::move(payload));
}

// The client refuses an event with an over-long key or value: cut them to its caps instead. In place,
// since nearly every key and value fits already.
void PlatformAnalyticsManager::cutToCaps(nlohmann::json& payload) const {
    const std::size_t keyCap = client_.maxKeyLength(), valueCap = client_.maxValueLength();
    bool longKey = false;
    for (auto& [key, value] : payload.items()) {
        // Lengths are counted in UTF-16 units, not bytes, so accented text is not cut too early.
        // Only texts at the top level of the payload are measured; numbers, nulls and nested
        // values pass as they are.
        if (value.is_string() && telemetry::utf16Length(value.get_ref<const std::string&>()) > valueCap)
            value = telemetry::cutToUtf16Length(value.get_ref<const std::string&>(), valueCap);
        longKey = longKey || telemetry::utf16Length(key) > keyCap;
    }
    if (!longKey) return;
    nlohmann::json cut = nlohmann::json::object();
    // Keys of a JSON object cannot be changed in place, so a new object is filled and the values
    // moved over. Two keys that become equal once cut share one entry, and the later one in key
    // order wins.
    for (auto& [key, value] : payload.items()) cut[telemetry::cutToUtf16Length(key, keyCap)] = std::move(value);
    payload = std::move(cut);
}

void PlatformAnalyticsManager::trackCustomEvent(const std::string& type, const nlohmann::json& payload,
                                                bool addGamePlayId) {
    send(type, payload, addGamePlayId);
}

void PlatformAnalyticsManager::trackPageView(const std::string& pageName, bool addGamePlayId) {
    if (!ready()) return;
    // The counter starts at -1, so the first page view is step 0. It moves before sending, so a
    // view the client refuses still uses up its number.
    ++pageViewStep_;
    send("Pageview", {{"PageName", pageName}, {"Step", pageViewStep_}}, addGamePlayId);
}

bool PlatformAnalyticsManager::wasSent(const std::string& key, std::set<std::string>& sent, bool& loaded,
                                       const std::string& entry) const {
    if (!loaded) {
        // Marked as loaded even without a storage, in which case the set starts empty and is not
        // read again. The method is const, yet it fills the caller's set and flag through the
        // references.
        loaded = true;
        if (ILocalStorage* storage = CommonManager::instance().localStorage()) {
            // The list is comma-separated: "1,2,5" gives the entries 1, 2 and 5. An entry must
            // therefore hold no comma itself, or it would be read back as two.
            std::stringstream list(storage->getValue(key).textForm());
            for (std::string item; std::getline(list, item, ',');)
                if (!item.empty()) sent.insert(item);
        }
    }
    return sent.count(entry) != 0;
}

void PlatformAnalyticsManager::sendOnce(const std::string& key, std::set<std::string>& sent, bool& loaded,
                                        const std::string& entry, const std::string& name, nlohmann::json payload,
                                        bool addGamePlayId) {
    if (wasSent(key, sent, loaded, entry)) return;
    ILocalStorage* storage = CommonManager::instance().localStorage();
    // Remembered only once the client has taken the event: a refused one goes again next time.
    if (!send(name, std::move(payload), addGamePlayId)) return;
    // The set is updated before the storage check, so without a storage the event still goes only
    // once per run.
    sent.insert(entry);
    if (storage == nullptr) return;
    std::string joined = storage->getValue(key).textForm();
    // The entry is added to the stored text: "1,2" and entry 5 give "1,2,5", while an empty list
    // gives just "5".
    joined += (joined.empty() ? "" : ",") + entry;
    storage->saveValue(key, LocalValue(joined), true);
}

void PlatformAnalyticsManager::trackFueEvent(const FUEAnalyticsData& data, bool addGamePlayId) {
    if (!ready() || !client_.takesEvents()) return;
    // Steps come again and again in play (every swipe): ask before the event is built.
    const std::string entry = std::to_string(data.step);
    if (wasSent(FUE_STORAGE_KEY, fueSent_, fueLoaded_, entry)) return;
    sendOnce(FUE_STORAGE_KEY, fueSent_, fueLoaded_, entry, data.tag,
             {{"StepName", data.stepName}, {"StepNumber", data.step}}, addGamePlayId);
}

void PlatformAnalyticsManager::trackStageCheckEvent(const std::string& stageId, int currentStars, int needStars) {
    if (!ready()) return;
    // Exactly enough stars is a pass: 30 of 30 gives "StagePassed".
    const std::string action = currentStars >= needStars ? "StagePassed" : "StageFailed";
    nlohmann::json payload = {{"Action", action}, {"TotalStarsEarned", currentStars}, {"TotalStarsNeeded", needStars}};
    if (const IFloorsManager* floors = CommonManager::instance().floorsManager()) {
        if (const Floor* floor = floors->getFloorById(stageId)) payload["StageNumber"] = floor->floorIndex();
    }
    // The action is part of the remembered entry, so one stage can report a failure and later a
    // pass, each once.
    sendOnce(STAGES_STORAGE_KEY, stagesSent_, stagesLoaded_, stageId + action, "StageCheck", std::move(payload), false);
}

int PlatformAnalyticsManager::tryNumber() const {
    const IFloorsManager* floors = CommonManager::instance().floorsManager();
    // Calling an empty std::function would throw, so it is tested first.
    IAnalyticsCollector* records = records_ ? records_() : nullptr;
    if (floors == nullptr || records == nullptr) return 1;
    const int index = floors->currentLevelPlay();
    const auto floorId = floors->getFloorIdByGlobalIndex(index);
    if (!floorId) return 1;
    const auto record = records->getLevelAnalytics(*floorId, floors->getLevelIdByGlobalIndex(index));
    // The record holds the tries counted so far, so 2 tries make this the third. A level without a
    // record is on its first.
    return record ? record->tries + 1 : 1;
}

void PlatformAnalyticsManager::trackBeginGamePlay(const std::string&, bool isReplay, const std::string&,
                                                  const std::string&) {
    if (!ready()) return;
    // Kept for trackEndGamePlay, whose data does not say whether the game was a replay.
    replay_ = isReplay;
    send("BeginGamePlay",
         {{"RageLevel", inventoryQuantity("rage-level")},
          {"Level", levelText()},
          {"TryNumber", tryNumber()},
          {"IsReplay", isReplay}},
         true);
}

void PlatformAnalyticsManager::trackPauseGamePlay(const std::string&, double, const nlohmann::json& payload,
                                                  bool addGamePlay) {
    nlohmann::json p = payload.is_object() ? payload : nlohmann::json::object();
    // Written after copying the payload, so it replaces a "Level" the caller may have set. The
    // level argument itself is not used.
    p["Level"] = levelText();
    send("PauseGamePlay", std::move(p), addGamePlay);
}

void PlatformAnalyticsManager::trackResumeGamePlay(const std::string&, const std::string&, const std::string&,
                                                   const nlohmann::json& payload, bool addGamePlay) {
    nlohmann::json p = payload.is_object() ? payload : nlohmann::json::object();
    p["Level"] = levelText();
    send("ResumeGamePlay", std::move(p), addGamePlay);
}

void PlatformAnalyticsManager::trackEndGamePlay(const EndGamePlayAnalyticsData& data) {
    const bool replay = replay_;
    // Cleared before the readiness check, so a game that ends while tracking is off does not mark
    // the next one as a replay.
    replay_ = false;
    if (!ready()) return;
    nlohmann::json p = {{"Level", levelText()}};
    setWhenSet(p, "EndState", data.endState);
    // A negative number means the value is not known and is left out, while 0 is a real result and
    // is sent.
    if (data.score >= 0) p["Score"] = data.score;
    setWhenSet(p, "FailType", data.failType);
    if (data.starsEarned >= 0) p["StarsEarned"] = data.starsEarned;
    if (data.timeLeft >= 0) p["TimeLeft"] = data.timeLeft;
    if (data.tryNumber >= 0) p["TryNumber"] = data.tryNumber;
    if (data.timeEarned >= 0) p["TimeEarned"] = data.timeEarned;
    if (data.timeSpent >= 0) p["TimeSpent"] = data.timeSpent;
    p["IsReplay"] = replay;
    send("EndGamePlay", std::move(p), true);
}

void PlatformAnalyticsManager::trackPurchaseVirtual(const PurchaseVirtualAnalyticsData& data, bool addGamePlayId) {
    if (!ready()) return;
    nlohmann::json p = transactionPayload(data.transactionId, data.transactionProvider, data.itemType);
    setWhenSet(p, "PaymentItemName", data.paymentItemName);
    setWhenSet(p, "PaymentItemType", data.paymentItemType);
    setWhenSet(p, "PaymentItemKey", data.paymentItemKey);
    setWhenSet(p, "TransactionResult", data.purchaseAction);
    setWhenSet(p, "Location", data.location);
    setWhenSet(p, "ItemKey", data.itemKey);
    setWhenSet(p, "ItemName", data.itemName);
    if (data.itemQuantity != 0) p["ItemQuantity"] = data.itemQuantity;
    // Sent even when it is 0, unlike the item quantity above, and never below it: -5 becomes 0.
    p["PaymentItemQuantity"] = std::max(0, data.paymentItemQuantity);
    send("PurchaseVirtual", std::move(p), addGamePlayId);
}

void PlatformAnalyticsManager::trackPurchase(const PurchaseAnalyticsData& in, bool addGamePlayId) {
    if (!ready()) return;
    PurchaseAnalyticsData data = in;
    if (data.location == "LevelSelect")
        data.levelInGame.clear();
    else if (data.levelInGame.empty())
        data.levelInGame = levelText();
    double price = 0.0;
    std::string currency = data.currencyCode;
    // A price text decides both the number and the currency, overriding the given currency code.
    // Without one, the price is 0 and the given code stays.
    if (!data.amount.empty()) {
        // Grouped prices read whole: "$1,299.00" is 1299 with the code "$".
        const CurrencyEntity parsed = Utils::parsePrice(data.amount);
        price = parsed.number();
        currency = parsed.code();
    }
    nlohmann::json p = transactionPayload(data.transactionId, data.transactionProvider, data.itemType);
    setWhenSet(p, "Location", data.location);
    setWhenSet(p, "TransactionResult", data.action);
    p["Amount"] = price;
    p["TaxAmount"] = data.taxAmount;
    setWhenSet(p, "ItemKey", data.itemKey);
    setWhenSet(p, "ItemName", data.itemName);
    setWhenSet(p, "ItemQuantity", data.itemQuantity);
    p["CurrencyCode"] = textOrNull(currency);
    p["Price"] = price;
    send("Purchase", std::move(p), addGamePlayId);
}

void PlatformAnalyticsManager::trackInventoryUpdate(const InventoryUpdateAnalyticsData& data, bool addGamePlayId) {
    if (!ready()) return;
    nlohmann::json p = nlohmann::json::object();
    setWhenSet(p, "ItemType", data.itemType);
    setWhenSet(p, "Type", data.type);
    setWhenSet(p, "TransactionId", data.transactionId);
    setWhenSet(p, "TransactionProvider", data.transactionProvider);
    setWhenSet(p, "Location", data.location);
    // The key and name are present in each inventory event, as null when empty, while the texts
    // above are left out.
    p["ItemKey"] = textOrNull(data.itemKey);
    p["ItemName"] = textOrNull(data.itemName);
    p["ItemQuantity"] = data.itemQuantity;
    send(INVENTORY_UPDATE_EVENT, std::move(p), addGamePlayId);
}

void PlatformAnalyticsManager::trackInventoryRageLost() {
    if (!ready()) return;
    std::string key = "rage-level";
    if (const IRageManager* rage = CommonManager::instance().rageManager()) {
        // Looks one level above the count now held: with 2 in the inventory, the key of level 3 is
        // reported as lost. If there is no such key or no rage manager, the plain "rage-level" is
        // used.
        if (auto k = rage->getRageKeyByRageLevel(inventoryQuantity("rage-level") + 1)) key = *k;
    }
    InventoryUpdateAnalyticsData data;
    data.location = "EndGame";
    data.type = "Lose";
    data.itemType = "Rage";
    data.itemKey = data.itemName = key;
    // A loss is reported as a negative change of one.
    data.itemQuantity = -1;
    trackInventoryUpdate(data, false);
}

void PlatformAnalyticsManager::trackEnsSession() {
    if (!ready()) return;
    // Goes straight to the client rather than through send, so takesEvents is not asked and
    // nothing is cut. The null payload leaves just the common fields.
    client_.endSession(common(nullptr));
}

void PlatformAnalyticsManager::trackUserIdentity(const std::string& identity, const std::string& identityProvider) {
    // Checks only that initializing has begun, not whether tracking is active, so an identity is
    // also passed on while deactivated.
    if (!initialized_) return;
    client_.userIdentity(identity, identityProvider, common(nullptr));
}

}  // namespace quorvale
