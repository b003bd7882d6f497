/*
 * Turns presses, lifts and swipes into the engine's key state and the ninja's moving direction,
 * and picks the gesture scheme that fits the ninja's state. A press normally stops the ninja, a
 * swipe sets it going, and a lift ends a walk but lets a run go on. The flags for a shadow or
 * lantern just reached are set by the collision checks and block swipes until a press or lift
 * clears them. init must run before input arrives, and destroy cuts the links to the ninja and the
 * gesture source.
 */
#include "engine/controls/ControllersManager.hpp"

#include <string>

#include "app/api/ISoundManager.hpp"
#include "engine/core/Random.hpp"
#include "engine/engine/PlatformerEngine.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/vevad/VevadEvent.hpp"
#include "engine/world/WorldModel.hpp"

namespace quorvale::engine {

namespace {

// Named once, at start-up: a scheme changes with every state of the ninja.
const std::string kRightWall = "slideOnRightWall", kLeftWall = "slideOnLeftWall", kHanging = "hanging",
                  kDefault = "default";

bool onWall(const Vevad& vevad) {
    return vevad.collisionCurrent() == Contact::Left || vevad.collisionCurrent() == Contact::Right;
}

}  // namespace

// An earlier explicit destroy() is fine: it leaves the pointers null, so this second call does
// nothing.
ControllersManager::~ControllersManager() { destroy(); }

// The model must already have its ninja, which is used at once. The gesture source may be null;
// then no gestures are connected and no scheme is applied.
void ControllersManager::init(WorldModel& model, PlatformerEngine& engine, IGestureSource* gestures,
                              const pugi::xml_node& gesturesXML) {
    engine_ = &engine;
    vevad_ = model.vevad();
    gestures_ = gestures;
    // Registered under this object, which is how destroy() removes it; the callback holds a bare
    // pointer and must not outlive the manager.
    vevad_->addEventListener(VevadEvent::CHANGE_STATE, this, [this](platform::Event&) { onStateChanged(); });
    if (gestures_) gestures_->connect(*this, gesturesXML);
}

void ControllersManager::destroy() {
    if (vevad_) vevad_->removeAllListeners(this);
    if (gestures_) gestures_->disconnect();
    gestures_ = nullptr;
    vevad_ = nullptr;
    engine_ = nullptr;
    pressedShadow_ = nullptr;
}

// Clears the jump, the side key and the direction. A pending drop request is not touched.
void ControllersManager::stopMotion() {
    if (!engine_) return;
    engine_->setUpPressed(false);
    engine_->setKeyPressed(IEngineRules::KEY_NONE);
    if (vevad_) vevad_->movingDirection = Direction::None;
}

// Unlike stopMotion, the moving direction stays, and the platform check needs it to keep a wall
// contact while the ninja presses against that wall.
void ControllersManager::onResetSideKey() {
    if (engine_) engine_->setKeyPressed(IEngineRules::KEY_NONE);
}

// On a wall the facing names the side: facing right means the right wall.
void ControllersManager::onStateChanged() {
    if (!gestures_ || !vevad_) return;
    switch (vevad_->positionStateId()) {
        case PositionStateId::Wall:
            gestures_->applyScheme(vevad_->facing() == Direction::Right ? kRightWall : kLeftWall);
            break;
        case PositionStateId::Lantern:
            gestures_->applyScheme(kHanging);
            break;
        default:
            gestures_->applyScheme(kDefault);
    }
}

void ControllersManager::onPress(double x, double y) {
    if (!vevad_ || vevad_->dying()) return;
    vevad_->justCollidedWithShadow = false;
    if (vevad_->onLantern) {
        vevad_->justCollidedWithLantern = false;
        return;
    }
    // On a wall a press does not stop the ninja, so it goes on sliding until a swipe.
    if (onWall(*vevad_)) return;
    // Saved before the stop, which is meant to end the current direction.
    vevad_->movingDirectionLast = vevad_->movingDirection;
    engine_->stopMotion();
    pressedShadow_ = nullptr;
    // Remembered for onLift, where a tap counts only if it ends on the shadow where it began.
    if (vevad_->insideShadow() || vevad_->currentShadow()) pressedShadow_ = engine_->didITouchAShadow({x, y});
}

void ControllersManager::onLift(double x, double y) {
    if (!vevad_ || vevad_->dying()) return;
    if (vevad_->onLantern) {
        vevad_->justCollidedWithLantern = false;
        return;
    }
    if (onWall(*vevad_)) return;
    vevad_->justCollidedWithShadow = false;
    // A ninja that has a direction again was swiped between press and lift, so the lift is not a
    // tap.
    if ((vevad_->insideShadow() || vevad_->currentShadow()) && vevad_->movingDirection == Direction::None) {
        Shadow* lifted = engine_->didITouchAShadow({x, y});
        if (lifted && lifted == pressedShadow_) engine_->checkShadowTap(*lifted);
    }
    const int key = engine_->keyPressed();
    // A walk lasts as long as the finger is down; a run key is left set.
    if (key == IEngineRules::KEY_WALK_LEFT || key == IEngineRules::KEY_WALK_RIGHT) engine_->stopMotion();
}

void ControllersManager::playSound(const char* prefix, int count) {
    // The name is made in a buffer kept for it: a swipe plays several sounds (of fewer than ten each).
    soundName_.assign(prefix);
    // The prefix gets one digit, counted from 1: index 0 after "jumpSound" gives "jumpSound1". A
    // count of ten or more could run past the digit 9.
    soundName_ += static_cast<char>('0' + 1 + engine_->random().index(count));
    engine_->playSound(soundName_);
}

// Applies one swipe by its direction name; an unknown name changes no keys. The phase "ended" is
// ignored, so the move starts while the finger is still down, and inside a shadow a strength below
// 5 is too weak to leave it.
void ControllersManager::onSwipe(const SwipeInput& swipe) {
    if (!vevad_ || swipe.touchPhase == "ended" || vevad_->dead() || vevad_->reachedExit) return;
    if (vevad_->dying() || vevad_->justCollidedWithShadow || vevad_->justCollidedWithLantern) return;
    if (vevad_->insideShadow() && swipe.strength < 5) return;

    Vevad& vevad = *vevad_;
    PlatformerEngine& engine = *engine_;
    // Thaws the ninja and yields the lantern it was held by, which the release below needs.
    Lantern* held = vevad.freeze(false);
    bool releasedLantern = false;
    if (vevad.onLantern) {
        engine.removeVevadFromLantern(held);
        releasedLantern = true;
    }

    // Taken once, before the branches change anything: they compare the new direction with this
    // old one to decide on sounds, so repeating the same swipe stays quiet.
    const std::optional<Contact> contact = vevad.collisionCurrent();
    const Direction direction = vevad.movingDirection;
    const double w = swipe.strength;
    const double m = vevad.maxWalkGestureDistance();
    const double s = engine.constants().ASSETS_SCALE_FACTOR;
    const std::string& key = swipe.direction;

    // Walks or runs by strength, and returns false if the swipe changes nothing. With m at 40, a
    // swipe of 25 on the floor starts a walk, but does nothing in the air or during a run to the
    // same side; 60 always runs.
    const auto horizontal = [&](Direction side, int walkKey, int runKey) {
        if (contact == Contact::Down && w < m && (direction != side || engine.keyPressed() == walkKey)) {
            engine.setKeyPressed(walkKey);
        } else if (w < m) {
            return false;
        } else {
            engine.setKeyPressed(runKey);
            if (direction != side) playSound("gestureMoveSwipe", 3);
        }
        vevad.movingDirection = side;
        return true;
    };
    // Jumps to one side. Leaving the ground needs some contact or a shadow. On the wall of the
    // swiped side it also needs a downward slide: at velocity -3 neither the jump nor the run key
    // is set, at 2 both are. The direction is set in either case, so in mid-air the swipe still
    // steers.
    const auto diagonalUp = [&](Direction side, Contact wall, int runKey, Direction jump, double offset) {
        const bool shadowed = vevad.insideShadow();
        if ((contact != Contact::None || shadowed) && (contact != wall || vevad.velocityY() > 0)) {
            engine.setUpPressed(true);
            if (contact != Contact::Down) playSound("wallJump", 6);
            // Moves the ninja clear of the lantern it has just left, towards the jump: an offset
            // of -10 at scale 2 is 20 to the left.
            if (releasedLantern) vevad.move(vevad.position().x + offset * s, vevad.position().y, true);
        }
        if (contact != wall || vevad.velocityY() > 0) engine.setKeyPressed(runKey);
        if (direction != jump) {
            playSound("jumpSound", 3);
            playSound("gestureMoveSwipe", 3);
        }
        vevad.movingDirection = jump;
        (void)side;
    };

    if (key == "left") {
        horizontal(Direction::Left, IEngineRules::KEY_WALK_LEFT, IEngineRules::KEY_RUN_LEFT);
    } else if (key == "right") {
        if (horizontal(Direction::Right, IEngineRules::KEY_WALK_RIGHT, IEngineRules::KEY_RUN_RIGHT))
            engine.trackFueStep(6, "Swipe1");
    } else if (key == "bottom_left" || key == "bottom_right") {
        const bool left = key == "bottom_left";
        const Direction side = left ? Direction::Left : Direction::Right;
        if (direction != side) playSound("gestureMoveSwipe", 3);
        // Cancels a jump still pending; a downward diagonal always runs, whatever its strength.
        engine.setUpPressed(false);
        engine.setKeyPressed(left ? IEngineRules::KEY_RUN_LEFT : IEngineRules::KEY_RUN_RIGHT);
        vevad.movingDirection = side;
    } else if (key == "bottom") {
        engine.stopMotion();
        // The speed is only ever raised: with a swipe speed of 15, a fall of 4 becomes 15 and one
        // of 20 stays.
        if (vevad.velocityY() < vevad.velocityYSwipeDown()) {
            if (contact != Contact::Down) {
                engine.playSound("downStrikeSound");
                playSound("gestureMoveSwipe", 3);
            }
            vevad.setVelocityY(vevad.velocityYSwipeDown());
        }
        // Set before the extra platform check, which reads it to drop through one-way platforms.
        // It needs the contact from before the swipe, since that is reset just below.
        if (contact == Contact::Down) engine.setDownPressed(true);
        vevad.setCollisionCurrent(Contact::None);
        vevad.movingDirection = Direction::Down;
        engine.makeAdditionalPlatformsCollisionCheck();
    } else if (key == "top_left") {
        diagonalUp(Direction::Left, Contact::Left, IEngineRules::KEY_RUN_LEFT, Direction::LeftJump, -10);
    } else if (key == "top_right") {
        diagonalUp(Direction::Right, Contact::Right, IEngineRules::KEY_RUN_RIGHT, Direction::RightJump, 10);
        engine.trackFueStep(6, "Swipe1");
    } else if (key == "top") {
        // A straight jump needs a floor, a lantern or a shadow; from a wall only the diagonal
        // swipes jump.
        if (contact == Contact::Down || contact == Contact::Lantern || vevad.insideShadow()) {
            engine.setUpPressed(true);
            if (direction != Direction::Up) {
                playSound("jumpSound", 3);
                playSound("gestureMoveSwipe", 3);
            }
            vevad.movingDirection = Direction::Up;
        }
    }
}

}  // namespace quorvale::engine
