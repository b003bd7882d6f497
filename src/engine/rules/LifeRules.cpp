/*
 * Takes the ninja through a hit, a death and a revive. A survivable hit leads to a knock-back, and
 * the view's answer to that starts two clock calls: the repeating blink and the end of
 * invulnerability. A fatal hit only marks the ninja as dying; the death is announced later by
 * onDiesCompleted or fallCheck, whichever comes first, and the dead flag keeps the other from
 * announcing it again. The killer's type and the fall flag carry the cause between these steps.
 */
#include "engine/rules/LifeRules.hpp"

#include <nlohmann/json.hpp>

#include "app/api/IAnalyticsManager.hpp"
#include "engine/core/Random.hpp"
#include "engine/engine/IWorldView.hpp"
#include "engine/entities/Lantern.hpp"
#include "engine/entities/Monster.hpp"
#include "engine/level/LevelUserData.hpp"
#include "engine/rules/IEngineRules.hpp"
#include "engine/rules/WeaponRules.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/Juggler.hpp"

namespace quorvale::engine {

namespace {

// Being a named string, it lets the conditional in onDiesCompleted yield a reference rather than a
// copy.
const std::string kNoKiller;

}  // namespace

LifeRules::LifeRules(RuleSeams& seams, WeaponRules& weapons, int fallMargin)
    : seams_(seams), weapons_(weapons), fallMargin_(fallMargin) {
    deadEvent_.data<VevadDeadData>().type.reserve(ReusedEvent::kTextRoom);
    deadEvent_.data<VevadDeadData>().monsterType.reserve(ReusedEvent::kTextRoom);
}

LifeRules::~LifeRules() {
    seams_.cancel(blink_);
    seams_.cancel(invulnerability_);
}

void LifeRules::hitVevad(Monster& monster) {
    Vevad& vevad = *seams_.vevad;
    // Once dying (two monsters in one tick, a hit during a fall) a hit costs nothing more.
    if (vevad.invulnerable || vevad.dying() || vevad.dead()) return;
    // With 2 lives the hit leaves 1 and knocks the ninja back; with 1 it leaves 0 and takes the
    // death branch.
    --seams_.userData->lives;
    if (seams_.context.telemetry) {
        const Vec2& at = vevad.position();
        seams_.context.telemetry->trackCustomEvent(
            "HitTaken",
            {{"LevelSelected", "Level" + std::to_string(seams_.context.currentLevelPlay + 1)},
             {"HitLocation", "X:" + std::to_string(static_cast<long long>(at.x)) +
                                 ",Y:" + std::to_string(static_cast<long long>(at.y))}},
            true);
    }
    IRandom& random = *seams_.context.random;
    if (seams_.userData->lives <= 0) {
        weapons_.stopTimedChannel();
        vevad.setDying(true);
        seams_.commands.stopMotion();
        // Kept as text because the death is announced after this call, when the monster is no
        // longer at hand.
        killerType_ = monster.type();
        seams_.playSound("vevadDiedVO" + std::to_string(1 + random.index(6)));
        seams_.playSound("vevadDiedSFX");
        seams_.view->gameComplete();
        // The wait starts before the event goes out, so an answer given during the send already
        // has a wait to end.
        seams_.waits.waitForView(ViewAnswer::Dies);
        diesEvent_.send(vevad);
        removeVevadFromLantern(nullptr);
        dyingEvent_.send(seams_.events);
        return;
    }
    seams_.playSound("vevadHitVO" + std::to_string(1 + random.index(4)));
    seams_.playSound("vevadHitSFX");
    knockBack();
}

// Invulnerability starts here but its 2 second timer only in onKnockedCompleted, so the protection
// covers the knock as well as the blinking.
void LifeRules::knockBack() {
    seams_.vevad->invulnerable = true;
    seams_.waits.waitForView(ViewAnswer::Knocked);
    seams_.vevad->setPositionState(PositionStateId::Knocked);
}

void LifeRules::onKnockedCompleted() {
    Vevad& vevad = *seams_.vevad;
    seams_.waits.stopWaiting(ViewAnswer::Knocked);
    // A fall begun during the knock stays a fall.
    if (!fallDeath_) vevad.setDying(false);
    hitVevadEvent_.send<FlagData>(vevad, [](FlagData& data) { data.state = true; });
    blinkVisible_ = true;
    // Calls left from an earlier knock are cancelled first; otherwise two blink chains would run,
    // or the old timer would end the new invulnerability early.
    seams_.cancel(blink_);
    blink_ = seams_.later(0.1, [this] { blinkStep(); });
    seams_.cancel(invulnerability_);
    invulnerability_ = seams_.later(2.0, [this] { endInvulnerability(); });
    if (!vevad.onLantern) vevad.setPositionState(PositionStateId::Normal);
}

void LifeRules::blinkStep() {
    Vevad& vevad = *seams_.vevad;
    blinkVisible_ = !blinkVisible_;
    vevad.invulnerableVisible = blinkVisible_;
    if (vevad.onLantern && vevad.lanternToIgnore) vevad.lanternToIgnore->vevadVisible = blinkVisible_;
    // Each step books the next one, so the blinking goes on until blink_ is cancelled.
    blink_ = seams_.later(0.1, [this] { blinkStep(); });
}

void LifeRules::endInvulnerability() {
    Vevad& vevad = *seams_.vevad;
    // This is the call now running, so its handle is just dropped, not cancelled.
    invulnerability_.reset();
    vevad.invulnerable = false;
    hitVevadEvent_.send<FlagData>(vevad, [](FlagData& data) { data.state = false; });
    if (vevad.lanternToIgnore) vevad.lanternToIgnore->vevadVisible = true;
    seams_.cancel(blink_);
}

void LifeRules::onDiesCompleted() {
    Vevad& vevad = *seams_.vevad;
    seams_.waits.stopWaiting(ViewAnswer::Dies);
    // A fall past the margin may have announced the death already; then only the wait is ended.
    if (vevad.dead()) return;
    vevad.setDead(true);
    sendDead(VevadDeadData::KILLED_BY_MONSTER, killerType_ ? *killerType_ : kNoKiller);
    killerType_.reset();
    weapons_.parkTimedWeapon();
}

void LifeRules::vevadGetToFallDeathArea() {
    seams_.commands.stopMotion();
    seams_.vevad->setDying(true);
    fallDeath_ = true;
}

void LifeRules::fallCheck() {
    Vevad& vevad = *seams_.vevad;
    // World y grows downward: with a margin of 600 a ninja at 600 still lives and one at 601 dies.
    if (vevad.dead() || !(vevad.position().y > fallMargin_)) return;
    vevad.freeze();
    vevad.setDead(true);
    weapons_.parkTimedWeapon();
    // A recorded killer means a monster's hit was already fatal, so the death counts as the
    // monster's even though the fall finished it.
    if (killerType_)
        sendDead(VevadDeadData::KILLED_BY_MONSTER, *killerType_);
    else
        sendDead(VevadDeadData::KILLED_BY_FALLING, kNoKiller);
    seams_.waits.stopWaiting(ViewAnswer::Dies);
    killerType_.reset();
}

void LifeRules::sendDead(const std::string& type, const std::string& monsterType) {
    deadEvent_.send<VevadDeadData>(seams_.events, [&](VevadDeadData& data) {
        data.type.assign(type);
        data.monsterType.assign(monsterType);
    });
}

// Without a lantern argument, the one returned by freeze(false) is used. That call is made even
// when the ninja is on no lantern.
void LifeRules::removeVevadFromLantern(Lantern* lanternAttached) {
    Vevad& vevad = *seams_.vevad;
    Lantern* lantern = lanternAttached ? lanternAttached : vevad.freeze(false);
    if (!vevad.onLantern) return;
    vevad.onLantern = false;
    if (lantern) lantern->attachVevad(0, false);
    vevad.setVelocityY(0);
    vevad.setPositionState(PositionStateId::Normal);
}

void LifeRules::saveVevad() {
    Vevad& vevad = *seams_.vevad;
    vevad.setDying(false);
    vevad.setDead(false);
    vevad.justCollidedWithLantern = false;
    vevad.justCollidedWithShadow = false;
    // Cleared before the knock-back, since onKnockedCompleted leaves the dying flag alone while a
    // fall is recorded.
    fallDeath_ = false;
    // The ninja must leave the fall area, or the next fallCheck would declare it dead again.
    seams_.model->putVevadToInitialPosition();
    vevad.setVelocityY(0);
    if (Lantern* lantern = vevad.freeze(false)) removeVevadFromLantern(lantern);
    knockBack();
    seams_.view->gameContinue();
}

}  // namespace quorvale::engine
