/*
 * Carries the game from launch to the hand-over as a chain of callbacks: each load, when its ratio
 * reaches 1, starts the next stage, and stage_ records how far the chain has come. The logo runs
 * beside the chain and ends on its own, by animation or by tap. Both paths meet in maybeReady(),
 * which lets the start-up finish once the sounds are initialised and logoEnded_ is set. firstRun_,
 * read at the very beginning, decides whether the logo can be skipped, which files are loaded and
 * how the inventory is filled. Services are looked up in CommonManager and may be absent; most
 * steps are then skipped, so the chain still reaches its end.
 */
#include "play/StartUpLoader.hpp"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IConfigsManager.hpp"
#include "app/api/IDailyRewardsManager.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/ILocalStorage.hpp"
#include "app/api/ILocalizationManager.hpp"
#include "app/api/INotificationManager.hpp"
#include "app/api/IRageManager.hpp"
#include "app/api/ISocialManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/api/IStore.hpp"
#include "app/api/IUserData.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/main/MainClipBase.hpp"
#include "app/net/AssetsUpdateManager.hpp"
#include "app/sound/SoundClip.hpp"
#include "app/sound/SoundClipParams.hpp"
#include "app/sound/SoundManagerEvent.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "app/storage/LocalValue.hpp"
#include "app/utils/Utils.hpp"
#include "platform/Digest.hpp"
#include "platform/Files.hpp"
#include "platform/Runtime.hpp"
#include "platform/audio/AudioBackend.hpp"
#include "platform/display/Stage.hpp"
#include "platform/files/FileSystem.hpp"
#include "progress/inventory/FirstUserScript.hpp"
#include "toolkit/logo/KivLogo.hpp"
#include "toolkit/logo/KivLogoEvent.hpp"
#include "toolkit/touch/GestureController.hpp"
#include "toolkit/touch/GestureControllerEvent.hpp"
#include "toolkit/touch/GesturesConfig.hpp"
#include "toolkit/touch/TapGestureDetector.hpp"

namespace quorvale {

namespace {
// Puts the whole-number scale in place of the first "{0}": with a factor of 2,
// "assets/{0}x/common" becomes "assets/2x/common". A path without the mark, such as
// "assets/2x/fonts", comes back unchanged. The cast matters, since to_string on a floating-point
// value would write decimals into the path.
std::string withScale(std::string folder) {
    auto at = folder.find("{0}");
    if (at != std::string::npos) {
        folder.replace(at, 3, std::to_string(static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR)));
    }
    return folder;
}

void tagLoading(const std::string& key) {
    if (auto* analytics = CommonManager::instance().analyticsManager()) analytics->onTagEvent("loading", {{key, "1"}});
}
}  // namespace

// The root is kept by reference and the backend as a plain pointer, so both have to outlive the
// loader.
StartUpLoader::StartUpLoader(platform::Sprite& root, platform::AudioBackend* audio, std::function<void()> ready)
    : root_(root), audio_(audio), ready_(std::move(ready)) {}

// The asset manager's callbacks hold their own share of alive_, so clearing it makes a load that
// finishes later return before it touches this object. The sound listeners capture this without
// such a flag and have to be removed here.
StartUpLoader::~StartUpLoader() {
    *alive_ = false;
    if (logo_) logo_->destroy();
    if (logoSkip_) logoSkip_->destroy();
    if (auto* sounds = CommonManager::instance().soundManager()) sounds->removeAllListeners(this);
}

void StartUpLoader::start() {
    if (stage_ != Stage::NotStarted) return;
    stage_ = Stage::StartUpFolders;
    // The record comes first because onLogoLoaded(), loadConfigs() and wireInventory() all depend
    // on firstRun_.
    readUserRecord();
    if (Utils::CHEAT_SHOW_LOGO) {
        startLogo();
    } else {
        // With no logo to wait for, maybeReady() depends on the sounds alone.
        logoEnded_ = true;
    }
    loadStartUpFolders();
}

