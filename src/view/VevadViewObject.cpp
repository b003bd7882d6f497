/*
 * Turns the ninja entity's events and motion into body clips, a held weapon, eyes, blinking,
 * message bubbles and particles. drawContent builds the clips and then listens to the entity; from
 * there events and updateView both ask for poses through setAnimation, which refuses ordinary ones
 * while waiting_ guards a clip that must play out. The end of such a clip reaches
 * onAnimationCompleted, which clears waiting_, answers the engine or the lantern and picks what
 * follows. Clips, weapons and bubbles are kept and reused, so destroy has to detach them from the
 * clock and their listeners before letting go.
 */
#include "view/VevadViewObject.hpp"

#include <algorithm>
#include <iterator>

#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/core/Trace.hpp"
#include "engine/core/EventData.hpp"
#include "engine/entities/Lantern.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/vevad/VevadEvent.hpp"
#include "platform/Juggler.hpp"
#include "platform/Tween.hpp"
#include "platform/display/DisplayEvent.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::view {

namespace {

using engine::VevadEvent;
using V = VevadViewObject;

bool touchesWall(const engine::Vevad& vevad) {
    const auto contact = vevad.collisionCurrent();
    return contact == engine::Contact::Left || contact == engine::Contact::Right;
}

// The clips whose end the level (the engine, or a lantern hand-off) waits for: without textures they
// are answered at the next step of the clock.
bool answeredWithoutClip(const std::string& name) {
    return name == V::ANIM_DIES || name == V::ANIM_KNOCKED || name == V::ANIM_GO_TO_GATE || name == V::ANIM_ATTACK;
}

// The clips played once whose end moves the pose on.
bool reportsCompletion(const std::string& name) {
    return name == V::ANIM_ATTACK || name == V::ANIM_GRAB_WEAPON || name == V::ANIM_DIES || name == V::ANIM_KNOCKED ||
           name == V::ANIM_GO_TO_GATE || name == V::ANIM_SHADOW;
}

}  // namespace

// One row for each pose. A null prefix stands for the entity's own texture name, and the offsets
// are multiplied by the asset scale, so the run clip's -10, -15 becomes -20, -30 at scale 2. The
// two shadow eye rows share one prefix, the left one with its frames reversed.
const std::vector<VevadViewObject::ClipSpec>& VevadViewObject::clipTable() {
    static const std::vector<ClipSpec> table = {
        {&ANIM_RUN, nullptr, -10, -15, false, false},
        {&ANIM_ATTACK, "vevadAttack", 5, -33, true, false},
        {&ANIM_WALL, "wallSlide", 22, 5, false, false},
        {&ANIM_GRAB_WEAPON, "vevadGrabWeapon", -10, -15, true, false},
        {&ANIM_JUMP_UP, "vevadJumpUp", 20, 0, true, false},
        {&ANIM_JUMP_DOWN, "vevadJumpDown", 20, 0, true, false},
        {&ANIM_IDLE, "vevadIdleBody", 25, 9, false, false},
        {&ANIM_IDLE_EYES_LEFT, "vevadIdleEyesLeft", 26, 14, false, false},
        {&ANIM_IDLE_EYES_RIGHT, "vevadIdleEyesRight", 26, 12, false, false},
        {&ANIM_DIES, "vevadDies", 5, -15, true, false},
        {&ANIM_KNOCKED, "vevadKnocked", -27, -55, true, false},
        {&ANIM_GO_TO_GATE, "vevadGoesToGate", 5, -10, true, false},
        {&ANIM_SHADOW, "vevadInShadowSta", 5, -15, true, false},
        {&ANIM_SHADOW_EYES_RIGHT, "vevadInShadowEyes", 25, 10, true, false},
        {&ANIM_SHADOW_EYES_LEFT, "vevadInShadowEyes", 25, 10, true, true},
    };
    return table;
}

std::vector<std::string> VevadViewObject::checkAssets(const IKivAssetManager& assets, const std::string& runPrefix) {
    std::vector<std::string> problems;
    std::map<std::string, std::size_t> frames;
    for (const ClipSpec& spec : clipTable()) {
        const std::string prefix = spec.prefix != nullptr ? spec.prefix : runPrefix;
        // Poses that share a prefix are counted and reported once.
        if (frames.count(prefix) != 0) continue;
        frames[prefix] = prefix.empty() ? 0 : assets.getTextures(prefix).size();
        if (frames[prefix] == 0) {
            problems.push_back("the ninja's clip " + *spec.name + " has no textures \"" + prefix + "\"");
        }
    }
    // The idle eyes follow the body frame by frame, so a shorter sequence is a problem: 18 eye
    // frames against 20 of the body are reported. An absent sequence counts 0 and was already
    // reported above.
    const std::size_t body = frames["vevadIdleBody"];
    for (const char* eyes : {"vevadIdleEyesLeft", "vevadIdleEyesRight"}) {
        const std::size_t count = frames[eyes];
        if (count != 0 && count < body) {
            problems.push_back("\"" + std::string(eyes) + "\" has " + std::to_string(count) +
                               " frames, fewer than the " + std::to_string(body) + " of \"vevadIdleBody\"");
        }
    }
    return problems;
}

