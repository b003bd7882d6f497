/*
 * Builds the surroundings a store screen needs and takes them down again. The fixture's
 * constructor registers the fakes with the shared CommonManager, paints the textures, loads prices
 * and coin packs, then starts the billing client and sets the hooks. A test then opens a store
 * through openInGameStore(), which turns sword keys into level data and hands the panel to
 * openStore(). The destructor unhooks everything, because the registry and the hooks point into
 * the fixture.
 */
#include "StoreTestSupport.hpp"

#include "toolkit/flump/FlumpTestSupport.hpp"

namespace quorvale::testing {

bool StoreAssets::hasAtlas(const std::string& name) const { return atlases.count(name) != 0; }

// Only an atlas that was present is noted, so removing an absent name, or the same one twice, adds
// no further entry.
void StoreAssets::removeTextureAtlas(const std::string& name, bool) {
    if (atlases.erase(name) != 0) removedAtlases.push_back(name);
}

void StoreAssets::finishLoading() {
    // The atlas appears only if something was queued, and before the base call, so whatever that
    // call sets off already finds it.
    if (!queue.empty()) atlases.insert(StorePanelBase::ATLAS);
    FakeAssetManager::finishLoading();
}

// library() is static, so it can build the argument before the base class exists.
MonkLibrary::MonkLibrary() : ScriptedFlump(library()) { onlyLibrary = MonkAnimation::LIBRARY; }

std::shared_ptr<flump::Library> MonkLibrary::library() {
    using namespace quorvale::flumptest;
    auto steps = [](int frames) { return layer("monk", {key(0, frames, {{"ref", "robe"}})}); };
    return makeLibrary({{"robe", kMonk}},
                       {movie(MonkAnimation::FALL, {steps(6)}), movie(MonkAnimation::IDLE, {steps(10)})});
}

void TestWeapons::add(const std::string& key, bool timed, int value) {
    engine::SwordConfig sword;
    sword.key = key;
    sword.isTimed = timed;
    (timed ? sword.time : sword.hits) = value;
    swords[key] = sword;
}

void TestWeapons::deserializeSwords(const pugi::xml_node&) {}

// Null for a key never added. The pointer leads into the map, so it stays valid while other swords
// are added, and adding the same key again changes what it shows.
const engine::SwordConfig* TestWeapons::getSwordConfig(const std::string& key) const {
    auto it = swords.find(key);
    return it == swords.end() ? nullptr : &it->second;
}

// Stays empty even after add(); swords are found here only by key.
std::vector<std::string> TestWeapons::getSwordKeys() const { return {}; }

void TestWeapons::deserializeFBConfig(const pugi::xml_node&) {}

const FBConfig* TestWeapons::facebookConfig() const { return nullptr; }

void TestGate::init() {}

IAppPurchaseAPI* TestGate::currentPurchaseClient() const { return client; }

bool TestGate::checkShowStore() { return true; }

std::shared_ptr<platform::DisplayObject> TestGate::showStore(const InAppStorePanelData&, const IAnalyticsObject&,
                                                             bool) {
    return nullptr;
}

bool TestGate::hadTransactions() const { return false; }

StoreFixture::StoreFixture() {
    auto& registry = CommonManager::instance();
    // Starts from the base fixture's pictures, so the store's own names below join them.
    storeAssets.textures = assets.textures;
    storeAssets.knownFolders.insert("assets/1x/panels/store");
    registry.setAssetManager(&storeAssets);
    registry.setFlumpAnimation(&monkLibrary);
    registry.setConfigsManager(&weapons);
    registry.setAnalyticsManager(&telemetry);
    registry.setInAppManager(&gate);
    telemetry.initialize();
    auto color = [&](const std::string& name, int w, int h, std::uint32_t argb) {
        storeAssets.textures[name] = platform::Texture::fromColor(w, h, argb);
    };
    color("shop_base", 130, 240, 0xFF8A5A2B);
    color("btn_close_normal", 30, 30, 0xFFC03030);
    color("shop_renderer_back", 79, 83, 0xFF5A47A8);
    color("shop_renderer_back_press", 79, 83, 0xFF3F2F86);
    color("shop_option_coinBase", 79, 83, 0xFF2F7E8A);
    color("btn_confirm_normal", 24, 24, 0xFF3FB56B);
    color("btn_cancel_normal", 24, 24, 0xFFB0452F);
    color("shop_coin", 12, 12, 0xFFFFD23C);
    color("shop_weaponIcon_time", 10, 10, 0xFFFFF7DC);
    color("shop_weaponIcon_hit", 10, 10, 0xFFFFB23C);
    color("shop_free", 30, 16, 0xFF3FB56B);
    color("shop_discountBase", 40, 26, 0xFFD8372F);
    // Names run from discountFont/0000 to discountFont/0011: 7 gives "00" + "0" + "7", while 11
    // gets no extra zero.
    for (int i = 0; i <= 11; ++i)
        color("discountFont/00" + std::string(i < 10 ? "0" : "") + std::to_string(i), 6, 10, 0xFFFFFFFF);
    color("balance_Back_rageMeter", 90, 24, 0xFF402060);
    color("btn_add_normal", 20, 20, 0xFF30A030);
    color("result_purchaseSuccessful", 120, 60, 0xFF20C060);
    for (const char* key : {"sword_hit_club", "sword_hit_axe", "sword_hit_doubleblade", "sword_time_laserbeam",
                            "pack.10", "pack.45", "pack.120", "pack.250"}) {
        color(key, 60, 60, kIcon);
    }
    pugi::xml_document units;
    // The keys priced here are the ones given weapon settings below, so getSwordConfig() answers
    // for each of them.
    const std::string markup = storeFile({{"sword_hit_club", 60},
                                          {"sword_hit_axe", 1500},
                                          {"sword_hit_doubleblade", 200},
                                          {"sword_time_laserbeam", 90}});
    EXPECT_TRUE(units.load_string(markup.c_str()));
    shop.initialize(units);
    weapons.add("sword_hit_club", false, 3);
    weapons.add("sword_hit_axe", false, 5);
    weapons.add("sword_hit_doubleblade", false, 4);
    weapons.add("sword_time_laserbeam", true, 90);

    pugi::xml_document packs;
    // Each pu matches a billing product and an icon painted above. The amount comes from quantity,
    // not from the name: pack.250 carries 1500.
    EXPECT_TRUE(packs.load_string(R"(<inAppStore>
            <item pu="pack.10" key="currency-soft" quantity="10"/>
            <item pu="pack.45" key="currency-soft" quantity="45"/>
            <item pu="pack.120" key="currency-soft" quantity="120"/>
            <item pu="pack.250" key="currency-soft" quantity="1500"/></inAppStore>)"));
    InAppPurchaseData::load(packs);
    billing.details = {{"pack.10", "Handful", "", "$0.99"},
                       {"pack.45", "Bag", "", "$3.99"},
                       {"pack.120", "Chest", "", "$9.99"},
                       {"pack.250", "Vault", "", "$19.99"}};
    // billing and connectivity are declared before client in the fixture, so they are destroyed
    // after it.
    client = std::make_unique<AndroidPurchaseAPI>(billing, &connectivity, BillingKeys::store().publicKeyBase64());
    client->init();
    // The gate only borrows the pointer; the fixture keeps ownership.
    gate.client = client.get();

    CoinStoreHooks hooks;
    // The hooks read online and wallClock at each call, so a test can change either while a store
    // is open.
    hooks.isConnected = [this] { return online; };
    hooks.showNoConnection = [this] { hookScreens.push_back("no connection"); };
    hooks.showStoreError = [this](const std::string& type, std::function<void()>) { hookScreens.push_back(type); };
    hooks.epochMs = [this] { return wallClock; };
    CoinStoreHooks::set(hooks);
}

StoreFixture::~StoreFixture() {
    turn();
    auto& registry = CommonManager::instance();
    // The registry outlives the fixture and holds plain pointers to its members, so each must be
    // cleared before they are destroyed.
    registry.setInAppManager(nullptr);
    registry.setAnalyticsManager(nullptr);
    registry.setConfigsManager(nullptr);
    registry.setFlumpAnimation(nullptr);
    // Goes back to the base fixture's assets rather than null, since the base part is still alive
    // at this point.
    registry.setAssetManager(&assets);
    CoinStoreHooks::set({});
    InAppPurchaseData::reset();
}

InGameStorePanelData StoreFixture::storeData(const std::vector<std::string>& keys, int levelIndex) {
    std::string items;
    // Joins the keys with semicolons: "a" and "b" give "a;b", and an empty list gives an empty pu.
    for (const auto& key : keys) items += (items.empty() ? "" : ";") + key;
    InGameStorePanelData data(
        levelWithSettings("005", levelIndex, "<settings time='60'><store pu='" + items + "'/></settings>"));
    data.currentLevelIndex = levelIndex;
    return data;
}

std::shared_ptr<InGameStorePanel> StoreFixture::openInGameStore(const std::vector<std::string>& keys) {
    return openStore(std::make_shared<InGameStorePanel>(storeData(keys), &video));
}

int StoreFixture::coins() const { return inventory.getQuantity(CatalogItemKey::CURRENCY_SOFT); }

}  // namespace quorvale::testing