void StartUpLoader::readUserRecord() {
    auto& registry = CommonManager::instance();
    // The user record reads its stored form (none: a first run) and reports the first-use step of it.
    LocalValue stored =
        registry.localStorage() != nullptr ? registry.localStorage()->getValue("userData") : LocalValue();
    if (auto* user = registry.user()) {
        // A stored value that is not XML is passed on as an empty node, the same as no record; the
        // user object then decides whether this is a first run.
        user->initialize(stored.isXml() ? stored.xml() : pugi::xml_node());
        firstRun_ = user->atFirst();
    } else {
        // Without a user object, the mere presence of a stored value makes this a later run.
        firstRun_ = stored.isNull();
    }
}

void StartUpLoader::startLogo() {
    KivLogo::Services services;
    if (audio_ != nullptr) {
        // The pointer is copied so that the sound callback captures the backend and not the
        // loader.
        auto* audio = audio_;
        services.sound = [audio]() -> std::shared_ptr<ISoundClip> {
            auto bytes = platform::Files::read(platform::Files::applicationFolder() / KivLogo::SOUND_FILE);
            if (!bytes) return nullptr;
            auto sound = audio->loadSound(*bytes, "kivandorLogo");
            if (!sound) return nullptr;
            // A clip of no manager: no sound type mutes it, as on the device.
            return std::make_shared<SoundClip>(*audio, std::move(sound), SoundClipParams("kivandorLogo"));
        };
    }
    logo_ = KivLogo::create(std::move(services));
    // The listeners are attached before initialize(), so an event sent from within that call is
    // heard too.
    logo_->addEventListener(KivLogoEvent::ANIMATION_END, this, [this](platform::Event&) { onLogoEnd(); });
    logo_->addEventListener(KivLogoEvent::ANIMATION_LOADED, this, [this](platform::Event&) { onLogoLoaded(); });
    root_.addChild(logo_);
    logo_->initialize();
}

void StartUpLoader::onLogoLoaded() {
    if (logo_) logo_->removeEventListener(KivLogoEvent::ANIMATION_LOADED, this);
    // The tap detector is set up once, and not at all on a first run, where the logo plays to its
    // end.
    if (firstRun_ || !Utils::SKIP_LOGO_IF_NOT_AT_FIRS || logoSkip_) return;
    platform::Stage* stage = root_.stage();
    // Taps are taken from the stage; while the root is not on one, the logo cannot be skipped.
    if (stage == nullptr) return;
    logoSkip_ = std::make_shared<GestureController>();
    logoSkip_->addDetector(std::make_shared<TapGestureDetector>());
    logoSkip_->initialize(stage->shared_from_this());
    logoSkip_->addEventListener(GestureControllerEvent::TAP, this, [this](platform::Event&) { onLogoEnd(); });
}

// Reached from the animation's end and from a tap. The flag is set first, so whichever comes
// second does nothing and the logo is taken down once.
void StartUpLoader::onLogoEnd() {
    if (logoEnded_) return;
    logoEnded_ = true;
    if (logoSkip_) {
        logoSkip_->removeAllListeners(this);
        logoSkip_->destroy();
        platform::Runtime::get().disposeLater(std::move(logoSkip_));  // we may be inside its tap
    }
    root_.dispatchEventWith(KivLogoEvent::ANIMATION_END, true);
    if (logo_) {
        logo_->removeAllListeners(this);
        logo_->destroy();
        logo_->removeFromParent();
        // The logo may be the sender of the event being handled, so its release is put off just
        // like the tap controller's.
        platform::Runtime::get().disposeLater(std::move(logo_));
    }
    maybeReady();
}