VevadViewObject::~VevadViewObject() {
    // The eyes' timers call this view directly: one still on a clock never fires after it.
    if (idleEyesTimer_) idleEyesTimer_->cancel();
    if (shadowEyesTimer_) shadowEyesTimer_->cancel();
}

engine::Vevad* VevadViewObject::vevad() const { return dynamic_cast<engine::Vevad*>(model_); }

bool VevadViewObject::holdsWeapon() const {
    const auto* entity = vevad();
    return entity != nullptr && entity->currentWeapon() != nullptr;
}

// Stricter than holdsWeapon: a weapon with no strikes left is still held but does not count here.
bool VevadViewObject::weaponExists() const {
    const auto* entity = vevad();
    return entity != nullptr && entity->currentWeapon() != nullptr && entity->currentWeapon()->strikes > 0;
}

std::shared_ptr<platform::MovieClip> VevadViewObject::bodyClip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

// ----- creation -----

void VevadViewObject::drawContent() {
    engine::Vevad* entity = vevad();
    if (entity == nullptr) return;
    // Room for the longest clip name, so that a change of pose copies its name without allocating.
    lastName_.reserve(48);
    currentName_.reserve(48);
    bubbleId_.reserve(48);
    particles_.init(particlesContainer_, entity, context_);
    container_ = newContainer(true, false);
    // The container stands at the middle of the collision box instead of its edge; together with
    // the pivot set below, this lets a change of scaleX turn the ninja around in place.
    container_->setX(container_->x() + boxMiddleShift());
    if (context_.assets != nullptr) {
        loadProblems_ = checkAssets(*context_.assets, entity->textureName());
        for (const std::string& problem : loadProblems_) Trace::warning("level view: " + problem);
    }
    for (const ClipSpec& spec : clipTable()) {
        const std::string prefix = spec.prefix != nullptr ? spec.prefix : entity->textureName();
        std::vector<std::shared_ptr<platform::Texture>> frames;
        if (context_.assets != nullptr && !prefix.empty()) frames = context_.assets->getTextures(prefix);
        // A pose without frames gets no entry in clips_; setAnimation then finds no clip and
        // returns false.
        if (frames.empty()) continue;  // traced above
        if (spec.reversed) std::reverse(frames.begin(), frames.end());
        auto clip = std::make_shared<platform::MovieClip>(std::move(frames), FPS);
        clip->setPosition(spec.x * asf(), spec.y * asf());
        clip->setLoop(!spec.once);
        clip->stop();
        const std::string name = *spec.name;
        if (reportsCompletion(name))
            clip->addEventListener(platform::DisplayEvent::COMPLETE, this, [this, name](platform::Event&) {
                // The end of a clip counts only while that clip is the current pose, so a replaced
                // clip cannot move the pose on.
                if (current_ && currentName_ == name) onAnimationCompleted(name);
            });
        clips_[name] = std::move(clip);
    }
    shadowEyes_ = bodyClip(ANIM_SHADOW_EYES_LEFT);
    // As the first request it leaves the weapon alone; the weapon is shown further down, once the
    // container is set up.
    setAnimation(ANIM_RUN, true);
    // Room for what comes and goes beside the body: the weapon, the eyes and a message bubble.
    container_->reserveChildren(static_cast<std::size_t>(container_->numChildren()) + 3);
    // The eyes' timers are made idle now and armed again and again later.
    if (context_.clock != nullptr) {
        for (auto* timer : {&idleEyesTimer_, &shadowEyesTimer_})
            *timer = std::make_shared<platform::DelayedCall>(std::function<void()>{}, 0.0, 0);
    }
    showContainer(container_);
    // Half the run clip's width is the axis that scaleX -1 mirrors the whole container about.
    if (auto run = bodyClip(ANIM_RUN)) container_->setPivotX(run->width() / 2);
    if (holdsWeapon()) addRemoveSword(true);
    // Comes after the container and clips exist, because the handlers use the container without
    // testing it.
    listen();
    DynamicViewObject::drawContent();
    requestBubbles();
}

