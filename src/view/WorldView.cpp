/*
 * Builds, updates and tears down the picture of one level from a world model. The level index and
 * weapon looks are taken first, then runWorld puts up layers, entity views, crates, background and
 * camera, and the ready event waits for the slower answers. After that each render moves the
 * camera, updates changed views and hides far ones. Removals and finished pop-ups come back
 * through event listeners holding raw pointers, while the lists here share ownership of the views.
 * destroy ends it all for good, and a flag it sets stops later calls and calls made from inside
 * callbacks.
 */
#include "view/WorldView.hpp"

#include <algorithm>
#include <cmath>

#include "app/api/IKivAssetManager.hpp"
#include "app/core/Trace.hpp"
#include "engine/engine/EngineEvents.hpp"
#include "engine/entities/Crate.hpp"
#include "engine/entities/Entities.hpp"
#include "engine/entities/Lantern.hpp"
#include "engine/entities/Monster.hpp"
#include "engine/entities/Platform.hpp"
#include "engine/entities/Switcher.hpp"
#include "engine/entities/SwitcherDoor.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/Juggler.hpp"
#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/ParticleSystem.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/Stage.hpp"
#include "view/Camera.hpp"
#include "view/CrateViewObject.hpp"
#include "view/DecorAnimationViewObject.hpp"
#include "view/DoorViewObject.hpp"
#include "view/GateViewObject.hpp"
#include "view/MonkViewObject.hpp"
#include "view/PickupViewObject.hpp"
#include "view/PlatformViewObject.hpp"
#include "view/ScoreViewObject.hpp"
#include "view/ShortEffectsEvent.hpp"
#include "view/SwitcherViewObject.hpp"
#include "view/VevadViewObject.hpp"