void StartUpLoader::loadStartUpFolders() {
    auto* assets = CommonManager::instance().assetManager();
    auto* storage = CommonManager::instance().localStorage();
    // With nothing to load, the chain jumps straight to the wiring, which copes with missing
    // documents, and goes on to the sounds from there.
    if (assets == nullptr) {
        Trace::warning("StartUpLoader: no asset manager; nothing to load");
        onConfigsLoaded();
        return;
    }
    assets->setVerbose(false);
    for (const auto& folder : START_UP_FOLDERS) assets->enqueue(withScale(folder));
    bool hasUpdate = false;
    // "0" marks an update that no longer fits this version of the game.
    LocalValue updateVersion = storage != nullptr ? storage->getValue("assetsUpdateVersion") : LocalValue();
    // A version that is not null can only have come from storage, so storage is used below without
    // another check.
    if (!updateVersion.isNull() && updateVersion.textForm() != "0") {
        std::string base = storage->getValue("assetsUpdateBasePath").textForm();
        // Without both folder parts there is no path to the description, and the start-up goes on
        // without the update.
        if (platform::Files::storageFolder().empty() || base.empty()) {
            hasUpdate = false;
        } else {
            assets->addToLoadQueue(
                (platform::Files::storageFolder() / base / AssetsUpdateManager::UPDATE_DESCRIPTION_FILE_NAME).string());
            hasUpdate = true;
        }
    }
    auto alive = alive_;
    assets->loadQueue([this, alive, hasUpdate](double ratio) {
        // This first load reports no progress; the bar starts to move with the settings.
        if (!*alive || ratio < 1.0) return;
        // The update is applied before the settings are queued, so the list of replaced files is
        // in place for the settings and the configuration files.
        if (hasUpdate) applyUpdateDescription();
        loadSettings();
    });
}

void StartUpLoader::applyUpdateDescription() {
    auto* assets = CommonManager::instance().assetManager();
    auto* storage = CommonManager::instance().localStorage();
    // The list is emptied first, so the early returns below leave no file replaced.
    assets->setUpdatedFiles({});
    const pugi::xml_document* description = assets->getConfigXML("updateDescription");
    if (description == nullptr) return;
    auto root = description->document_element();
    // The update counts only for the game version it names. If it says "1.2" and the stored
    // version is "1.3", "0" is saved and the next start does not queue the description at all.
    if (std::string(root.attribute("gameversion").value()) != storage->getValue("gameVersion").textForm()) {
        storage->saveValue("assetsUpdateVersion", "0");
        return;
    }
    std::vector<UpdatedFile> files = updatedFiles(root);
    assets->setUpdatedFiles(files);
}

void StartUpLoader::loadSettings() {
    stage_ = Stage::Settings;
    auto* assets = CommonManager::instance().assetManager();
    assets->addToLoadQueue("assets/config/settings.xml");
    // The settings fill the first tenth of the bar: half loaded shows as 0.05.
    loadBatch(*assets, 0.0, 0.1, &StartUpLoader::onSettingsLoaded);
}

void StartUpLoader::onSettingsLoaded() {
    auto* assets = CommonManager::instance().assetManager();
    if (const auto* settings = assets->getConfigXML("settings")) {
        // The names have to be known to the asset manager before loadConfigs() queues the files;
        // without a settings document the start-up still goes on.
        assets->setEncryptedXMLNames(settingsNames(settings->document_element()));
    } else {
        Trace::warning("Some problem with settings");
    }
    loadConfigs();
}

void StartUpLoader::loadConfigs() {
    stage_ = Stage::Configuration;
    auto* assets = CommonManager::instance().assetManager();
    for (const auto& file : CONFIG_FILES) assets->addToLoadQueue("assets/config/" + file);
    if (firstRun_) assets->addToLoadQueue("assets/config/" + FIRST_RUN_INVENTORY_FILE);
    // Takes the bar from 0.1 to 0.8: at half of the batch it shows 0.1 + 0.7 x 0.5 = 0.45.
    loadBatch(*assets, 0.1, 0.7, &StartUpLoader::onConfigsLoaded);
}