// Binds the entity's events to this view. The listeners are registered under this view as owner,
// which lets destroy take them off in one call.
void VevadViewObject::listen() {
    auto on = [this](const std::string& type, std::function<void(platform::Event&)> handler) {
        model_->addEventListener(type, this, std::move(handler));
    };
    on(VevadEvent::ANIM_HIT_MONSTER, [this](platform::Event&) { onHitMonster(); });
    on(VevadEvent::ANIM_GRAB_WEAPON, [this](platform::Event&) {
        // Hidden and shown again because a request to show a weapon already shown returns early;
        // without the first call the old weapon's clip would stay in his hand.
        addRemoveSword(false);
        addRemoveSword(true);
        setAnimation(ANIM_GRAB_WEAPON);
    });
    on(VevadEvent::ANIM_JUMP_UP, [this](platform::Event&) { setAnimation(ANIM_JUMP_UP); });
    on(VevadEvent::ANIM_JUMP_DOWN, [this](platform::Event&) { setAnimation(ANIM_JUMP_DOWN); });
    on(VevadEvent::ANIM_DIES, [this](platform::Event&) {
        // waiting_ is set only when the clip really plays, since the clip's end is what clears it.
        // The weapon is hidden afterwards, because setAnimation shows it for poses other than the
        // attack.
        if (setAnimation(ANIM_DIES)) waiting_ = true;
        if (holdsWeapon()) {
            addRemoveSword(false);
            particles_.stopSwordParticles();
        }
    });
    on(VevadEvent::CHANGE_STATE, [this](platform::Event& e) {
        if (const auto* data = e.dataAs<engine::StateData>()) onChangeState(data->state);
    });
    on(VevadEvent::ANIM_WEAPON_BROKE, [this](platform::Event&) { onWeaponBroke(); });
    on(VevadEvent::ANIM_GO_TO_GATE, [this](platform::Event&) {
        const bool playing = setAnimation(ANIM_GO_TO_GATE);
        // Has to follow setAnimation, which would otherwise bring the weapon back for the gate
        // clip.
        addRemoveSword(false);
        if (playing) waiting_ = true;
    });
    on(VevadEvent::ANIM_MESSAGE_OPEN_GATE, [this](platform::Event&) { setMessage(GATE_MESSAGE); });
    on(VevadEvent::ANIM_MESSAGE_WEAPON, [this](platform::Event&) { setMessage(SWORD_MESSAGE); });
}

// ----- events -----

void VevadViewObject::onHitMonster() {
    engine::Vevad* entity = vevad();
    if (entity->onLantern) tellLantern(true);
    if (setAnimation(ANIM_ATTACK)) waiting_ = true;
    particles_.playHitMonster(container_->x(), container_->y());
    particles_.correctSwordParEmissionRate(false);
}

void VevadViewObject::onChangeState(const std::string& state) {
    if (state == engine::Vevad::POSITION_WALL) {
        processWallAnimation();
    } else if (state == engine::Vevad::POSITION_LANTERN) {
        hideAnimation();
    } else if (state == engine::Vevad::POSITION_KNOCKED) {
        if (setAnimation(ANIM_KNOCKED)) waiting_ = true;
        if (vevad()->onLantern) {
            // setAnimation has just shown the weapon for the knocked pose, so on a lantern it is
            // taken away again.
            addRemoveSword(false);
            tellLantern(true);
        }
    }
}

void VevadViewObject::onWeaponBroke() {
    particles_.playWeaponBroke(container_->x(), container_->y());
    // Forgets the old weapon's time, so the first reading of the next one cannot look like a
    // crossing of the warning limit.
    lastTimeLeft_ = -1;
    addRemoveSword(false);
    // The entity may already hold another weapon: that one is shown, unless he hangs on a lantern.
    // The message is for empty hands.
    if (holdsWeapon()) {
        if (!vevad()->onLantern) addRemoveSword(true);
    } else {
        setMessage(SWORD_BROKEN_MESSAGE);
    }
}

// Sends the lantern the start (true) or end (false) of an action, along with whether a weapon with
// strikes remains. With no lantern set it does nothing.
void VevadViewObject::tellLantern(bool state) {
    engine::Vevad* entity = vevad();
    if (entity == nullptr || entity->lanternToIgnore == nullptr) return;
    entity->lanternToIgnore->dispatchEventWith(VevadEvent::ANIM_HIT_MONSTER, false,
                                               engine::HitMonsterData{state, weaponExists()});
}

// ----- body clips -----

bool VevadViewObject::setAnimation(const std::string& name, bool firstRequest) {
    engine::Vevad* entity = vevad();
    // lastName_ follows the requests, refused ones too, while currentName_ follows the clip on
    // show. The dust goes by the requests.
    if (name != lastName_) {
        particles_.processDustParticles(container_->x(), container_->y(), name, lastName_);
        lastName_ = name;
    }
    const bool urgent = name == ANIM_KNOCKED || name == ANIM_DIES || name == ANIM_GO_TO_GATE;
    // While he dies or a guarded clip plays, only the three urgent poses pass. A repeated request
    // for the current pose still returns true, so a second hit during an attack keeps waiting_ set
    // without restarting the clip.
    if ((currentName_ == ANIM_DIES || waiting_) && !urgent) return currentName_ == name;
    // Ends a blink left half faded once he is no longer invulnerable. This stands before the test
    // for the same pose, so a pose held over many updates also restores him.
    if (current_ && !entity->invulnerable) {
        container_->setAlpha(1);
        stopBlink();
    }
    auto clip = bodyClip(name);
    if (!clip) {
        // The engine or the lantern still waits for an end, so one is queued even though nothing
        // plays.
        if (answeredWithoutClip(name)) answerWithoutClip(name);
        return false;
    }
    if (currentName_ == name) return true;
    // The weapon is hidden for the attack and shown for other poses.
    if (!firstRequest && holdsWeapon()) addRemoveSword(name != ANIM_ATTACK);
    removeIdleEyes();
    // Must run before currentName_ changes, since what it cleans up depends on the pose being
    // left.
    removeCurrentAnimation();
    current_ = clip;
    currentName_ = name;
    // Clips are reused, so each showing starts again from the first frame. Child index 0 puts the
    // body beneath the weapon, the eyes and the bubble.
    clip->setCurrentFrame(0);
    clip->play();
    container_->addChildAt(clip, 0);
    putOnClock(clip);
    return true;
}

