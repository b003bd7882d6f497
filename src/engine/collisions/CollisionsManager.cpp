/*
 * Settles, tick by tick, what the ninja overlaps after moving, and changes its position, velocity
 * and contact state or tells the engine what happened. processCollisions runs the checks in a
 * fixed order: platforms come first, because later checks test the position they leave, and the
 * ninja's state (inside a shadow, on a lantern, dying, at the exit) decides which checks run at
 * all. The platform part is recursive: a long move that ends in contact is halved until the
 * remaining step is short or the midpoint is free, and then the contacts are resolved one by one.
 * Pick-ups share one routine that reports the entity and then removes it from the model's list.
 * init must come first, since the private checks use the stored pointers untested.
 */
#include "engine/collisions/CollisionsManager.hpp"

#include <algorithm>
#include <cmath>

#include "app/api/ISoundManager.hpp"
#include "engine/level/LevelUserData.hpp"
#include "engine/rules/IEngineRules.hpp"
#include "engine/world/WorldModel.hpp"

namespace quorvale::engine {

namespace {

// Takes an entity out of play: dead, and out of its list.
template <class T>
void removeEntity(std::vector<T*>& list, T* entity) {
    // Marked dead first, so code still holding the pointer in a list of its own can skip it. The
    // entity is not freed here.
    entity->setDead(true);
    const auto at = std::find(list.begin(), list.end(), entity);
    // An entity that the report has already taken out of the list is simply not found, and nothing
    // is erased.
    if (at != list.end()) list.erase(at);
}

// Each member of the list that the ninja touches, in list order, is reported and then taken away. The
// touched ones are found first, so the list may change while they are handled.
template <class T, class Report>
void takeTouched(const Collisions& collisions, const Vevad& vevad, std::vector<T*>& list, Report report) {
    for (T* entity : collisions.getSimpleCollisions(vevad, list)) {
        // The result list was built before the first report, so it can still name an entity that
        // an earlier report killed.
        if (entity->dead()) continue;
        report(*entity);
        removeEntity(list, entity);
    }
}

// An empty optional compares unequal to both values, so having no contact counts as no wall.
bool isWall(std::optional<Contact> contact) { return contact == Contact::Left || contact == Contact::Right; }

// Cuts towards zero: 5.9 gives 5 and -5.9 gives -5.
int truncated(double value) { return static_cast<int>(std::trunc(value)); }

}  // namespace

// Plain pointers are kept, so the model, the engine and the context must live until destroy(). The
// ninja is read from the model once, here. A null ninja is allowed and makes the public checks
// return at once.
void CollisionsManager::init(WorldModel& model, IEngineRules& engine, const EngineContext& context) {
    model_ = &model;
    engine_ = &engine;
    context_ = &context;
    vevad_ = model.vevad();
    // Each platform is ignored at most once at a time: the list never grows past them.
    if (vevad_) vevad_->platformsToIgnore.reserve(model.platforms().size());
}

// The public checks test only vevad_, so clearing that pointer is what stops them; the other three
// are never tested on their own.
void CollisionsManager::destroy() {
    model_ = nullptr;
    engine_ = nullptr;
    context_ = nullptr;
    vevad_ = nullptr;
}

void CollisionsManager::processCollisions() {
    if (!vevad_) return;
    Vevad& vevad = *vevad_;
    WorldModel& model = *model_;

    // Inside a shadow the ninja meets pick-ups and hint areas and nothing else: platforms,
    // monsters and the shadows themselves are left alone until it is out.
    if (vevad.insideShadow()) {
        if (!model.scrolls().empty()) checkScrollsCollisions();
        if (!model.hourglasses().empty()) checkHourglassesCollissions();
        checkGemsCollisions();
        if (!model.fues().empty()) checkFUECollisions();
        return;
    }
    if (!vevad.onLantern) checkPlatformsCollisions(false);
    // Tested after the platform pass, so a dying ninja still lands on floors and stops at walls.
    // The test is made once: a death that starts in a later check does not cut this tick short.
    if (vevad.dying()) {
        for (Monster* monster : model.monsters()) monster->setProximityToVevad(FAR_FROM_VEVAD);
        return;
    }
    if (!vevad.onLantern) checkLanternsCollisions();
    if (!model.monks().empty()) checkMonksCollisions();
    if (model.fallDeathArea()) checkFallDeathAreaCollision();
    if (!model.switchers().empty()) checkSwitchersCollisions();
    if (!vevad.reachedExit) checkMonstersCollisions();
    if (!model.shadows().empty()) checkShadowsCollisions();
    checkGemsCollisions();
    if (!model.scrolls().empty()) checkScrollsCollisions();
    if (!model.hourglasses().empty()) checkHourglassesCollissions();
    // Touched crates are taken from the list first, so the approach check looks only at those that
    // are left.
    if (!model.crates().empty()) {
        checkCratesCollisions();
        checkApproachingToCrates();
    }
    if (model.gateIsOpened() && !vevad.reachedExit) checkGateCollision();
    if (!model.fues().empty()) checkFUECollisions();
}

// --- Platforms ----------------------------------------------------------------------------------------

void CollisionsManager::checkPlatformsCollisions(bool ignoreHalfWayCheck, bool initialMovement) {
    // One pass handles the contacts at the present position. ignoreHalfWayCheck set to false lets
    // a long move be halved first; initialMovement is false only when checkHalfWayCollisions calls
    // from a midpoint. The two recursive calls differ: the one from a midpoint may halve again,
    // while the one after going back uses the defaults and resolves for good.
    if (!vevad_) return;
    Vevad& vevad = *vevad_;
    const ContactList contacts = collisions_.getCollisions(vevad);
    // Kept from before the loop, because a landing turns LeftJump into Left and RightJump into
    // Right while later contacts are still waiting.
    const Direction startDirection = vevad.movingDirection;

    if (contacts.empty()) {
        if (!initialMovement) {
            // The midpoint of a half-way step touches nothing: resolve where the step started.
            vevad.move(savedPosition_.x, savedPosition_.y, true);
            checkPlatformsCollisions();
            return;
        }
        // A wall push leaves the ninja beside the wall, often without an overlap on the next tick.
        // The wall contact is therefore kept while the ninja still heads into that wall, and
        // otherwise becomes None.
        const std::optional<Contact> current = vevad.collisionCurrent();
        const bool pressingRightWall =
            current == Contact::Right && (startDirection == Direction::Right || startDirection == Direction::RightJump);
        const bool pressingLeftWall =
            current == Contact::Left && (startDirection == Direction::Left || startDirection == Direction::LeftJump);
        if (!vevad.onLantern && !pressingRightWall && !pressingLeftWall) vevad.setCollisionCurrent(Contact::None);
        // Once nothing is touched, every ignored one-way platform becomes solid again.
        vevad.platformsToIgnore.clear();
        return;
    }

    if (!ignoreHalfWayCheck) {
        bool vertical = false;
        bool side = false;
        for (const CollisionData& contact : contacts) {
            // One-way platforms do not count here, so passing through one never starts the halving
            // by itself.
            if (contact.collisionPlatform->type == 1) continue;
            vertical = vertical || contact.collisionType == Contact::Down || contact.collisionType == Contact::Up;
            side = side || contact.collisionType == Contact::Left || contact.collisionType == Contact::Right;
        }
        // Only an axis with a matching contact is measured: a long run along a floor gives a
        // vertical contact and no side contact, so dx stays 0 and the run is not halved.
        const double dx = side ? vevad.position().x - vevad.positionOld().x : 0;
        const double dy = vertical ? vevad.position().y - vevad.positionOld().y : 0;
        if (std::fabs(dx) > 1 || std::fabs(dy) > 1) {
            checkHalfWayCollisions(dx, dy);
            return;
        }
    }

    Landings landings;
    for (const CollisionData& contact : contacts) {
        Contact type = contact.collisionType;
        const int value = truncated(contact.collisionValue);
        Platform& platform = *contact.collisionPlatform;
        // Read again for each contact, since handling an earlier one may have moved the ninja.
        const Rect& box = vevad.bounds();
        // A full overlap as tall as the ninja's box is handled as a ceiling and pushes the ninja
        // down.
        if (type == Contact::Full && contact.collisionBox.top() == box.top() &&
            contact.collisionBox.bottom() == box.bottom())
            type = Contact::Up;
        if (platform.type == 1 && type != Contact::Down && type != Contact::Up) {
            // A one-way platform met from below or from the side is passed while rising or level, and
            // while falling when the ninja's head is still inside it.
            const bool passing =
                vevad.velocityY() <= 0 || (type == Contact::Full && contact.collisionBox.top() == box.top());
            if (passing) {
                ignorePlatform(platform);
                continue;
            }
            // Falling with the head clear of the platform, so the contact becomes a landing
            // whatever side was reported.
            type = Contact::Down;
        }
        switch (type) {
            case Contact::Down:
                // Zero must pass as well as falling: the first landing sets the velocity to 0, and
                // a second, deeper floor in the same pass still has to be handled.
                if (vevad.velocityY() >= 0) processDownCollision(contact, value, landings);
                break;
            case Contact::Up:
                // Rounded up where floors and walls round down: an overlap of 2.3 pushes by 3.
                processUpCollision(static_cast<int>(std::ceil(contact.collisionValue)), contacts.size());
                break;
            case Contact::Left:
            case Contact::Right:
                processSideCollision(contact, value, startDirection, contacts.size());
                break;
            default:
                break;
        }
    }
    // Cleared after the loop, not inside it, so one request drops the ninja through all the
    // one-way platforms it stands on in this pass. A pass that finds no contact returns earlier
    // and leaves the request standing.
    if (engine_->downPressed()) engine_->setDownPressed(false);
}

// Moves the ninja to the middle of its step and checks again; a delta of 0 leaves that axis where
// it is. Take an old y of 100 and a new y of 108 in contact: 104 is tried. If that is free, the
// ninja goes back to 108 and is resolved there. If it touches, and the old position is still 100,
// dy is now 4 and 102 is tried next.
void CollisionsManager::checkHalfWayCollisions(double dx, double dy) {
    Vevad& vevad = *vevad_;
    // Overwritten at each halving, so a free midpoint leads back to the last position that
    // touched, not to the end of the whole move.
    savedPosition_ = vevad.position();
    const Vec2& previous = vevad.positionOld();
    const double x = dx != 0 ? previous.x + dx / 2 : vevad.position().x;
    const double y = dy != 0 ? previous.y + dy / 2 : vevad.position().y;
    vevad.move(x, y, true);
    checkPlatformsCollisions(false, false);
}

// Puts the ninja on top of a floor, unless it is dropping through a one-way platform or only
// brushing an edge while on a wall.
void CollisionsManager::processDownCollision(const CollisionData& contact, int depth, Landings& landings) {
    Vevad& vevad = *vevad_;
    Platform& platform = *contact.collisionPlatform;
    if (platform.type == 1 && engine_->downPressed()) {
        // The sound plays only when the platform is first added, not again while it is already
        // being ignored.
        if (!ignoresPlatform(platform)) {
            vevad.platformsToIgnore.push_back(&platform);
            playSound(DOWN_STRIKE_SOUND);
        }
        return;
    }
    if (platform.type == 1 && ignoresPlatform(platform)) return;  // dropping or jumping through it
    // On a wall, a floor overlapped by no more than the tolerance in width is only an edge;
    // landing on it would end the wall slide.
    if (isWall(vevad.collisionCurrent()) && contact.collisionBox.width <= context_->constants.COLLISIONS_TOLERANCE())
        return;
    const int lift = checkProcessedCollisionsAndGetValue(depth, landings);
    // Both fractions go together: y 100.7 with an overlap of 5.7 gives 100 - 5 = 95, which is
    // exactly 5.7 higher.
    vevad.move(vevad.position().x, std::trunc(vevad.position().y) - lift, true);
    vevad.setVelocityY(0);
    vevad.setCollisionCurrent(Contact::Down);
    if (vevad.movingDirection == Direction::LeftJump) vevad.movingDirection = Direction::Left;
    if (vevad.movingDirection == Direction::RightJump) vevad.movingDirection = Direction::Right;
    vevad.platformsToIgnore.clear();
}

// Returns how much further to lift for this floor. Depths 5, 8 and 6 in turn give lifts of 5, 3
// and 0, so the sum is the deepest, 8, and not 19. Landings must be fresh for each pass.
int CollisionsManager::checkProcessedCollisionsAndGetValue(int depth, Landings& landings) const {
    if (!landings.any) {
        landings.any = true;
        landings.deepest = depth;
        return depth;
    }
    if (depth <= landings.deepest) return 0;
    const int lift = depth - landings.deepest;
    landings.deepest = depth;
    return lift;
}

// Pushes the ninja down out of a ceiling. With a single contact it is taken at its word; with
// several, a corner could be mistaken for a ceiling, so the vertical move is tried alone.
void CollisionsManager::processUpCollision(int depth, std::size_t contactsCount) {
    Vevad& vevad = *vevad_;
    if (contactsCount > 1) {
        // Real only when the vertical part of the move alone reaches the ceiling.
        const Vec2& previous = vevad.positionOld();
        if (collisions_.getCollisions(probeBox(previous.x, previous.y + vevad.velocityY())).empty()) return;
    }
    vevad.move(vevad.position().x, std::trunc(vevad.position().y + depth), true);
    // Rising turns into a slow fall of at most 1: -12 becomes 1 and -0.4 becomes 0.4. A velocity
    // left negative would drive the ninja into the ceiling again.
    vevad.setVelocityY(std::min(std::fabs(vevad.velocityY()), 1.0));
}

// Pushes the ninja out of a wall and records the contact. Several things rule a wall out: a probe
// that does not confirm it, a ninja heading away from it, or an overlap too low to be more than
// the edge of a floor or ceiling.
void CollisionsManager::processSideCollision(const CollisionData& contact, int depth, Direction startDirection,
                                             std::size_t contactsCount) {
    Vevad& vevad = *vevad_;
    if (contactsCount > 1 && !wallIsReal()) return;
    const Contact type = contact.collisionType;
    if (type == Contact::Left && directionContains(vevad.movingDirection, Direction::Right)) return;
    if (type == Contact::Right && directionContains(vevad.movingDirection, Direction::Left)) return;
    if (contact.collisionBox.height <= context_->constants.COLLISIONS_TOLERANCE()) return;

    vevad.tryToMoveToDirection = startDirection;
    engine_->resetSideMotion();
    const double x = vevad.position().x;
    // The depth has lost its fraction, so one more is added to cover it. With x 200.5 and depth 4,
    // a right wall gives 195 and a left wall gives 205.
    const double pushedX = std::trunc(type == Contact::Right ? x - (depth + 1) : x + (depth + 1));
    const Direction facing = vevad.facing();
    vevad.move(pushedX, vevad.position().y, true);
    vevad.setFacing(facing);
    // The previous x moves along with the push; otherwise the push would count as travel in the
    // halving test and in the wall and ceiling probes.
    vevad.setPositionOld({pushedX, vevad.positionOld().y});
    // While a drop is requested the wall is not recorded, so the ninja does not cling to it.
    vevad.setCollisionCurrent(engine_->downPressed() ? Contact::None : type);
}

void CollisionsManager::keepVevadInsideArea() {
    if (!vevad_) return;
    Vevad& vevad = *vevad_;
    const Rect& area = model_->area();
    const Rect& box = vevad.bounds();
    double shift = 0;
    // A positive shift pushes right, a negative one left: a box from -3 in an area from 0 gives 3,
    // and a right side at 805 in an area up to 800 gives -5. A box too wide for the area is fitted
    // on the left.
    if (box.left() < area.left())
        shift = area.left() - box.left();
    else if (box.right() > area.right())
        shift = area.right() - box.right();
    if (shift == 0) return;

    const int key = engine_->keyPressed();
    const bool keyIntoSide = shift > 0 ? key == IEngineRules::KEY_RUN_LEFT || key == IEngineRules::KEY_WALK_LEFT
                                       : key == IEngineRules::KEY_RUN_RIGHT || key == IEngineRules::KEY_WALK_RIGHT;
    // A key leading away from the side is kept, so the ninja can walk off it.
    if (keyIntoSide) engine_->resetSideMotion();
    // Put back as a wall push does: the facing kept, the previous x moved along.
    const double x = vevad.position().x + shift;
    const Direction facing = vevad.facing();
    vevad.move(x, vevad.position().y, true);
    vevad.setFacing(facing);
    vevad.setPositionOld({x, vevad.positionOld().y});
}

bool CollisionsManager::wallIsReal() const {
    // Real when the side part of the move alone reaches a wall.
    const Vevad& vevad = *vevad_;
    const Direction direction = vevad.movingDirection;
    const bool followJumps = context_->constants.WALL_PROBE_FOLLOWS_JUMPS;
    // The constant decides whether a diagonal jump counts as heading to its side. When it is off,
    // only plain Left and Right do.
    const auto heads = [&](Direction side) {
        return followJumps ? directionContains(direction, side) : direction == side;
    };
    const double sideSpeed = heads(Direction::Right) ? vevad.speedSide() : -vevad.speedSide();
    const Vec2& previous = vevad.positionOld();
    const ContactList probe = collisions_.getCollisions(probeBox(previous.x + sideSpeed, previous.y));
    if (probe.empty()) return false;
    // Several contacts are enough in themselves; a lone one must be the wall the ninja heads for,
    // so a floor touched by the probe does not count.
    if (probe.size() > 1) return true;
    const Contact only = probe[0].collisionType;
    return (only == Contact::Right && heads(Direction::Right)) || (only == Contact::Left && heads(Direction::Left));
}

Rect CollisionsManager::probeBox(double x, double y) const {
    const Vevad& vevad = *vevad_;
    const Rect& box = vevad.bounds();
    // The box does not start at the position but at a fixed shift from it, which has to be added
    // back.
    return {x + vevad.boxShift().x, y + vevad.boxShift().y, box.width, box.height};
}

bool CollisionsManager::ignoresPlatform(const Platform& platform) const {
    const auto& list = vevad_->platformsToIgnore;
    return std::find(list.begin(), list.end(), &platform) != list.end();
}

void CollisionsManager::ignorePlatform(Platform& platform) {
    if (!ignoresPlatform(platform)) vevad_->platformsToIgnore.push_back(&platform);
}

// --- Everything else ----------------------------------------------------------------------------------

void CollisionsManager::checkScrollsCollisions() {
    takeTouched(collisions_, *vevad_, model_->scrolls(),
                [&](Scroll& scroll) { engine_->vevadTakeScroll(scroll.position()); });
}

void CollisionsManager::checkHourglassesCollissions() {
    takeTouched(collisions_, *vevad_, model_->hourglasses(), [&](Hourglass&) { engine_->vevadTakeHourglass(); });
}

void CollisionsManager::checkGemsCollisions() {
    takeTouched(collisions_, *vevad_, model_->gems(), [&](Gem&) { engine_->gemPickedUp(); });
}

// Only the first monk touched counts. One held in monkToIgnore is not reported again until the
// ninja has been clear of every monk.
void CollisionsManager::checkMonksCollisions() {
    const auto touched = collisions_.getSimpleCollisions(*vevad_, model_->monks());
    if (touched.empty()) {
        vevad_->monkToIgnore = nullptr;
        return;
    }
    if (touched[0] != vevad_->monkToIgnore) engine_->vevadHitMonk(*touched[0]);
}

void CollisionsManager::checkFallDeathAreaCollision() {
    // The area is dereferenced untested; processCollisions calls this only when the model has one.
    if (collisions_.getSimpleCollision(*vevad_, *model_->fallDeathArea())) engine_->vevadGetToFallDeathArea();
}

void CollisionsManager::checkSwitchersCollisions() {
    auto& switchers = model_->switchers();
    for (Switcher* switcher : collisions_.getSimpleCollisions(*vevad_, switchers)) {
        // takeTouched is not used here because it would mark the switch dead. A pulled switch
        // leaves only the list, so it cannot fire twice.
        if (switcher->pulled()) continue;
        switcher->pullSwitch();
        engine_->vevadHitSwitcher(switcher->color);
        // It stays in the world, drawn pulled.
        const auto at = std::find(switchers.begin(), switchers.end(), switcher);
        if (at != switchers.end()) switchers.erase(at);
    }
}

// Strikes first and takes the hit second. A monster of health 3 struck for 3 dies and does no
// harm; struck for 1 it keeps 2 and still hits the ninja in the same tick.
void CollisionsManager::checkMonstersCollisions() {
    Vevad& vevad = *vevad_;
    auto& monsters = model_->monsters();
    for (Monster* monster : collisions_.getSimpleCollisions(vevad, monsters, true)) {
        if (monster->dead() || !monster->checkCollisions()) continue;
        // Fetched again for each monster, because a strike on the previous one may have used the
        // weapon up.
        const WeaponBase* weapon = vevad.currentWeapon();
        if (monster->killable && weapon && weapon->strikes >= 1) {
            if (engine_->userData().globalLevelIndex == USE_SWORD_LEVEL_INDEX)
                engine_->trackFueStep(USE_SWORD_STEP, USE_SWORD);
            const int damage = weapon->damage;  // the strike may break the weapon
            vevad.hitMonster();
            monster->health -= damage;
            if (monster->health <= 0) {
                // Reported while the monster is still in the list, as its type and position are
                // needed.
                engine_->killMonster(monster->type(), monster->position());
                removeEntity(monsters, monster);
                engine_->updateWeapon();
                continue;
            }
        }
        // One death per tick: a ninja already dying takes no further hit, and once a hit has taken its
        // last life no further monster counts.
        if (vevad.dying()) continue;
        engine_->hitVevad(*monster);
        if (vevad.dying()) break;
    }
}

// Only the first shadow touched counts. The background changes on entering or leaving, while
// putVevadToShadow is called on every check that finds a contact.
void CollisionsManager::checkShadowsCollisions() {
    Vevad& vevad = *vevad_;
    const auto touched = collisions_.getSimpleCollisions(vevad, model_->shadows());
    if (touched.empty()) {
        if (vevad.currentShadow()) {
            engine_->darkBG(false);
            vevad.setCurrentShadow(nullptr);
        }
        return;
    }
    Shadow& shadow = *touched[0];
    if (&shadow != vevad.currentShadow()) {
        engine_->darkBG(true);
        // Holds back swipes until the next press or lift, so the gesture that brought the ninja
        // here does not carry it straight out.
        vevad.justCollidedWithShadow = true;
    }
    engine_->putVevadToShadow(shadow);
}

void CollisionsManager::checkLanternsCollisions() {
    Vevad& vevad = *vevad_;
    const auto touched = collisions_.getSimpleCollisions(vevad, model_->lanterns());
    if (touched.empty()) {
        vevad.lanternToIgnore = nullptr;
        return;
    }
    Lantern& lantern = *touched[0];
    // The lantern last caught is ignored until the ninja has been clear of all lanterns; without
    // this, letting go would catch it again at once.
    if (lantern.withVevad() || &lantern == vevad.lanternToIgnore) return;
    const int key = engine_->keyPressed();
    // Only a run gives the lantern a push; a walk or no key starts it at 0. The key is read before
    // stopMotion so that it still tells of the run.
    const double startSpeed = key == IEngineRules::KEY_RUN_LEFT ? -10 : key == IEngineRules::KEY_RUN_RIGHT ? 10 : 0;
    engine_->stopMotion();
    vevad.freeze();
    vevad.justCollidedWithLantern = true;
    vevad.lanternToIgnore = &lantern;
    lantern.vevadVisible = true;
    vevad.onLantern = true;
    vevad.setCollisionCurrent(Contact::Lantern);
    vevad.setPositionState(PositionStateId::Lantern);
    if (const WeaponBase* weapon = vevad.currentWeapon())
        lantern.attachVevad(startSpeed, true, vevad.facing(), weapon->texture, weapon->key());
    else
        lantern.attachVevad(startSpeed, true, vevad.facing());
    // Done last, once onLantern is set and platform checks are off, since the lantern may hang
    // where the ninja would touch a wall.
    vevad.move(lantern.bounds().x, lantern.bounds().y, true);
}

void CollisionsManager::checkCratesCollisions() {
    takeTouched(collisions_, *vevad_, model_->crates(), [&](Crate& crate) { engine_->vevadTakeCrate(crate); });
}

void CollisionsManager::checkApproachingToCrates() {
    for (const ApproachData<Crate>& approach : collisions_.getApproachingCollisions(*vevad_, model_->crates())) {
        Crate& crate = *approach.collisionPlatform;
        // Opened crates are skipped, so the sound and animation do not start over while the ninja
        // stays near.
        if (crate.opened()) continue;
        playSound(OPEN_BOX_SOUND);
        crate.playOpenAnimation();
    }
}

// The gate is dereferenced untested, so an opened gate must exist in the model.
void CollisionsManager::checkGateCollision() {
    const Gate& gate = *model_->gate();
    if (collisions_.getSimpleCollision(*vevad_, gate)) engine_->vevadReachedExit(gate.position().x, gate.position().y);
}

// Sends a hint only when it changes: entering an area sends its step once, and leaving all areas
// sends the hiding step once. With several areas touched, the first one wins.
void CollisionsManager::checkFUECollisions() {
    Vevad& vevad = *vevad_;
    const auto touched = collisions_.getSimpleCollisions(vevad, model_->fues());
    const std::string* step = &HIDE_FUE;
    if (!touched.empty() && !(touched[0]->fueId == FUE_STEP_TAP && vevad.movingDirection == Direction::None))
        step = &touched[0]->fueId;
    if (*step == vevad.currentFUEStep) return;
    vevad.currentFUEStep = *step;
    engine_->sendShowFueStep(vevad.currentFUEStep);
}

void CollisionsManager::playSound(const std::string& name) const {
    // Sound is optional; without a sound manager the call does nothing.
    if (context_->sound) context_->sound->playSound(name);
}

}  // namespace quorvale::engine
