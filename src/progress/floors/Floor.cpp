/*
 * Tracks which levels of a floor are open and prepares them for play one at a time. A request goes
 * through start, buildConfig, loadLevelObjects and loadSounds, each handing on to the next, mostly
 * from loading callbacks, and working on the front of requests_. Success and failure both end in
 * finish, which stores or drops the configuration, reports and starts the next request. Callbacks
 * hold a copy of alive_ so that they can tell when the floor is gone.
 */
#include "progress/floors/Floor.hpp"

#include <algorithm>
#include <random>

#include "app/api/IAnalyticsCollector.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IKivAssetManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/sound/SoundManagerEvent.hpp"
#include "app/utils/Utils.hpp"
#include "engine/core/LevelIssues.hpp"
#include "engine/level/LevelConfig.hpp"
#include "platform/Runtime.hpp"
#include "progress/floors/FloorsManager.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "progress/requirements/CheckFloorBehavior.hpp"
#include "progress/requirements/FloorRequirements.hpp"

namespace quorvale {

namespace {
// Null when there is no analytics manager or no collector, so callers must check before use.
ILevelCompleteSummary* levelSummary() {
    IAnalyticsManager* analytics = CommonManager::instance().analyticsManager();
    IAnalyticsCollector* collector = analytics != nullptr ? analytics->collector() : nullptr;
    return collector != nullptr ? &collector->levelCompleteSummury() : nullptr;
}

// A level counts as completed when the inventory holds its star; without an inventory no level
// does.
bool hasStar(const std::string& levelId) {
    const IUserInventory* inventory = CommonManager::instance().inventory();
    return inventory != nullptr && inventory->getQuantity(CatalogItemKey::getLevelStarKeyFrom(levelId)) > 0;
}
}  // namespace

Floor::Floor(FloorsManager* owner) : owner_(owner), random_(std::random_device{}()) {}

Floor::~Floor() {
    *alive_ = false;
    if (auto* sounds = CommonManager::instance().soundManager()) sounds->removeAllListeners(this);
}

void Floor::initialize(const pugi::xml_node& xml, int floorIndex) {
    floorConfig_.deserialize(xml);
    isComingSoon_ = std::string(xml.attribute("comingSoon").value()) == "true";
    floorIndex_ = floorIndex;
    IKivAssetManager* assets = owner_ != nullptr ? owner_->assets() : nullptr;
    levels_.initialize(assets);
    const pugi::xml_document* file =
        assets != nullptr && !floorConfig_.xmlId.empty() ? assets->getConfigXML(floorConfig_.xmlId) : nullptr;
    // Without a floor file an empty node is passed on instead of a null pointer.
    levels_.deserialize(file != nullptr ? file->document_element() : pugi::xml_node(), "floor " + floorConfig_.id);
}

void Floor::checkFloorRequirements(bool afterLoading) {
    // Tested only while locked: once open, a floor is not locked again here, even if its
    // requirements no longer hold.
    if (locked_) locked_ = !CheckFloorBehavior::check(floorConfig_.requirements, floorConfig_.unlockKey);
    // A floor found open right after loading counts its unlock animation as played, so only a
    // later unlocking is left to be shown.
    if (afterLoading) animationUnlockPlayed_ = !locked_;
    if (locked_) return;
    const int count = static_cast<int>(levels_.levelIds().size());
    // Levels before the first closed one are not tested again. The flags start as a single false,
    // so with 10 levels the first pass overwrites flag 0 and appends nine more; with flags true,
    // true, false a later pass starts at index 2.
    auto firstClosed = std::find(openFlags_.begin(), openFlags_.end(), false);
    if (firstClosed == openFlags_.end()) return;
    for (int index = static_cast<int>(firstClosed - openFlags_.begin()); index < count; ++index) {
        const bool open = CheckLevelBehavior::check(levels_.getRequirementsLevel(index));
        // Only the floor's first level is animated, and only when it opens during play rather than
        // after loading.
        const bool withAnimation = !afterLoading && index == 0 && open;
        if (withAnimation) animateFirstLevel_ = true;
        levels_.openLevel(index, open, withAnimation);
        if (index < static_cast<int>(openFlags_.size()))
            openFlags_[static_cast<std::size_t>(index)] = open;
        else
            openFlags_.push_back(open);
    }
}

int Floor::countOpenedLevels() const {
    return static_cast<int>(std::count(openFlags_.begin(), openFlags_.end(), true));
}

// Looks at the open flags and the star of the last level only, whereas isFloorComplete wants a
// star for each level. A floor without levels gives false here and true there.
bool Floor::allLevelsCompleted() const {
    const auto& ids = levels_.levelIds();
    return std::find(openFlags_.begin(), openFlags_.end(), false) == openFlags_.end() && !ids.empty() &&
           hasStar(ids.back());
}

bool Floor::isFloorComplete() const {
    const auto& ids = levels_.levelIds();
    for (std::size_t i = 0; i < ids.size(); ++i)
        if (!levels_.isLevelOpened(static_cast<int>(i)) || !hasStar(ids[i])) return false;
    return true;
}

std::shared_ptr<IRequirement> Floor::getRequirementByKey(const RequirementList& requirements, const std::string& key) {
    return FloorRequirements::getRequirementByKey(requirements, key);
}

std::int32_t Floor::needStarsCount() const { return FloorRequirements::needStarsCount(floorConfig_.requirements); }

// Null until a preparation of that level has succeeded, and again after a later one has failed.
std::shared_ptr<engine::LevelConfig> Floor::getLevelConfig(const std::string& levelId) const {
    auto it = configs_.find(levelId);
    return it == configs_.end() ? nullptr : it->second;
}

int Floor::getGlobalLevelIndex(const std::string& levelId) const {
    return owner_ != nullptr ? owner_->getGlobalLevelIndex(levelId) : -1;
}

// The time is taken on asking, so the loading time reported later includes any wait in the queue.
// When nothing is under way the preparation starts inside this call, and an early failure reports
// before it returns.
void Floor::prepeareLevel(int index, Completion done) {
    const platform::Runtime* runtime = platform::Runtime::current();
    requests_.push_back({index, std::move(done), {}, {}, runtime != nullptr ? runtime->nowMs() : 0});
    if (!busy_) start();
}

void Floor::start() {
    busy_ = true;
    Request& request = requests_.front();
    const int count = static_cast<int>(levels_.levelIds().size());
    if (count == 0) return finish("floor " + floorId() + " has no levels");
    // An index outside the floor is moved to the nearest level: 12 of 10 levels prepares index 9.
    const auto settings = levels_.settingsAt(std::clamp(request.index, 0, count - 1));
    // Filled in before the steps below can fail, so that the report names the level and finish can
    // drop its old configuration.
    request.result.levelId = settings->id;
    request.result.globalIndex = getGlobalLevelIndex(settings->id);
    const std::string where = "level " + settings->id + " of floor " + floorId();
    const auto path = FloorsManager::levelPath(settings->url);
    if (!path) return finish(where + ": the url \"" + settings->url + "\" is not a file under assets/");
    IKivAssetManager* assets = owner_ != nullptr ? owner_->assets() : nullptr;
    if (assets == nullptr) return finish("no asset manager for the level file");
    // Through the asset manager, so that a level file of the data update replaces the shipped one.
    assets->addToLoadQueue(*path);
    auto alive = alive_;
    assets->loadQueue([this, alive, assets, settings, where, path = *path](double ratio) {
        // alive is tested first because this may already be destroyed; ratios other than 1.0 are
        // progress reports.
        if (!*alive || ratio != 1.0) return;
        // The asset manager looks documents up by asset name, not by path.
        const std::string name = Utils::getAssetNameFromUrl(path).value_or("");
        const pugi::xml_document* document = name.empty() ? nullptr : assets->getConfigXML(name);
        if (document == nullptr) return finish(where + ": cannot read the level file '" + path + "'");
        buildConfig(*settings, *document, where);
    });
}

void Floor::buildConfig(const LevelSettings& settings, const pugi::xml_document& document, const std::string& where) {
    Request& request = requests_.front();
    auto config = std::make_shared<engine::LevelConfig>(settings.id, floorId());
    config->globalIndex = request.result.globalIndex;
    config->deserializeLocations(document.document_element(), CommonConstants::ASSETS_SCALE_FACTOR);
    config->deserializeSettings(settings.settings(), random_);
    // Checked before it is stored in the request, so a configuration with issues never reaches
    // configs_. Only the first issue goes into the report.
    const engine::LevelIssues issues = config->check();
    if (!issues.empty()) return finish(where + " cannot be played: " + issues.all().front().message);
    request.config = std::move(config);
    // The level result summary starts over with every level prepared for play.
    if (ILevelCompleteSummary* summary = levelSummary()) summary->reset();
    loadLevelObjects();
}

void Floor::loadLevelObjects() {
    IKivAssetManager* assets = owner_ != nullptr ? owner_->assets() : nullptr;
    if (assets == nullptr) return finish("no asset manager for the level objects");
    auto alive = alive_;
    // The atlas outlives a level while disposeAssets frees its picture, so later preparations
    // restore the picture instead of loading the folder again.
    if (assets->hasAtlas(LEVEL_ATLAS)) {
        // Its picture was freed when the last level went: decoded again before the level starts.
        return assets->restoreAtlasPicture(LEVEL_ATLAS, [this, alive](double ratio) {
            if (*alive && ratio == 1.0) loadSounds();
        });
    }
    std::string folder = LEVEL_OBJECTS_FOLDER;
    // Puts the scale into the folder name: a factor of 2 gives "assets/2x/levelObjects".
    folder.replace(folder.find("{0}"), 3, std::to_string(static_cast<int>(CommonConstants::ASSETS_SCALE_FACTOR)));
    assets->enqueue(folder);
    assets->loadQueue([this, alive, assets, folder](double ratio) {
        if (!*alive || ratio != 1.0) return;
        // A finished queue does not prove that the folder held the atlas, so that is checked
        // before going on.
        if (!assets->hasAtlas(LEVEL_ATLAS))
            return finish("the level objects folder '" + folder + "' gave no atlas '" + LEVEL_ATLAS + "'");
        loadSounds();
    });
}

void Floor::disposeAssets() {
    if (IKivAssetManager* assets = owner_ != nullptr ? owner_->assets() : nullptr)
        assets->releaseAtlasPicture(LEVEL_ATLAS);
}

void Floor::loadSounds() {
    ISoundManager* sounds = CommonManager::instance().soundManager();
    // An empty error means success: without a sound manager the level is ready, just silent.
    if (sounds == nullptr) return finish({});
    auto alive = alive_;
    // Registered before the pack is requested, so that a pack reported during loadSoundsPack is
    // not missed.
    sounds->addEventListener(SoundManagerEvent::SOUNDS_PACK_LOADED, this, [this, alive, sounds](platform::Event& e) {
        const auto* data = e.dataAs<SoundPackLoadedData>();
        if (!*alive || (data != nullptr && data->packNumber != LEVEL_SOUND_PACK)) return;
        // Must come before finish, which may start the next request: that one can register its own
        // listener for the same event and floor, and a later removal would take it away.
        sounds->removeEventListener(SoundManagerEvent::SOUNDS_PACK_LOADED, this);
        finish({});
    });
    sounds->loadSoundsPack(LEVEL_SOUND_PACK);
}

void Floor::finish(std::string error) {
    // The request leaves the queue and busy_ is cleared before anyone is told, so a listener or
    // completion may call prepeareLevel and have it start at once.
    Request request = std::move(requests_.front());
    requests_.pop_front();
    busy_ = false;
    request.result.ready = error.empty();
    request.result.error = std::move(error);
    // A failed preparation leaves no configuration of that level to play.
    if (request.result.ready) {
        configs_[request.result.levelId] = std::move(request.config);
        const platform::Runtime* runtime = platform::Runtime::current();
        if (ILevelCompleteSummary* summary = levelSummary(); summary && runtime) {
            // Whole seconds, cut down: 2500 ms gives 2.
            summary->timeOfLevelLoading = static_cast<int>((runtime->nowMs() - request.askedMs) / 1000);
        }
    } else if (!request.result.levelId.empty())
        configs_.erase(request.result.levelId);
    if (!request.result.ready) Trace::warning("Level preparation failed: " + request.result.error);
    // A listener or the completion may destroy the floor, so the flag is copied first and read
    // before any member. The request is a local, so its completion still runs after such a
    // listener.
    auto alive = alive_;
    dispatchEventWith(FloorEvent::LEVEL_READY, false, request.result);
    if (request.done) request.done(request.result);
    // busy_ is tested again because a callback may already have started the next request.
    if (*alive && !busy_ && !requests_.empty()) start();
}

}  // namespace quorvale