namespace quorvale::view {

namespace {
// The pick-ups' sounds, named once when the program starts: most names are too long to be made for
// free at each pick-up.
const std::string gemSound = "gotGemSound";
const std::string scrollSound = "gotScrollSound";
const std::string scrollVoices[] = {"vevadGetScrollVO1", "vevadGetScrollVO2"};
const std::string hourglassSound = "gotHourglassSound";
}  // namespace

namespace {

// The type is the key under which initialize stores the burst and checkProcessParticles looks it
// up, using the name the dying view reports. A name with no entry here simply gets no burst.
struct PickupAssets {
    const char* type;
    const char* config;
    const char* texture;
};
constexpr PickupAssets kPickups[] = {{"gem", "particleGotGem", "textureGotGem"},
                                     {"scroll", "particleGotScroll", "textureGotScroll"},
                                     {"hourglass", "particleGotHourglass", "textureGotHourglass"}};

}  // namespace

WorldView::WorldView(engine::WorldModel& model, std::shared_ptr<platform::DisplayObjectContainer> container,
                     ViewContext context, ViewObjectKinds kinds)
    : model_(&model), container_(std::move(container)), context_(context), kinds_(std::move(kinds)), ownRandom_(17) {
    // The context is this view's own copy, but the pointer then leads to a member, so nothing that
    // keeps this context may use its random source after the view is gone.
    if (context_.random == nullptr) context_.random = &ownRandom_;
    const double scale = context_.constants.SCREEN_SCALE_FACTOR;
    // The cull sizes are divided by this scale, so zero, negative, NaN and infinite values fall
    // back to 1. Infinity passes the comparison with 0, hence the second test.
    screenScale_ = scale > 0 && std::isfinite(scale) ? scale : 1;
    particles_ = context_.particles();
}

WorldView::~WorldView() { destroy(); }

engine::WorldViewFactory WorldView::factory(ViewContext context, ViewObjectKinds kinds) {
    // Context and kinds are captured by value, so the factory does not depend on the caller's
    // objects. With a null random source, each view it makes seeds its own with 17, so each level
    // starts from the same sequence.
    return [context, kinds](
               engine::WorldModel& model,
               std::shared_ptr<platform::DisplayObjectContainer> container) -> std::unique_ptr<engine::IWorldView> {
        return std::make_unique<WorldView>(model, std::move(container), context, kinds);
    };
}

std::string WorldView::getAssetsIndexAccordingToLevel(int globalLevelIndex, const std::string& platformTexture) {
    if (platformTexture == "platform5a") return {};
    // Integer division makes the steps: 19 / 20 + 1 is 1, 20 / 20 + 1 is 2, and 40 / 20 + 1 is 3,
    // which takes the last return. Indexes -1 to -19 also truncate to 1.
    const int n = globalLevelIndex / 20 + 1;
    if (n == 1) return "1";
    if (n == 2) return "3";
    return "2";
}

std::shared_ptr<platform::Sprite> WorldView::layer(const std::string& name) const {
    // A lookup with find, because operator[] would insert an empty entry for an unknown name, and
    // runWorld takes a non-empty map as the sign that the level is already built.
    auto it = layers_.find(name);
    return it == layers_.end() ? nullptr : it->second;
}

std::shared_ptr<platform::ParticleSystem> WorldView::pickupParticles(const std::string& type) const {
    auto it = pickupParticles_.find(type);
    return it == pickupParticles_.end() ? nullptr : it->second;
}

void WorldView::initialize(int userGlobalLevelIndex) {
    userGlobalLevelIndex_ = userGlobalLevelIndex;
    // Must come before runWorld, which puts the systems made here on the particle layer and the
    // clock and reads the level index for the background.
    if (!particles_) return;
    for (const PickupAssets& p : kPickups) {
        // A system that cannot be made leaves no entry, so the later loops over this map never
        // meet a null one.
        if (auto system = context_.particleSystem(p.config, p.texture)) pickupParticles_[p.type] = system;
    }
}

void WorldView::prepareWeapons(const std::vector<WeaponLook>& weapons) {
    weapons_.clear();
    // The key and texture pointers must not be null. The strings are copied, and runWorld hands
    // them to the ninja view, so this call has to come first.
    for (const WeaponLook& w : weapons) weapons_.emplace_back(*w.key, *w.texture);
}

void WorldView::runWorld() {
    // Filled layers mean the level is already built, so a second call does nothing.
    if (destroyed_ || !layers_.empty()) return;
    buildLayers();
    buildViews();
    // Room for the views that leave in the middle of the level.
    leaving_.reserve(dynamicList_.size() + model_->crates().size());
    // The crates join the dynamic list only in buildCrates, so they are counted from the model
    // here.
    retired_.reserve(dynamicList_.size() + model_->crates().size());
    // Ready waits for the whole build, whatever answers come inside it.
    buildingWorld_ = true;
    buildCrates();
    // A listener called while the crates load may destroy the level. The layers are gone then, and
    // the code below would use a null one.
    if (destroyed_) return;
    // The ninja, above everything else of the dynamic layer.
    auto dynamic = layer(ViewConstants::LAYER_DYNAMIC);
    // buildViews added this layer before the entity views, so it has to be raised past them. The
    // dynamic layer holds at least the two particle layers, so the index cannot go below zero.
    dynamic->setChildIndex(shadowParticlesLayer_.get(), dynamic->numChildren() - 1);
    if (engine::Vevad* vevad = model_->vevad(); vevad != nullptr && kinds_.vevad) {
        vevadView_ = kinds_.vevad(*vevad);
        if (vevadView_) vevadView_->initialize(dynamic, context_);
        // The kinds may supply a ninja view of another class, or none. The cast gives null in both
        // cases, and weapons and bubbles are skipped.
        if (auto* held = dynamic_cast<VevadViewObject*>(vevadView_.get())) held->prepareWeapons(weapons_);
        // Its bubbles come before the level starts, not in its first frames.
        auto* ninja = dynamic_cast<VevadViewObject*>(vevadView_.get());
        // With no bubbles outstanding there may be no event to wait for, so the flag stays false
        // and does not hold back the ready event.
        if (ninja != nullptr && ninja->bubblesWaiting() > 0) {
            waitingBubbles_ = true;
            ninja->addEventListener(VevadViewObject::BUBBLES_READY, this, [this, ninja](platform::Event&) {
                ninja->removeEventListener(VevadViewObject::BUBBLES_READY, this);
                waitingBubbles_ = false;
                sendReadyWhenDone();
            });
        }
    }
    drawBackground();
    if (particles_) {
        for (auto& [type, system] : pickupParticles_) {
            particlesLayer_->addChild(system);
            // The clock gets the systems as well as the layer, so destroy has to take them off
            // both.
            if (context_.clock != nullptr) context_.clock->add(system);
        }
    }
    // Comes after the ninja view is made, because the first camera position is taken from that
    // view when it exists.
    createCamera();
    preparePopUps();
    // Room on the animation clock for what the level's views put on it, besides what is on it now: a
    // view's clips, eyes, tweens and bursts coming and going, and the delayed calls of deaths.
    if (context_.clock != nullptr) {
        // The dynamic list includes the crates by now. With 30 dynamic, 2 shadow and 5 platform
        // views this is 38, so the clock gets room for 4 * 38 + 4 = 156 entries beyond its present
        // ones.
        const std::size_t views = dynamicList_.size() + shadowViews_.size() + platformViews_.size() + 1;
        context_.clock->reserve(context_.clock->size() + 4 * views + kPreparedPopUps, views);
    }
    // Has to be cleared before the next call, which sends nothing while the build is marked as
    // running.
    buildingWorld_ = false;
    sendReadyWhenDone();  // a ready listener may tear the level down: nothing follows
}

void WorldView::buildLayers() {
    // The order here is the order in which the layers enter the container, so later ones lie above
    // earlier ones.
    layerOrder_ = {ViewConstants::LAYER_STATIC_BACK, ViewConstants::LAYER_STATIC_BACK_ANIMATED,
                   ViewConstants::LAYER_FLUMP, ViewConstants::LAYER_DYNAMIC, ViewConstants::LAYER_STATIC_FRONT};
    for (const std::string& name : layerOrder_) {
        auto sprite = std::make_shared<platform::Sprite>();
        sprite->setName(name);
        sprite->setTouchable(name == ViewConstants::LAYER_STATIC_BACK);
        layers_[name] = sprite;
        // The static front layer is made and can be found by name, but is not put in the
        // container. Without a container the layers still exist, so the views can be built.
        if (name != ViewConstants::LAYER_STATIC_FRONT && container_) container_->addChild(sprite);
    }
}

void WorldView::addToDynamicList(const std::shared_ptr<DynamicViewObject>& view) {
    if (!view) return;
    dynamicList_.push_back(view);
    listenToRemoval(view.get());
}

// Listened to from the start, so that a view dying in the middle of the level allocates nothing.
// Two pointers, held in the listener itself; the view sends the event itself, so it is alive when the
// listener runs.
void WorldView::listenToRemoval(DynamicViewObject* view) {
    view->addEventListener(ViewObjectEvent::DIE_ANIM_COMPLETE, this, [this, view](platform::Event& e) {
        const auto* data = e.dataAs<DieAnimCompleteData>();
        onDieAnimComplete(view, data != nullptr ? data->type : std::string());
    });
}

// Only views put through add join the dynamic list and get the update pass in render. Platforms,
// shadows and the gate are kept apart, and render treats them separately or not at all. The order
// of the blocks is the order in which views are initialized on the dynamic layer, so moving one
// can change what covers what.
void WorldView::buildViews() {
    auto back = layer(ViewConstants::LAYER_STATIC_BACK);
    for (engine::Platform* platform : model_->platforms()) {
        auto view = std::make_shared<PlatformViewObject>(*platform);
        view->initialize(back, context_);
        platformViews_.push_back(view);
    }
    auto dynamic = layer(ViewConstants::LAYER_DYNAMIC);
    particlesLayer_ = std::make_shared<platform::Sprite>();
    particlesLayer_->setName(ViewConstants::SUB_LAYER_DYNAMIC_PARTICLES);
    particlesLayer_->setTouchable(false);
    dynamic->addChild(particlesLayer_);
    shadowParticlesLayer_ = std::make_shared<platform::Sprite>();
    shadowParticlesLayer_->setName(ViewConstants::SUB_LAYER_DYNAMIC_PARTICLES_SHADOW);
    shadowParticlesLayer_->setTouchable(false);
    dynamic->addChild(shadowParticlesLayer_);

    // Initializes first and listens second, so the removal listener is not yet there for anything
    // a view sends during initialize. A null view from a kind's function is skipped.
    auto add = [&](std::shared_ptr<DynamicViewObject> view) {
        if (!view) return;
        view->initialize(dynamic, context_);
        addToDynamicList(view);
    };
    for (auto* e : model_->decorAnimations()) add(std::make_shared<DecorAnimationViewObject>(*e));
    for (auto* e : model_->doors()) add(std::make_shared<DoorViewObject>(*e));
    // Calling an empty std::function throws, so an unset kind is tested for and its entities get
    // no view.
    if (kinds_.shadow) {
        for (auto* e : model_->shadows()) {
            auto view = kinds_.shadow(*e);
            if (!view) continue;
            view->initialize(dynamic, context_);
            shadowViews_.push_back(view);
        }
    }
    numShadows_ = shadowViews_.size();
    for (auto* e : model_->switchers()) add(std::make_shared<SwitcherViewObject>(*e));
    if (kinds_.lantern) {
        for (auto* e : model_->lanterns()) add(kinds_.lantern(*e));
    }
    for (auto* e : model_->monks()) add(std::make_shared<MonkViewObject>(*e));
    if (engine::Gate* gate = model_->gate()) {
        gateView_ = std::make_shared<GateViewObject>(*gate);
        gateView_->initialize(dynamic, context_);
    }
    for (auto* e : model_->gems()) add(std::make_shared<GemViewObject>(*e));
    if (kinds_.monster) {
        for (auto* e : model_->monsters()) add(kinds_.monster(*e));
    }
    for (auto* e : model_->scrolls()) add(std::make_shared<ScrollViewObject>(*e));
    for (auto* e : model_->hourglasses()) add(std::make_shared<HourglassViewObject>(*e));
}

void WorldView::buildCrates() {
    waitingCrates_ = 0;
    auto flump = layer(ViewConstants::LAYER_FLUMP);
    // These extra references keep the crate views alive through the loading loop even if a
    // listener destroys the level and empties the dynamic list.
    std::vector<std::shared_ptr<CrateViewObject>> crates;
    for (engine::Crate* crate : model_->crates()) {
        auto view = std::make_shared<CrateViewObject>(*crate);
        BaseViewObject* key = view.get();
        // Either event counts as the crate's answer, so a missing movie does not hold up the
        // level.
        for (const std::string& type : {engine::VevadGameEvent::FLUMP_OBJECT_LOADED, CrateViewObject::MOVIE_MISSING}) {
            view->addEventListener(type, this, [this, key](platform::Event&) { onCrateAnswered(key); });
        }
        view->initialize(flump, context_);
        addToDynamicList(view);
        crates.push_back(view);
    }
    // The full count is set before any load starts, because a crate may answer inside loadFlump.
    // With three crates of which two answer at once, it goes from 3 to 1 and waits for the last.
    // Counting after the loads would include the answered ones again.
    waitingCrates_ = static_cast<int>(crates.size());
    for (auto& crate : crates) {
        if (destroyed_) return;
        crate->loadFlump();
    }
}

void WorldView::onCrateAnswered(BaseViewObject* crate) {
    // Both listeners go at the first answer, so a crate that sends both events, or one of them
    // twice, is still counted once.
    crate->removeEventListener(engine::VevadGameEvent::FLUMP_OBJECT_LOADED, this);
    crate->removeEventListener(CrateViewObject::MOVIE_MISSING, this);
    --waitingCrates_;
    sendReadyWhenDone();
}

void WorldView::sendReadyWhenDone() {
    if (!buildingWorld_ && waitingCrates_ <= 0 && !waitingBubbles_) sendReady();
}

void WorldView::sendReady() {
    if (readySent_ || destroyed_) return;
    // Set before the event goes out, so a listener that leads back here cannot cause a second one.
    readySent_ = true;
    dispatchEventWith(READY);
}

// Pictures are added from back to front: tiles, the decorations before the first one of type
// "tile", the platforms, then the remaining decorations.
void WorldView::drawBackground() {
    auto back = layer(ViewConstants::LAYER_STATIC_BACK);
    IKivAssetManager* assets = context_.assets;
    auto picture = [&](const std::string& name) -> std::shared_ptr<platform::Texture> {
        auto texture = assets != nullptr ? assets->getTexture(name) : nullptr;
        // A missing picture is only warned about. The null texture is returned, and place skips
        // it.
        if (!texture) Trace::warning("level view: no texture \"" + name + "\"");
        return texture;
    };
    auto place = [&](const std::shared_ptr<platform::Texture>& texture, double x, double y, double sx, double sy) {
        if (!texture) return;
        auto image = std::make_shared<platform::Image>(texture);
        image->setPosition(x, y);
        image->setScaleX(sx);
        image->setScaleY(sy);
        image->setTouchable(false);
        back->addChild(image);
    };
    const std::string theme = getAssetsIndexAccordingToLevel(userGlobalLevelIndex_);
    const engine::Rect& area = model_->area();
    // Neighbouring tiles are one less than their size apart, so a size of 1 would stack them all
    // on one spot, and a size of 0 would divide by zero below.
    if (auto tile = picture("background_0" + theme); tile && tile->width() >= 2 && tile->height() >= 2) {
        const double w = tile->width(), h = tile->height();
        const int columns = static_cast<int>(std::ceil(area.width / w));
        const int rows = static_cast<int>(std::ceil(area.height / h));
        for (int i = 0; i < columns; ++i) {
            // Tiles overlap by one unit to leave no seam. With 256 by 256 tiles and an area 1000
            // wide there are 4 columns, at 0, 255, 510 and 765. Row -1 starts at -255, just above
            // the area.
            for (int j = -1; j < rows; ++j) place(tile, i * w - i, j * h - j, 1, 1);
        }
    }
    const auto& decorations = model_->decorations();
    // If no decoration has this type, the iterator is the end: all decorations then go beneath the
    // platforms and the second drawing call has nothing to do.
    const auto firstTile = std::find_if(decorations.begin(), decorations.end(),
                                        [](const engine::Decoration* d) { return d->type == "tile"; });
    auto drawDecorations = [&](auto from, auto to) {
        for (auto it = from; it != to; ++it) {
            const engine::Decoration& d = **it;
            place(picture(d.textureName()), d.position().x, d.position().y, d.scaleX(), d.scaleY());
        }
    };
    drawDecorations(decorations.begin(), firstTile);
    for (const engine::Platform* p : model_->staticObjects()) {
        // The theme goes in front of the name: at level index 25 a texture "x" is looked up as
        // "3x", while "platform5a" keeps its plain name.
        const std::string name =
            getAssetsIndexAccordingToLevel(userGlobalLevelIndex_, p->textureName()) + p->textureName();
        place(picture(name), p->position().x, p->position().y, p->scaleX(), p->scaleY());
    }
    drawDecorations(firstTile, decorations.end());
    // Comes after the last picture is placed, so that they all end up in the one batch.
    back->flatten();
}

void WorldView::createCamera() {
    // The context's size is used when there is no container or it is not on a stage yet.
    double width = context_.stageWidth, height = context_.stageHeight;
    if (container_ != nullptr) {
        if (platform::Stage* stage = container_->stage()) {
            width = stage->stageWidth();
            height = stage->stageHeight();
        }
    }
    const engine::Rect& area = model_->area();
    camera_ =
        std::make_unique<Camera>(container_, platform::Rectangle(0, 0, width, height),
                                 platform::Rectangle(0, 0, area.width * screenScale_, area.height * screenScale_));
    // Tweening is off just for the first placement, so the level opens on its target. The moves
    // made by render have it on.
    camera_->setIsTween(false);
    camera_->setPosition(cameraTarget());
    camera_->setIsTween(true);
    // Culling compares unscaled world positions, so the viewport is brought back to world units:
    // 1024 wide at a scale of 2 gives 512.
    cameraViewWidth_ = camera_->viewport().width / screenScale_;
    cameraViewHeight_ = camera_->viewport().height / screenScale_;
}

// Gives the point in scaled units, like the camera's bounds. During contact with a lantern the
// camera holds to the lantern instead of the ninja. Otherwise the ninja view's position is
// preferred to the model's, which serves only when there is no view to ask.
platform::Point WorldView::cameraTarget() const {
    const engine::Vevad* vevad = model_->vevad();
    if (vevad == nullptr) return {};
    if (vevad->lanternToIgnore != nullptr && vevad->collisionCurrent() == engine::Contact::Lantern) {
        const engine::Vec2& pin = vevad->lanternToIgnore->position();
        return {pin.x * screenScale_, pin.y * screenScale_};
    }
    if (vevadView_ && vevadView_->view()) {
        return {vevadView_->view()->x() * screenScale_, vevadView_->view()->y() * screenScale_};
    }
    return {vevad->position().x * screenScale_, vevad->position().y * screenScale_};
}

void WorldView::render() {
    // The camera is made near the end of runWorld, so a render before that does nothing.
    if (destroyed_ || !camera_) return;
    // Emptied before the pass adds to it, so a view removed during this render stays alive until
    // the next one.
    retired_.clear();
    camera_->setPosition(cameraTarget());
    const engine::Vevad* vevad = model_->vevad();
    const int ninjaX = vevad != nullptr ? static_cast<int>(vevad->position().x) : 0;
    const int ninjaY = vevad != nullptr ? static_cast<int>(vevad->position().y) : 0;
    // Once the game is complete the dynamic views are neither updated nor culled, while shadows,
    // gate, ninja and camera go on.
    if (!gameCompleteFlag_) {
        // Views report their removal inside updateView: while the pass runs they stay in the list
        // (destroyed, and skipped) and leave it when the pass ends, so the pass walks the list in place.
        // Views added meanwhile wait for the next pass.
        passing_ = true;
        const std::size_t count = dynamicList_.size();
        // An update may destroy the level and empty the list, so both the flag and the current
        // size are checked at each step.
        for (std::size_t i = 0; i < count && i < dynamicList_.size() && !destroyed_; ++i) {
            const std::shared_ptr<DynamicViewObject> view = dynamicList_[i];  // alive through its update
            if (view->destroyed() || view->model() == nullptr) continue;
            // A dead entity is updated on each pass, dirty or not, so that its view can get to its
            // removal report. It is not culled.
            if (view->model()->dead()) {
                view->updateView();  // its removal report is listened to since it joined the list
                continue;
            }
            if (view->model()->dirty()) view->updateView();
            // Done for unchanged views too, because the ninja's movement alone can bring them in
            // or out of range.
            hideNotVisibleObject(*view, ninjaX, ninjaY);
        }
        passing_ = false;
        if (leftDuringPass_) {
            leftDuringPass_ = false;
            std::erase_if(dynamicList_, [this](const auto& view) { return isLeaving(view.get()); });
            leaving_.clear();
        }
    }
    for (const auto& shadow : shadowViews_) hideNotVisibleObject(*shadow, ninjaX, ninjaY);
    if (gateView_) hideNotVisibleObject(*gateView_, ninjaX, ninjaY);
    if (vevadView_ && vevad != nullptr && vevad->dirty()) vevadView_->updateView();
    // The gate view is tested first for a reason: if the pass above destroyed the level, it is
    // null and so is the model pointer. The view's own flag keeps the gate from being opened again
    // each frame.
    if (gateView_ && model_->gateIsOpened() && !gateView_->gateIsOpened()) gateView_->openGate();
}

void WorldView::hideNotVisibleObject(BaseViewObject& view, int ninjaX, int ninjaY) {
    const auto& object = view.view();
    if (!object) return;
    const int dx = static_cast<int>(std::abs(object->x() - ninjaX));
    const int dy = static_cast<int>(std::abs(object->y() - ninjaY));
    // The range is a full view width and height on each side of the ninja, not half, so it still
    // covers the screen when the camera is not centred on the ninja. With a width of 512, an
    // object 500 away stays visible and one 520 away is hidden.
    const bool visible = dx <= cameraViewWidth_ && dy <= cameraViewHeight_;
    if (object->visible() != visible) object->setVisible(visible);
}

bool WorldView::isLeaving(const DynamicViewObject* view) const {
    return std::find(leaving_.begin(), leaving_.end(), view) != leaving_.end();
}

void WorldView::onDieAnimComplete(DynamicViewObject* key, const std::string& type) {
    auto it = std::find_if(dynamicList_.begin(), dynamicList_.end(), [key](const auto& v) { return v.get() == key; });
    // A view no longer listed, or already marked as leaving in this pass, is ignored, so a
    // repeated report plays no second sound or burst.
    if (it == dynamicList_.end() || isLeaving(key)) return;
    // This reference keeps the view alive after it leaves the list, since it is still sending the
    // event that led here.
    const std::shared_ptr<DynamicViewObject> view = *it;
    // Read before destroy, while the display object can still be asked for its place.
    const double x = view->view() ? view->view()->x() : 0, y = view->view() ? view->view()->y() : 0;
    if (type == GemViewObject::NAME) {
        checkProcessParticles(type, x, y);
        context_.playSound(gemSound);
    } else if (type == ScrollViewObject::NAME) {
        checkProcessParticles(type, x, y);
        context_.playSound(scrollSound);
        // If random01 is uniform from 0 to 1, a voice comes with about 60% of scrolls, about 30%
        // for each of the two.
        if (context_.random01() > 0.4) context_.playSound(scrollVoices[context_.random01() < 0.5 ? 0 : 1]);
    } else if (type == HourglassViewObject::NAME) {
        checkProcessParticles(type, x, y);
        context_.playSound(hourglassSound);
    }
    // Listeners go first, so nothing the view sends while being destroyed comes back here.
    view->removeAllListeners(this);
    view->destroy();
    if (passing_) {
        // The list must keep its shape while render walks it by index, so the view is only noted
        // here, and render erases it after the pass.
        leaving_.push_back(key);
        leftDuringPass_ = true;
    } else {
        dynamicList_.erase(std::find(dynamicList_.begin(), dynamicList_.end(), view));
    }
    retire(view);
}

void WorldView::checkProcessParticles(const std::string& type, double x, double y) {
    if (!particles_) return;
    auto system = pickupParticles(type);
    if (!system) return;
    const double asf = context_.assetScale();
    // One system serves all pick-ups of a type, so a new one moves the emitter. At asset scale 2 a
    // view at (100, 50) puts it at (140, 90).
    system->setEmitterPosition(x + 20 * asf, y + 20 * asf);
    system->start(0.2);
}

void WorldView::retire(std::shared_ptr<platform::EventDispatcher> object) { retired_.push_back(std::move(object)); }

// Reaches the entity views except platforms. Pop-ups, pick-up bursts and the clock are not touched
// here.
void WorldView::pause(bool state) {
    for (const auto& view : dynamicList_) view->pause(state);
    for (const auto& view : shadowViews_) view->pause(state);
    if (gateView_) gateView_->pause(state);
    if (vevadView_) vevadView_->pause(state);
}

// Besides silencing the dynamic views, this makes render skip their pass until gameContinue, which
// does not itself restart the sounds.
void WorldView::gameComplete() {
    gameCompleteFlag_ = true;
    for (const auto& view : dynamicList_) view->stopSound();
}

void WorldView::gameContinue() { gameCompleteFlag_ = false; }

void WorldView::darkBG(bool state) {
    for (const auto& view : shadowViews_) {
        if (auto* shadow = dynamic_cast<IShadowView*>(view.get())) shadow->setVevadInShadowsSomewhere(state);
    }
}

void WorldView::preparePopUps() {
    // The storage is reserved apart from the optional list, which stays unset until the first
    // score and then takes this storage over by move.
    popUpRoom_.reserve(kPreparedPopUps);
    sparePopUps_.reserve(kPreparedPopUps);
    auto layerOfPopUps = layer(ViewConstants::LAYER_DYNAMIC);
    while (sparePopUps_.size() < kPreparedPopUps) {
        auto popUp = makePopUp(0);
        // The position is a placeholder, since drawReceivePoints initializes the pop-up again with
        // the real one.
        popUp->initialize(layerOfPopUps, 0, 0, context_);
        popUp->prepare();
        sparePopUps_.push_back(std::move(popUp));
    }
}

std::shared_ptr<ScoreViewObject> WorldView::makePopUp(double value) {
    auto popUp = std::make_shared<ScoreViewObject>(value);
    BaseShortEffect* key = popUp.get();
    // The listener is added once, when the pop-up is made, and stays through each reuse. It
    // captures a raw pointer, because a shared one would make the pop-up own itself.
    popUp->addEventListener(ShortEffectsEvent::ANIMATION_FINISHED, this, [this, key](platform::Event&) {
        if (!popUps_) return;
        auto it = std::find_if(popUps_->begin(), popUps_->end(), [key](const auto& p) { return p.get() == key; });
        if (it == popUps_->end()) return;
        // The list holds only pop-ups made here, so the cast holds. The copy keeps the pop-up
        // alive when it is erased from the list during its own event.
        auto finished = std::static_pointer_cast<ScoreViewObject>(*it);
        popUps_->erase(it);
        // Kept, still listened to, for a later score.
        finished->takeOff();
        sparePopUps_.push_back(std::move(finished));
    });
    return popUp;
}

void WorldView::drawReceivePoints(double value, const engine::Vec2& position) {
    if (destroyed_) return;
    if (!popUps_) popUps_.emplace(std::move(popUpRoom_));
    const double asf = context_.assetScale();
    std::shared_ptr<ScoreViewObject> popUp;
    // A fifth score while four are in the air finds no spare and makes a new pop-up. It joins the
    // spares when it finishes, so the stock grows to five.
    if (sparePopUps_.empty()) {
        popUp = makePopUp(value);
    } else {
        popUp = std::move(sparePopUps_.back());
        sparePopUps_.pop_back();
        popUp->setValue(value);
    }
    popUp->initialize(layer(ViewConstants::LAYER_DYNAMIC), position.x + 20 * asf, position.y + 20 * asf, context_);
    // Listed before it starts, so that its finish event finds it even if that comes at once.
    popUps_->push_back(popUp);
    popUp->start();
}

void WorldView::destroy() {
    if (destroyed_) return;
    // Set before anything is released, so that callbacks arriving during the teardown, and the
    // later call from the destructor, find the work already claimed.
    destroyed_ = true;
    if (popUps_) {
        for (auto& popUp : *popUps_) {
            popUp->removeAllListeners(this);
            popUp->destroy();
        }
        popUps_.reset();
    }
    for (auto& popUp : sparePopUps_) {
        popUp->removeAllListeners(this);
        popUp->destroy();
    }
    sparePopUps_.clear();
    if (camera_) camera_->destroy();
    camera_.reset();
    for (auto& [type, system] : pickupParticles_) {
        // Taken off the clock before it is disposed, so the clock is not left holding a disposed
        // system.
        if (context_.clock != nullptr) context_.clock->remove(system.get());
        system->removeFromParent(true);
    }
    pickupParticles_.clear();
    // Removing the listeners before destroy matters for the loops below: a removal report sent
    // from destroy would otherwise erase from the dynamic list while it is being walked.
    auto release = [this](auto& view) {
        if (!view) return;
        view->removeAllListeners(this);
        view->destroy();
    };
    for (auto& v : platformViews_) release(v);
    for (auto& v : dynamicList_) release(v);
    for (auto& v : shadowViews_) release(v);
    release(vevadView_);
    release(gateView_);
    platformViews_.clear();
    dynamicList_.clear();
    shadowViews_.clear();
    vevadView_.reset();
    gateView_.reset();
    // The views are released before the layers they were built on are disposed. If runWorld was
    // never called, the order list is empty and nothing happens.
    for (const std::string& name : layerOrder_) {
        auto& sprite = layers_[name];
        if (sprite) sprite->removeFromParent(true);
    }
    layers_.clear();
    particlesLayer_.reset();
    shadowParticlesLayer_.reset();
    // The container belongs to the level controller: it is left empty, not disposed.
    container_.reset();
    // Cleared only after the views, which were built on references to this model's entities, have
    // been destroyed.
    model_ = nullptr;
    context_.assets = nullptr;
}

}  // namespace quorvale::view