// The batch's last ratio is reported before done runs, so the bar is at from + weight when the
// next stage begins. The callback keeps its own copies of the range and of alive_, as it runs
// after this method has returned.
void StartUpLoader::loadBatch(IKivAssetManager& assets, double from, double weight, void (StartUpLoader::*done)()) {
    auto alive = alive_;
    assets.loadQueue([this, alive, from, weight, done](double ratio) {
        if (!*alive) return;
        progress(from + weight * ratio);
        if (ratio >= 1.0) (this->*done)();
    });
}

void StartUpLoader::wireServices() {
    auto& registry = CommonManager::instance();
    auto* assets = registry.assetManager();
    // A missing document gives an empty node instead of stopping the wiring. In pugixml the
    // children of an empty node are empty as well, so the lookups below need no checks of their
    // own.
    auto config = [assets](const char* name) -> pugi::xml_node {
        const pugi::xml_document* document = assets != nullptr ? assets->getConfigXML(name) : nullptr;
        if (document == nullptr) {
            Trace::warning(std::string("StartUpLoader: the configuration \"") + name + "\" is missing");
            return {};
        }
        return document->document_element();
    };
    if (auto* store = registry.store()) store->initialize(config("store"));
    wireInventory();
    pugi::xml_node gameConfig = config("gameConfig");
    pugi::xml_node rages = gameConfig.child("ragemechanics");
    if (auto* inventory = registry.inventory()) {
        // The limit is the number of "rage" elements: three of them give 3, and a missing
        // configuration gives 0.
        inventory->setRageLevelLimit(
            static_cast<std::int32_t>(std::distance(rages.children("rage").begin(), rages.children("rage").end())));
    }
    if (auto* rage = registry.rageManager()) {
        rage->deserialize(rages, nullptr);
        rage->initialize();
    }
    if (auto* configs = registry.configsManager()) {
        configs->deserializeSwords(gameConfig.child("swords"));
        configs->deserializeFBConfig(config("facebookConfig"));
    }
    if (auto* daily = registry.dailyRewards()) daily->deserialize(gameConfig.child("dailyRewards"));
    // The user's state is identified after the store, inventory, rage and reward data have been
    // handed over. The daily rewards, already read above, are initialised last, after the
    // notifications.
    if (auto* user = registry.user()) user->identifyState();
    if (auto* notifications = registry.notificationManager()) notifications->initialize();
    if (auto* daily = registry.dailyRewards()) daily->initialize();
}

// The place of setSaver() differs between the two cases. On a first run it comes before the
// script, so the saver is already there when the starting items are given. On a later run it comes
// after the stored items have been read, so no saver is attached while they are being restored.
void StartUpLoader::wireInventory() {
    auto& registry = CommonManager::instance();
    auto* inventory = registry.inventory();
    auto* storage = registry.localStorage();
    if (inventory == nullptr) return;
    if (firstRun_) {
        if (storage != nullptr) inventory->setSaver(storage);
        FirstUserScript::run();
        return;
    }
    // Without storage there is nothing to restore and nowhere to save, so the inventory stays as
    // it was created.
    if (storage == nullptr) return;
    LocalValue stored = storage->getValue(LocalStorageKey::INVENTORY);
    if (stored.isXml()) {
        inventory->deserialize(stored.xml());
    } else if (!stored.isNull()) {
        Trace::warning("StartUpLoader: the stored inventory cannot be read; it is kept as it is");
    }
    inventory->setSaver(storage);
}

