/*
 * Plays one tick of movement in a fixed order: monsters, lanterns, the ninja, then the pull on
 * pickups. init has to come first; without it, or after destroy, moveAll returns at once.
 * moveVevad reads the key and jump requests from the engine, lets wallSlide or verticalStep work
 * out the vertical part, and ends in a single move. Collision contacts are read here as the ninja
 * currently holds them, and decide between jumping, sliding and falling.
 */
#include "engine/controls/MovementsManager.hpp"

#include <cmath>

#include "app/core/Trace.hpp"
#include "engine/collisions/Collisions.hpp"
#include "engine/engine/PlatformerEngine.hpp"
#include "engine/level/LevelUserData.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/vevad/VevadEvent.hpp"
#include "engine/world/WorldModel.hpp"

namespace quorvale::engine {

MovementsManager::~MovementsManager() { destroy(); }

void MovementsManager::init(WorldModel& model, PlatformerEngine& engine) {
    engine_ = &engine;
    model_ = &model;
    vevad_ = model.vevad();
    vevad_->addEventListener(VevadEvent::CHANGE_STATE, this, [this](platform::Event&) {
        if (vevad_->positionStateId() == PositionStateId::Stop) {
            engine_->stopMotion();
            engine_->resetSideMotion();
        }
    });
}

void MovementsManager::destroy() {
    // The listener captures this and uses engine_, so it has to go before the pointers are
    // cleared.
    if (vevad_) vevad_->removeAllListeners(this);
    vevad_ = nullptr;
    model_ = nullptr;
    engine_ = nullptr;
}

void MovementsManager::moveAll(const LevelUserData& userData, double c) {
    if (!vevad_) return;
    if (!vevad_->dying()) {
        for (Monster* monster : model_->monsters()) {
            monster->moveToNextStep(userData.time);
            if (monster->ticksWaiting() >= kTeleportWatchdogTicks) {
                Trace::warning("monster view never answered its teleport; answering in its place");
                monster->dispatchEventWith(MonsterEvent::CHANGE_STATE_END);
            }
        }
    }
    // Lanterns come before the ninja's own step, so moveVevad starts from the place the lantern
    // has just carried a hanging ninja to.
    for (Lantern* lantern : model_->lanterns()) {
        lantern->swing();
        if (lantern->withVevad()) vevad_->move(lantern->bounds().x, lantern->bounds().y - vevad_->boxShift().y, true);
    }
    moveVevad(c);
    // The value is a squared distance: 2500 reaches pickups up to 50 units away, and 0 switches
    // the pull off.
    if (userData.magnetic > 0 && !vevad_->dying() && !vevad_->dead()) {
        pull(model_->gems(), userData.magnetic);
        if (!model_->scrolls().empty()) pull(model_->scrolls(), userData.magnetic);
        if (!model_->hourglasses().empty()) pull(model_->hourglasses(), userData.magnetic);
    }
}

void MovementsManager::moveVevad(double c) {
    Vevad& vevad = *vevad_;
    double x = vevad.position().x;
    // Overwritten at each tick in a shadow, so gravity can't build up a fall; a jump request below
    // still replaces it.
    if (vevad.insideShadow()) vevad.setVelocityY(0.01);
    switch (engine_->keyPressed()) {
        case IEngineRules::KEY_RUN_LEFT:
            x -= vevad.speedSide();
            break;
        case IEngineRules::KEY_RUN_RIGHT:
            x += vevad.speedSide();
            break;
        case IEngineRules::KEY_WALK_LEFT:
            x -= vevad.walkSpeed();
            break;
        case IEngineRules::KEY_WALK_RIGHT:
            x += vevad.walkSpeed();
            break;
        default:
            break;
    }
    // With neither a contact nor a shadow the request stays set, so a jump asked for in mid-air
    // can still fire at a later contact.
    if (engine_->upPressed() && (vevad.collisionCurrent() != Contact::None || vevad.insideShadow())) {
        engine_->setUpPressed(false);
        vevad.setVelocityY(-vevad.speedJump());
        // Dropping the contact now sends this tick past wallSlide, which could otherwise put the
        // ninja back on the wall it jumps from.
        vevad.setCollisionCurrent(Contact::None);
        vevad.setPositionState(PositionStateId::Normal);
    }
    const auto contact = vevad.collisionCurrent();
    if (contact == Contact::Left || contact == Contact::Right) {
        wallSlide(c);
    } else {
        vevad.tryToMoveToDirection = Direction::None;
        const auto old = vevad.collisionOld();
        if (old == Contact::Left || old == Contact::Right) vevad.setPositionState(PositionStateId::Normal);
        verticalStep(c);
    }
    const double y = vevad.position().y + vevad.velocityY();
    // verticalStep leaves this tick's distance in the velocity; dividing by c, which must not be
    // 0, makes it a speed again. With speed 4, gravity 2 and c = 2, the step is 4 * 2 + 2 * 4 / 2
    // = 12 and the speed kept is 6.
    vevad.setVelocityY(vevad.velocityY() / c);
    vevad.move(x, y);
}

void MovementsManager::verticalStep(double c) {
    Vevad& vevad = *vevad_;
    vevad.setVelocityY(vevad.velocityY() * c + vevad.gravity() * c * c / 2);
}

void MovementsManager::wallSlide(double c) {
    Vevad& vevad = *vevad_;
    const bool right = vevad.collisionCurrent() == Contact::Right;
    Rect probe = vevad.bounds();
    probe.x = vevad.position().x + vevad.boxShift().x + (right ? 3 : -3);
    probe.y = vevad.position().y + vevad.boxShift().y;
    // The box, shifted 3 units toward the wall, still touches something, so the wall goes on. The
    // Wall state waits until the ninja no longer rises and its previous contact wasn't the floor.
    if (!collisions_.getCollisions(probe).empty()) {
        if (vevad.velocityY() >= 0 && vevad.collisionOld() != Contact::Down)
            vevad.setPositionState(PositionStateId::Wall);
        else
            vevad.setPositionState(PositionStateId::Normal);
        verticalStep(c);
        return;
    }
    vevad.setPositionState(PositionStateId::Normal);
    if (vevad.tryToMoveToDirection != Direction::None) {
        // The wall has ended, so the stored direction becomes a run. moveVevad has already read
        // the key, so the run starts at the next tick.
        engine_->setKeyPressed(directionContains(vevad.tryToMoveToDirection, Direction::Right)
                                   ? IEngineRules::KEY_RUN_RIGHT
                                   : IEngineRules::KEY_RUN_LEFT);
        vevad.tryToMoveToDirection = Direction::None;
    } else {
        vevad.setCollisionCurrent(Contact::None);
    }
}

// Compares squared distances between box centres cut to whole units. With dx 30, dy 40 and
// velocity 5 after acceleration, the pickup moves by 3 and 4. Velocity grows at each tick in range
// and is kept outside it.
template <class T>
void MovementsManager::pull(std::vector<T*>& list, double radiusSquared) {
    const Rect& box = vevad_->bounds();
    const long long cx = static_cast<long long>(box.x + box.width / 2);
    const long long cy = static_cast<long long>(box.y + box.height / 2);
    for (T* entity : list) {
        const Rect& own = entity->bounds();
        const long long dx = cx - static_cast<long long>(own.x + own.width / 2);
        const long long dy = cy - static_cast<long long>(own.y + own.height / 2);
        if (static_cast<double>(dx * dx + dy * dy) > radiusSquared) continue;
        entity->velocity += entity->acceleration;
        const double angle = std::atan2(static_cast<double>(dy), static_cast<double>(dx));
        entity->move(entity->position().x + entity->velocity * std::cos(angle),
                     entity->position().y + entity->velocity * std::sin(angle));
    }
}

}  // namespace quorvale::engine