// Undoes what the old pose did to the weapon and the eyes, then takes the clip away. Leaving the
// wall turns the weapon back to its normal angle; leaving the shadow removes the eyes and shows
// the weapon again.
void VevadViewObject::removeCurrentAnimation() {
    if (!current_) return;
    if (currentName_ == ANIM_GRAB_WEAPON && holdsWeapon()) {
        addRemoveSword(true);
        if (weapon_) weapon_->setRotation(SWORD_ROTATION_NORMAL);
    } else if (currentName_ == ANIM_SHADOW) {
        removeShadowEyes();
        if (holdsWeapon()) addRemoveSword(true);
    } else if (currentName_ == ANIM_WALL && weapon_) {
        weapon_->setRotation(SWORD_ROTATION_NORMAL);
    }
    leaveClip();
}

// Takes the clip off without touching the weapon. destroy uses it directly, because
// removeCurrentAnimation could show the weapon again in the middle of the teardown. The clip
// itself stays in clips_ for later.
void VevadViewObject::leaveClip() {
    if (!current_) return;
    current_->stop();
    current_->removeFromParent();
    takeOffClock(current_.get());
    current_.reset();
    currentName_.clear();
}

// Puts the completion on the clock with no delay, so the engine is not answered from inside the
// event it is still sending. One answer for each name may be pending. The entry is erased before
// the completion runs, so a request made from there can queue a new one.
void VevadViewObject::answerWithoutClip(const std::string& name) {
    if (answers_.count(name) != 0 || context_.clock == nullptr) return;
    Trace::warning("level view: the ninja's clip " + name + " cannot play; answered without it");
    answers_[name] = callLater(0, [name](VevadViewObject& self) {
        self.answers_.erase(name);
        self.onAnimationCompleted(name);
    });
}

void VevadViewObject::onAnimationCompleted(const std::string& name) {
    // Answers reach the engine and the level, which may take this view down inside them.
    const auto keep = weak_from_this().lock();
    engine::Vevad* entity = vevad();
    if (entity == nullptr) return;
    // Cleared first, or the setAnimation and hideAnimation calls below would be refused.
    waiting_ = false;
    if (name == ANIM_GO_TO_GATE) {
        hideAnimation();
        entity->dispatchEventWith(VevadEvent::ANIM_GO_TO_GATE_COMPLETED);
        return;
    }
    // The body clip does not loop and stays on its last frame; the eyes are laid over it.
    if (name == ANIM_SHADOW) {
        showShadowEyes();
        return;
    }
    if (name == ANIM_ATTACK) {
        // An attack from a wall goes back to the wall slide; updateView asks for no pose while he
        // touches a wall, so it would not be restored there.
        if (touchesWall(*entity)) {
            setAnimation(ANIM_WALL);
            return;
        }
        if (entity->onLantern) {
            hideAnimation();
            tellLantern(false);
            return;
        }
    }
    if (name == ANIM_DIES) {
        if (current_ && currentName_ == ANIM_DIES) current_->setLoop(false);
        entity->dispatchEventWith(VevadEvent::ANIM_DIES_COMPLETED);
        return;
    }
    if (name == ANIM_KNOCKED) {
        if (holdsWeapon()) {
            addRemoveSword(true);
            particles_.playSwordParticles();
        }
        if (entity->onLantern) {
            // The lantern is told and the pose hidden before the event goes out, as its listeners
            // may destroy this view.
            tellLantern(false);
            hideAnimation();
            entity->dispatchEventWith(VevadEvent::ANIM_KNOCKED_COMPLETED);
            return;
        }
        entity->dispatchEventWith(VevadEvent::ANIM_KNOCKED_COMPLETED);
        // A listener may have destroyed the view during the dispatch; its container and clips are
        // gone then, and asking for a pose would use them.
        if (destroyed()) return;
    }
    // Run is the way out of a grab, a knock or an attack on open ground; the next update replaces
    // it with the pose that fits his motion.
    setAnimation(ANIM_RUN);
}

// Leaves the dying pose alone, and any guarded clip but the walk to the gate. From
// onAnimationCompleted the guard is already down, so it goes through.
void VevadViewObject::hideAnimation() {
    if (currentName_ == ANIM_DIES) return;
    if (waiting_ && currentName_ != ANIM_GO_TO_GATE) return;
    removeCurrentAnimation();
    if (holdsWeapon()) {
        addRemoveSword(false);
        particles_.stopSwordParticles();
    }
}