// Also called directly when there is no asset manager, which is why assets is checked again before
// each use here.
void StartUpLoader::onConfigsLoaded() {
    auto& registry = CommonManager::instance();
    auto* assets = registry.assetManager();
    wireServices();
    if (auto* storage = registry.localStorage()) storage->flush();
    if (auto* panels = registry.panelManager()) {
        // shared_from_this() requires the root to be owned by a shared_ptr already.
        panels->setRoot(std::static_pointer_cast<platform::DisplayObjectContainer>(root_.shared_from_this()));
    }
    if (auto* floors = registry.floorsManager(); floors != nullptr && assets != nullptr) {
        floors->initialize(assets);
        if (const pugi::xml_document* list = assets->getConfigXML("floors")) floors->deserialize(*list);
    }
    GesturesConfig::load(GesturesConfig::fromAssets());
    if (auto* words = registry.localizationManager(); words != nullptr && assets != nullptr) {
        if (const auto* language = assets->getConfigJson("language")) words->parse(*language);
    }
    tagLoading("4_startSoundLoading");
    progress(0.8);  // where the configuration batch ended: the bar never goes back
    loadSounds();
}

void StartUpLoader::loadSounds() {
    // The stage has to be set before the direct call below, because onSoundsInitialized() ignores
    // calls made in another stage.
    stage_ = Stage::Sounds;
    auto& registry = CommonManager::instance();
    auto* assets = registry.assetManager();
    auto* sounds = registry.soundManager();
    if (sounds == nullptr) {
        onSoundsInitialized();
        return;
    }
    sounds->addEventListener(SoundManagerEvent::LOADING_PROGRESS, this, [this](platform::Event& e) {
        // The sounds fill the last fifth of the bar: a ratio of 0.5 shows as 0.9.
        if (auto* data = e.dataAs<SoundLoadingProgressData>()) progress(0.8 + 0.2 * data->ratio);
    });
    sounds->addEventListener(SoundManagerEvent::INITIALIZED, this, [this](platform::Event&) { onSoundsInitialized(); });
    const pugi::xml_document* list = assets != nullptr ? assets->getConfigXML("sounds") : nullptr;
    if (list != nullptr) {
        auto root = list->document_element();
        sounds->initialize(&root);
    } else {
        Trace::warning("StartUpLoader: no sounds list");
        // The manager is initialised even without a list, since its INITIALIZED event is what
        // moves the start-up on.
        sounds->initialize(nullptr);
    }
}

void StartUpLoader::onSoundsInitialized() {
    // A repeated INITIALIZED event finds the stage already moved on and is ignored.
    if (stage_ != Stage::Sounds) return;
    stage_ = Stage::Loaded;
    if (auto* sounds = CommonManager::instance().soundManager()) {
        sounds->removeAllListeners(this);
        sounds->playSound("startBanzaiVO");
    }
    maybeReady();
}

void StartUpLoader::progress(double ratio) {
    // Stored before the event goes out, so a listener that asks lastRatio() gets the value being
    // reported.
    lastRatio_ = ratio;
    root_.dispatchEventWith(MainClipEvent::PROGRESS, false, MainClipProgressData{ratio});
}

// Called at the logo's end and after the sounds. If the sounds finish first, the stage is Loaded
// but logoEnded_ is false, and the later call from onLogoEnd() passes; in the other order the
// stage holds the first call back.
void StartUpLoader::maybeReady() {
    if (stage_ != Stage::Loaded || !logoEnded_) return;
    // Set before the events are sent, so a call made from one of their listeners returns at the
    // check above and the hand-over happens once.
    stage_ = Stage::Ready;
    root_.dispatchEventWith(MainClipEvent::READY);
    // The full bar is reported after READY, so a listener to both hears READY first.
    progress(1.0);
    tagLoading("game_ready");
    if (auto* analytics = CommonManager::instance().analyticsManager()) {
        analytics->platform().trackFueEvent(FUEAnalyticsData{2, "LoadComplete"});
    }
    if (auto* analytics = CommonManager::instance().analyticsManager()) {
        analytics->onTagEvent("App - Launched",
                              {{"Load Time", static_cast<double>(platform::Runtime::get().nowMs()) / 1000.0},
                               {"Mechanism", "Tapped icon"},
                               {"State", "Launched"}});
    }
    // The hand-over comes last, when the events and reports have gone out; an empty callback is
    // skipped, as calling one would throw.
    if (ready_) ready_();
}

}  // namespace quorvale