// Turns the ninja towards the wall he touches and shifts the clip to meet it: at asset scale 2 its
// x is 54 on the left and 46 on the right, in place of the table's value.
void VevadViewObject::processWallAnimation() {
    engine::Vevad* entity = vevad();
    setAnimation(ANIM_WALL);
    const bool left = entity->collisionCurrent() == engine::Contact::Left;
    container_->setScaleX(left ? 1 : -1);
    if (auto wall = bodyClip(ANIM_WALL)) wall->setX((left ? 27 : 23) * asf());
    // The bubble sits inside the container, so it takes the same sign: -1 times -1 is 1, and its
    // text stays readable.
    if (bubble_) bubble_->setScaleX(container_->scaleX());
    if (holdsWeapon() && weapon_) {
        // setAnimation may have been refused, for instance during an attack, so the angle follows
        // the pose really shown.
        weapon_->setRotation(currentName_ == ANIM_WALL ? SWORD_ROTATION_WALL : SWORD_ROTATION_NORMAL);
    }
}

// ----- the tick -----

double VevadViewObject::boxMiddleShift() const {
    const engine::Vevad* entity = vevad();
    return entity != nullptr ? entity->boxShift().x + entity->bounds().width / 2 : 0;
}

// The base update goes first, and the shift is added to the x it leaves.
void VevadViewObject::followEntity() {
    DynamicViewObject::updateView();
    if (container_) container_->setX(container_->x() + boxMiddleShift());
}

void VevadViewObject::updateView() {
    engine::Vevad* entity = vevad();
    if (entity == nullptr || !container_) return;
    // A dying ninja still follows his entity, but gets no new pose, blink or weapon.
    if (currentName_ == ANIM_DIES) {
        followEntity();
        return;
    }
    if (entity->invulnerable) {
        startBlink(entity->invulnerableVisible ? 1 : 0);
    } else if (container_->alpha() == 0) {
        container_->setAlpha(1);
    }
    particles_.processParticles(container_->x(), container_->y(), container_->scaleX(), currentName_ == ANIM_WALL);
    // Catches a weapon that is gone from the entity without a break event. Once it is hidden,
    // repeating the call changes nothing.
    if (!holdsWeapon()) {
        addRemoveSword(false);
        particles_.stopSwordParticles();
    }
    if (weaponShown_ && !entity->onLantern) placeWeapon();
    // The shadow goes before motion. The weapon is hidden after the pose is set, because the first
    // request for the shadow shows it; the early return keeps the idle and run choices below from
    // replacing the pose.
    if (entity->insideShadow()) {
        setAnimation(ANIM_SHADOW);
        if (holdsWeapon()) {
            addRemoveSword(false);
            particles_.stopSwordParticles();
        }
        followEntity();
        return;
    }
    const double dx = entity->positionOld().x - entity->position().x;
    const double dy = entity->positionOld().y - entity->position().y;
    particles_.correctSwordParEmissionRate(true);
    if (const engine::WeaponBase* weapon = entity->currentWeapon(); weapon != nullptr && weapon->isTimed()) {
        const int left = weapon->time - weapon->weaponTimedElapsedTime;
        // Warns at the crossing, not below it: with a limit of 5, readings of 7, 6, 5, 4 send the
        // message once, at 5.
        if (lastTimeLeft_ > TIME_WARNING_SECONDS && left <= TIME_WARNING_SECONDS) {
            setMessage(SWORD_RUNNING_OUT_OF_TIME_MESSAGE);
        }
        lastTimeLeft_ = left;
    }
    if (entity->turnAnimation()) {
        container_->setScaleX(entity->facing() == engine::Direction::Left ? 1 : -1);
        if (bubble_) bubble_->setScaleX(container_->scaleX());
    }
    // The lantern view draws the hanging ninja: his motion there asks for no pose of this view.
    if (!entity->onLantern) {
        if (dx == 0 && dy == 0) {
            setAnimation(ANIM_IDLE);
            // The eyes belong to the idle body, so they are left out when the idle pose was
            // refused or has no clip.
            if (currentName_ == ANIM_IDLE) processIdleEyes();
        } else if (!touchesWall(*entity)) {
            if (dy == 0) {
                setAnimation(ANIM_RUN);
            } else {
                setAnimation(ANIM_JUMP_DOWN);
            }
        }
    }
    followEntity();
}

// ----- the weapon -----

void VevadViewObject::addRemoveSword(bool show) {
    if (!show) {
        if (!weaponShown_) return;
        weaponShown_ = false;
        if (weapon_) {
            weapon_->removeFromParent();
            takeOffClock(weapon_.get());
        }
        weapon_.reset();
        particles_.stopSwordParticles();
        return;
    }
    const engine::WeaponBase* weapon = vevad() != nullptr ? vevad()->currentWeapon() : nullptr;
    if (weaponShown_ || weapon == nullptr) return;
    weaponShown_ = true;
    auto cached = weaponClips_.find(weapon->texture);
    if (cached == weaponClips_.end()) {
        auto clip = context_.clip(weapon->texture, FPS);  // traced when there is none
        if (clip) clip->setPivot(SWORD_PIVOT * asf(), SWORD_PIVOT * asf());
        // A missing clip is stored as null too, so each texture is looked up here just once.
        cached = weaponClips_.emplace(weapon->texture, std::move(clip)).first;
    }
    weapon_ = cached->second;
    if (weapon_) {
        weapon_->setRotation(SWORD_ROTATION_NORMAL);
        weapon_->setPosition(static_cast<int>(SWORD_NORMAL_SHIFT_X * asf()),
                             static_cast<int>(SWORD_NORMAL_SHIFT_Y * asf()));
        container_->addChild(weapon_);
        weapon_->play();
        putOnClock(weapon_);
    }
    particles_.playSwordParticles();
}

// Builds weapon clips ahead of use, so that the first showing finds them ready. A texture without
// frames is skipped and not stored, which leaves the lookup and its trace to addRemoveSword.
void VevadViewObject::prepareWeapons(const std::vector<std::pair<std::string, std::string>>& weapons) {
    if (context_.assets == nullptr || destroyed()) return;
    for (const auto& [key, texture] : weapons) {
        particles_.prepareWeapon(key);
        if (texture.empty() || weaponClips_.count(texture) != 0) continue;
        auto frames = context_.assets->getTextures(texture);
        if (frames.empty()) continue;
        auto clip = std::make_shared<platform::MovieClip>(std::move(frames), FPS);
        clip->setPivot(SWORD_PIVOT * asf(), SWORD_PIVOT * asf());
        weaponClips_.emplace(texture, std::move(clip));
    }
}

// Moves the weapon to where the current pose holds it. Offsets are scaled and then cut to whole
// numbers; on a wall they depend on the side he faces.
void VevadViewObject::placeWeapon() {
    if (!weapon_ || !current_) return;
    auto at = [this](double x, double y) {
        weapon_->setPosition(static_cast<int>(x * asf()), static_cast<int>(y * asf()));
    };
    if (currentName_ == ANIM_IDLE) {
        at(SWORD_IDLE_SHIFT_X, SWORD_IDLE_SHIFT_Y);
    } else if (currentName_ == ANIM_WALL) {
        const bool left = vevad()->facing() == engine::Direction::Left;
        at(left ? SWORD_WALL_SHIFT_X_LEFT : SWORD_WALL_SHIFT_X_RIGHT, SWORD_WALL_SHIFT_Y);
    } else if (currentName_ == ANIM_JUMP_UP || currentName_ == ANIM_JUMP_DOWN) {
        at(SWORD_JUMP_SHIFT_X, SWORD_JUMP_SHIFT_Y);
    } else {
        at(SWORD_NORMAL_SHIFT_X, SWORD_NORMAL_SHIFT_Y);
    }
}

// ----- eyes -----

void VevadViewObject::processIdleEyes() {
    auto body = bodyClip(ANIM_IDLE);
    if (!idleEyes_) {
        idleEyes_ = bodyClip(context_.random01() > 0.5 ? ANIM_IDLE_EYES_RIGHT : ANIM_IDLE_EYES_LEFT);
        if (!idleEyes_) return;
        container_->addChild(idleEyes_);
        // The delay runs from 1 to 3 seconds: a random 0.25 gives 1.5.
        armTimer(idleEyesTimer_, 1 + 2 * context_.random01(), [this] { swapIdleEyes(); });
    }
    // A shorter eyes sequence (traced at load) holds its last frame.
    if (body) idleEyes_->setCurrentFrame(std::min(body->currentFrame(), idleEyes_->numFrames() - 1));
}

// Changes the look to the other side and arms the timer again. When the other pair is missing, the
// present one stays and the timer still goes on.
void VevadViewObject::swapIdleEyes() {
    if (!idleEyes_) return;
    const bool right = idleEyes_ == bodyClip(ANIM_IDLE_EYES_RIGHT);
    auto other = bodyClip(right ? ANIM_IDLE_EYES_LEFT : ANIM_IDLE_EYES_RIGHT);
    if (other) {
        idleEyes_->removeFromParent();
        idleEyes_ = other;
        container_->addChild(idleEyes_);
        if (auto body = bodyClip(ANIM_IDLE)) {
            idleEyes_->setCurrentFrame(std::min(body->currentFrame(), idleEyes_->numFrames() - 1));
        }
    }
    armTimer(idleEyesTimer_, 1 + 2 * context_.random01(), [this] { swapIdleEyes(); });
}

void VevadViewObject::removeIdleEyes() {
    stopTimer(idleEyesTimer_);
    if (idleEyes_) idleEyes_->removeFromParent();
    idleEyes_.reset();
}

// Starts with the eyes at rest on their last frame; after the delay swapShadowEyes begins the
// movement.
void VevadViewObject::showShadowEyes() {
    if (!shadowEyes_) return;
    shadowEyesShown_ = true;
    shadowEyes_->pause();
    shadowEyes_->setCurrentFrame(shadowEyes_->numFrames() - 1);
    container_->addChild(shadowEyes_);
    putOnClock(shadowEyes_);
    armTimer(shadowEyesTimer_, SHADOW_EYES_SECONDS, [this] { swapShadowEyes(); });
}

void VevadViewObject::swapShadowEyes() {
    if (!shadowEyes_) return;
    shadowEyes_->removeFromParent();
    takeOffClock(shadowEyes_.get());
    const bool left = shadowEyes_ == bodyClip(ANIM_SHADOW_EYES_LEFT);
    // The two clips hold the same frames in opposite order, so the last frame of one is the first
    // of the other, and the eyes glide back and forth without a jump.
    if (auto other = bodyClip(left ? ANIM_SHADOW_EYES_RIGHT : ANIM_SHADOW_EYES_LEFT)) shadowEyes_ = other;
    shadowEyes_->setCurrentFrame(0);
    shadowEyes_->play();
    container_->addChild(shadowEyes_);
    putOnClock(shadowEyes_);
    armTimer(shadowEyesTimer_, SHADOW_EYES_SECONDS, [this] { swapShadowEyes(); });
}

// shadowEyes_ is kept, as the next stay in the shadow starts from the same clip.
void VevadViewObject::removeShadowEyes() {
    stopTimer(shadowEyesTimer_);
    shadowEyesShown_ = false;
    if (!shadowEyes_) return;
    shadowEyes_->stop();
    shadowEyes_->removeFromParent();
    takeOffClock(shadowEyes_.get());
}

// ----- blink -----

// One tween, made at the first blink and started over at each: a blink every frame makes nothing.
void VevadViewObject::startBlink(double alpha) {
    stopBlink();
    if (context_.clock == nullptr) {
        container_->setAlpha(alpha);
        return;
    }
    if (!blink_) {
        blink_ = std::make_shared<platform::Tween>(container_, 0.1);
    } else {
        blink_->reset(container_, 0.1);
    }
    blink_->fadeTo(alpha);
    putOnClock(blink_);
}

void VevadViewObject::stopBlink() {
    if (!blink_) return;
    blink_->stop();
    takeOffClock(blink_.get());
}

// ----- bubbles -----

void VevadViewObject::requestBubbles() {
    if (context_.flump == nullptr || destroyed()) return;
    const std::string* ids[] = {&GATE_MESSAGE, &SWORD_MESSAGE, &SWORD_BROKEN_MESSAGE,
                                &SWORD_RUNNING_OUT_OF_TIME_MESSAGE};
    // All are counted first: a library already loaded answers inside the request.
    bubblesWaiting_ = static_cast<int>(std::size(ids));
    std::weak_ptr<VevadViewObject> weak = weak_from_this();
    for (const std::string* id : ids) {
        // The requests are made under the address of bubbles_ rather than the view, so setMessage
        // can cancel its own request without cancelling these.
        context_.flump->loadAnimation(MESSAGE_LIBRARY, *id, &bubbles_, [weak, id](std::shared_ptr<flump::Movie> movie) {
            auto self = weak.lock();
            if (!self || self->destroyed()) return;
            if (movie) {
                // Its end takes it off, whichever message it was shown for.
                flump::Movie* shown = movie.get();
                movie->addEventListener(flump::Movie::COMPLETE, self.get(),
                                        [view = self.get(), shown](platform::Event&) {
                                            // A kept movie may end after another has taken its
                                            // place; the check keeps it from removing the new one.
                                            if (view->bubble_.get() == shown) view->removeMessage();
                                        });
                self->bubbles_[*id] = std::move(movie);
            }
            if (--self->bubblesWaiting_ == 0) self->dispatchEventWith(BUBBLES_READY);
        });
    }
}

std::shared_ptr<flump::Movie> VevadViewObject::keptBubble(const std::string& id) const {
    auto it = bubbles_.find(id);
    return it == bubbles_.end() ? nullptr : it->second;
}

bool VevadViewObject::isKept(const flump::Movie* movie) const {
    for (const auto& [id, kept] : bubbles_) {
        if (kept.get() == movie) return true;
    }
    return false;
}

// Replaces the message on show. A kept bubble appears at once; otherwise it is loaded, and the
// weak pointer lets an answer that comes after the view is gone fall away.
void VevadViewObject::setMessage(const std::string& id) {
    removeMessage();
    if (context_.flump == nullptr) return;
    // Only the latest request may still come.
    context_.flump->removeCallBack(MESSAGE_LIBRARY, this);
    bubbleId_ = id;
    if (auto kept = keptBubble(id)) {
        onMessage(std::move(kept));
        return;
    }
    std::weak_ptr<VevadViewObject> weak = weak_from_this();
    context_.flump->loadAnimation(MESSAGE_LIBRARY, id, this, [weak](std::shared_ptr<flump::Movie> movie) {
        auto self = weak.lock();
        if (self && !self->destroyed()) self->onMessage(std::move(movie));
    });
}

void VevadViewObject::onMessage(std::shared_ptr<flump::Movie> movie) {
    if (context_.flump != nullptr) context_.flump->removeCallBack(MESSAGE_LIBRARY, this);
    if (!movie || !container_) return;
    removeMessage();
    bubble_ = std::move(movie);
    bubble_->setPosition(static_cast<int>(MESSAGE_SHIFT_X * asf()), static_cast<int>(MESSAGE_SHIFT_Y * asf()));
    bubble_->setScaleX(container_->scaleX());
    container_->addChild(bubble_);
    // A kept bubble may have played before, so it is set back to its first frame.
    bubble_->goTo(0);
    bubble_->playOnce();
    // A kept bubble has its end listened to since it came.
    if (!isKept(bubble_.get()))
        bubble_->addEventListener(flump::Movie::COMPLETE, this, [this](platform::Event&) { removeMessage(); });
    putOnClock(bubble_);
}

void VevadViewObject::removeMessage() {
    if (!bubble_) return;
    // bubble_ is emptied before the movie is stopped, so a nested call returns at once.
    auto bubble = std::move(bubble_);
    bubble_.reset();
    bubble->stop();
    takeOffClock(bubble.get());
    if (isKept(bubble.get())) {
        bubble->removeFromParent();  // shown again by the next such message
        return;
    }
    // A bubble that is not kept is finished with: its listener goes first, as it calls this view
    // directly.
    bubble->removeAllListeners(this);
    bubble->removeFromParent(true);
}

// ----- the clock -----

std::shared_ptr<platform::DelayedCall> VevadViewObject::callLater(double seconds,
                                                                  std::function<void(VevadViewObject&)> step) {
    if (context_.clock == nullptr) return nullptr;
    std::weak_ptr<VevadViewObject> weak = weak_from_this();
    auto call = std::make_shared<platform::DelayedCall>(
        [weak, step = std::move(step)] {
            auto self = weak.lock();
            if (self && !self->destroyed()) step(*self);
        },
        seconds);
    putOnClock(call);
    return call;
}

// Reuses one timer object for repeated delays. The steps passed in hold the view by plain pointer,
// unlike those of callLater, so the timers have to be cancelled before the view goes.
void VevadViewObject::armTimer(std::shared_ptr<platform::DelayedCall>& timer, double seconds,
                               std::function<void()> step) {
    if (context_.clock == nullptr) return;
    if (!timer) {
        timer = std::make_shared<platform::DelayedCall>(std::move(step), seconds);
    } else {
        // Also from inside its own last call, which has let go of its function by then.
        timer->rearm(std::move(step), seconds, 1);
    }
    putOnClock(timer);
}

// Cancels the timer but keeps the object for armTimer; cancelCall also lets go of it.
void VevadViewObject::stopTimer(const std::shared_ptr<platform::DelayedCall>& timer) {
    if (!timer) return;
    timer->cancel();
    takeOffClock(timer.get());
}

void VevadViewObject::cancelCall(std::shared_ptr<platform::DelayedCall>& call) {
    if (!call) return;
    call->cancel();
    takeOffClock(call.get());
    call.reset();
}

// Lists what this view itself puts on the clock, the pending answers included. The idle eyes are
// absent because they take their frame from the body, and the particles are paused apart.
std::vector<std::shared_ptr<platform::IAnimatable>> VevadViewObject::pausable() const {
    std::vector<std::shared_ptr<platform::IAnimatable>> list = {current_,       weapon_,          bubble_, shadowEyes_,
                                                                idleEyesTimer_, shadowEyesTimer_, blink_};
    for (const auto& [name, call] : answers_) list.push_back(call);
    return list;
}

void VevadViewObject::pause(bool state) {
    if (state == paused()) return;
    DynamicViewObject::pause(state);
    particles_.pause(state);
}

// Listeners and load callbacks go first, so nothing calls into a view that is half taken down. The
// timers follow, before the clips they would swap.
void VevadViewObject::destroy() {
    if (destroyed()) return;
    if (model_ != nullptr) model_->removeAllListeners(this);
    stopBlink();
    if (context_.flump != nullptr) {
        context_.flump->removeCallBack(MESSAGE_LIBRARY, this);
        context_.flump->removeCallBack(MESSAGE_LIBRARY, &bubbles_);
    }
    leaveClip();
    stopTimer(idleEyesTimer_);
    stopTimer(shadowEyesTimer_);
    idleEyesTimer_.reset();
    shadowEyesTimer_.reset();
    for (auto& [name, call] : answers_) cancelCall(call);
    answers_.clear();
    weaponShown_ = false;
    // These pointers share clips owned by the maps, so they are dropped and the clips are released
    // once, through the maps.
    weapon_.reset();
    for (auto& [texture, clip] : weaponClips_) releaseClip(clip);
    weaponClips_.clear();
    idleEyes_.reset();
    shadowEyes_.reset();
    for (auto& [name, clip] : clips_) releaseClip(clip);
    clips_.clear();
    particles_.destroy();
    // Runs while bubbles_ is still filled, so a kept bubble on show is recognised and merely
    // detached; the loop below then releases it with the others.
    removeMessage();
    for (auto& [id, movie] : bubbles_) {
        movie->removeAllListeners(this);
        movie->removeFromParent(true);
    }
    bubbles_.clear();
    container_.reset();
    DynamicViewObject::destroy();
}

}  // namespace quorvale::view
