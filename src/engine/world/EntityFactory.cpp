/*
 * Turns the XML elements of a level into entities, with the game configuration supplying what a
 * kind has in common. A typical maker finds the catalogue entry of its kind, checks and applies
 * the level's values through parseCommonValues, then takes texture and box from the entry through
 * parseFromCommonConfig. That order matters, because createBounds reads the position and scale set
 * before it. A maker that refuses an element adds the reason to issues_ and returns null, so no
 * half-filled entity leaves this code. Level units are multiplied by scale_ on the way in.
 */
#include "engine/world/EntityFactory.hpp"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <set>

#include "engine/core/LevelIssues.hpp"
#include "engine/core/Numbers.hpp"

namespace quorvale::engine {

namespace {

// The script-style "value or 1": a missing, zero or non-numeric attribute gives 1.
double orOne(const pugi::xml_node& element, const char* name) {
    // A scale of 0 would give the entity an empty box, and a flipX of 0 would do the same, since
    // it is multiplied into scaleX.
    const double value = attrNum(element, name, 1);
    return value == 0 ? 1 : value;
}

// Whether a text reads as a finite number no further than limit from 0 (an empty text reads 0).
bool within(std::string_view text, double limit) { return isNumber(text) && std::fabs(toNum(text)) <= limit; }

std::string range(double limit) { return "from -" + formatNumber(limit) + " to " + formatNumber(limit); }

std::string quoted(std::string_view text) { return "\"" + std::string(text.substr(0, 40)) + "\""; }

// The attributes of a node that are present and not numbers within limit.
void attributeFaults(const pugi::xml_node& node, std::initializer_list<const char*> names, double limit,
                     std::vector<std::string>& faults) {
    // An absent attribute is no fault here, since readers fall back to a default; a maker that
    // needs one must test for it, as makeVevad does.
    for (const char* name : names) {
        const pugi::xml_attribute attribute = node.attribute(name);
        if (attribute && !within(attribute.value(), limit))
            faults.push_back(std::string(name) + " " + quoted(attribute.value()) + " is not a number " + range(limit));
    }
}

// The lantern parameters a level or the catalogue may give.
void lanternParamFaults(const pugi::xml_node& params, double limit, std::vector<std::string>& faults) {
    attributeFaults(params, {"speedMax", "angleMax", "accel", "length"}, limit, faults);
}

}  // namespace

std::vector<std::string> EntityFactory::numberFaults(const pugi::xml_node& element, double side) {
    // The limit grows with the level's side, but a side below kReachSide counts as kReachSide, so
    // a small level, or a side of 0, still gets the range of that minimum.
    const double reach = kReach * std::max(side, kReachSide);
    std::vector<std::string> faults;
    attributeFaults(element, {"x", "y"}, reach, faults);
    attributeFaults(element, {"r"}, kMaxDegrees, faults);
    attributeFaults(element, {"scaleX", "scaleY", "flipX"}, kMaxScale, faults);
    // A box that is not four numbers is the maker's to report; here only its reach.
    if (const pugi::xml_attribute box = element.attribute("box")) {
        for (std::string_view part : split(box.value(), ','))
            if (isNumber(part) && std::fabs(toNum(part)) > reach) {
                faults.push_back("box " + quoted(box.value()) + " is not four numbers " + range(reach));
                break;
            }
    }
    const std::string_view name = element.name();
    if (name == "lantern") lanternParamFaults(element.child("params"), reach, faults);
    if (name == "monster") {
        // x and y are held to reach, the third value to kMaxDegrees; values after the third and
        // parts that are not numbers are left to makeMonster, which refuses the step. The first
        // step out of range ends the search, so a path is reported once.
        for (std::string_view step : split(element.child("movement").text().get(), '|')) {
            const auto values = split(step, ',');
            bool inside = true;
            for (std::size_t i = 0; i < values.size() && i < 3; ++i)
                if (isNumber(values[i]) && std::fabs(toNum(values[i])) > (i < 2 ? reach : kMaxDegrees)) inside = false;
            if (!inside) {
                faults.push_back("monster path step " + quoted(step) + " is not x and y " + range(reach) + " and r " +
                                 range(kMaxDegrees));
                break;
            }
        }
    }
    return faults;
}

bool EntityFactory::checkNumbers(const pugi::xml_node& element) {
    const std::vector<std::string> faults = numberFaults(element, levelSide_);
    for (const std::string& fault : faults) issues_.add(fault, element);
    return faults.empty();
}

bool EntityFactory::readColor(std::string& color, const char* what, const pugi::xml_node& element) {
    // The colour is stored before it is checked, so it holds the bad text on failure; the makers
    // then drop the entity. The match is exact: "Red" is refused.
    color = element.attribute("color").value();
    if (color == "blue" || color == "red" || color == "yellow") return true;
    issues_.add(std::string(what) + " colour \"" + color + "\" is not blue, red or yellow", element);
    return false;
}

EntityFactory::EntityFactory(double scaleFactor, const pugi::xml_node& gameConfig, const EngineContext& context,
                             LevelIssues& issues)
    : scale_(scaleFactor), context_(context), issues_(issues) {
    // Takes either the document or its root element. From a document the first element child is
    // used, which steps over a declaration or comments.
    pugi::xml_node root = gameConfig;
    if (root.type() == pugi::node_document)
        root = root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
    catalogue_ = root.child("levelObjects");
    swords_ = root.child("swords");
    // Construction goes on without a catalogue: a null pugixml node has null children, so each
    // maker that needs an entry then fails with its own issue.
    if (!catalogue_) issues_.add("the game configuration has no levelObjects catalogue", root);
}

// Lets through names such as "props/lamp_1" and refuses "/lamp", "lamp/", "props//lamp" and
// "../lamp", the last because a dot is not in the allowed set. The empty test comes first because
// front() and back() need at least one character.
bool EntityFactory::isAssetName(std::string_view name) {
    if (name.empty() || name.size() > kMaxNameLength || name.front() == '/' || name.back() == '/') return false;
    if (name.find("//") != std::string_view::npos) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                        c == '-' || c == '/';
        if (!ok) return false;
    }
    return true;
}

// Needs exactly four numbers: "1,2,30,40" gives x 1, y 2, width 30, height 40, and "1,2,30" gives
// nothing. Signs are not looked at, so a negative width passes; parseFromCommonConfig refuses it
// for catalogue boxes.
std::optional<Rect> EntityFactory::parseBox(std::string_view text) {
    const auto parts = split(text, ',');
    if (parts.size() != 4) return std::nullopt;
    for (std::string_view part : parts)
        if (!isNumber(part)) return std::nullopt;
    return Rect{toNum(parts[0]), toNum(parts[1]), toNum(parts[2]), toNum(parts[3])};
}

bool EntityFactory::checkName(const std::string& name, const char* what, const pugi::xml_node& at) {
    if (isAssetName(name)) return true;
    issues_.add(std::string(what) + " \"" + name + "\" is not an asset name", at);
    return false;
}

pugi::xml_node EntityFactory::entryOf(const char* kind, const pugi::xml_node& element) {
    const pugi::xml_node entry = catalogue_.child(kind);
    if (!entry) issues_.add(std::string("the catalogue has no ") + kind + " entry", element);
    return entry;
}

bool EntityFactory::parseCommonValues(WorldEntity& entity, const pugi::xml_node& element, double extraX) {
    if (!checkNumbers(element)) return false;
    entity.setRotation(attrNum(element, "r") * std::numbers::pi / 180);
    // extraX is in level units and is scaled together with x: x 100 and extraX 27 at scale 0.5
    // give 63.5.
    entity.setPosition({(attrNum(element, "x") + extraX) * scale_, attrNum(element, "y") * scale_});
    // The mirror goes into the sign of scaleX, which createBounds reads: scaleX 2 with flipX -1
    // becomes -2.
    const double flip = orOne(element, "flipX");
    entity.setScaleX(orOne(element, "scaleX") * flip);
    entity.setScaleY(orOne(element, "scaleY"));
    entity.setFlipX(flip);
    return true;
}

void EntityFactory::createBounds(WorldEntity& entity, const Rect& box) {
    // The absolute scale keeps sizes positive when mirrored. Each value is then cut toward 0 to
    // whole units: box x -7 at 0.5 is -3.5 and becomes -3. The sign of scaleY has no effect on the
    // box.
    const double sx = std::fabs(entity.scaleX()) * scale_;
    const double sy = std::fabs(entity.scaleY()) * scale_;
    const double dx = std::trunc(box.x * sx);
    const double dy = std::trunc(box.y * sy);
    const double w = std::trunc(box.width * sx);
    const double h = std::trunc(box.height * sy);
    const Vec2& at = entity.position();
    // A mirrored entity's box lies on the other side of its position; its offset says so too, so a
    // mirrored monster or ninja keeps the same box when it first moves.
    const double shiftX = entity.scaleX() < 0 ? -(dx + w) : dx;
    // With dx 10 and w 40, an entity at x 200 has its box from 210 to 250; mirrored, the shift is
    // -50 and the box runs from 150 to 190.
    entity.setBoxShift({shiftX, dy});
    entity.setBounds({at.x + shiftX, at.y + dy, w, h});
}

bool EntityFactory::parseFromCommonConfig(WorldEntity& entity, const pugi::xml_node& entry) {
    const std::string texture = entry.attribute("texture").value();
    if (!checkName(texture, "texture", entry)) return false;
    entity.setTextureName(texture);
    const pugi::xml_attribute box = entry.attribute("box");
    // Without a box the entity gets an empty one at its position, and that is accepted; a box that
    // is given but malformed is refused.
    if (!box) {
        createBounds(entity, {});
        return true;
    }
    const auto rect = parseBox(box.value());
    const auto inside = [](double v) { return std::fabs(v) <= kMaxCatalogueBox; };
    if (!rect || rect->width < 0 || rect->height < 0 ||
        !(inside(rect->x) && inside(rect->y) && inside(rect->width) && inside(rect->height))) {
        issues_.add("box \"" + std::string(box.value()) + "\" is not four numbers x,y,w,h", entry);
        return false;
    }
    createBounds(entity, *rect);
    return true;
}

std::unique_ptr<Platform> EntityFactory::makePlatform(const pugi::xml_node& element) {
    const std::string id = element.attribute("id").value();
    pugi::xml_node entry;
    // Ids are compared as text and the first match wins, so a second entry with the same id is
    // never used.
    for (const pugi::xml_node& candidate : catalogue_.children("platform"))
        if (id == candidate.attribute("id").value()) {
            entry = candidate;
            break;
        }
    if (!entry) {
        issues_.add("platform id \"" + id + "\" is not in the catalogue", element);
        return nullptr;
    }
    auto platform = std::make_unique<Platform>(*context_.random);
    const bool mirrored = attrNum(element, "flipX", 1) == -1;
    // Only a mirrored platform with id 1 is moved, by 27 level units before scaling; other ids and
    // an unmirrored one get 0.
    if (!parseCommonValues(*platform, element, mirrored && id == "1" ? 27 : 0)) return nullptr;
    if (!parseFromCommonConfig(*platform, entry)) return nullptr;
    platform->type = attrInt(entry, "type");
    return platform;
}

std::unique_ptr<SwitcherDoor> EntityFactory::makeDoor(const pugi::xml_node& element) {
    const pugi::xml_node entry = entryOf("door", element);
    if (!entry) return nullptr;
    auto door = std::make_unique<SwitcherDoor>(*context_.random, *context_.clock);
    if (!parseCommonValues(*door, element)) return nullptr;
    if (!parseFromCommonConfig(*door, entry)) return nullptr;
    if (!readColor(door->color, "door", element)) return nullptr;
    return door;
}

std::unique_ptr<Switcher> EntityFactory::makeSwitcher(const pugi::xml_node& element) {
    const pugi::xml_node entry = entryOf("switcher", element);
    if (!entry) return nullptr;
    auto switcher = std::make_unique<Switcher>();
    if (!parseCommonValues(*switcher, element)) return nullptr;
    if (!parseFromCommonConfig(*switcher, entry)) return nullptr;
    if (!readColor(switcher->color, "switch", element)) return nullptr;
    return switcher;
}

std::unique_ptr<Decoration> EntityFactory::makeDecor(const pugi::xml_node& element) {
    auto decoration = std::make_unique<Decoration>();
    if (!parseCommonValues(*decoration, element)) return nullptr;
    const std::string id = element.attribute("id").value();
    // A decoration has no catalogue entry: its id is the texture name, so it must pass checkName,
    // and no bounds are made for it here.
    if (!checkName(id, "decoration id", element)) return nullptr;
    decoration->setTextureName(id);
    decoration->order = attrInt(element, "position");
    decoration->type = element.attribute("type").value();
    return decoration;
}

std::unique_ptr<DecorationAnimation> EntityFactory::makeDecorAnimation(const pugi::xml_node& element) {
    auto animation = std::make_unique<DecorationAnimation>();
    if (!parseCommonValues(*animation, element)) return nullptr;
    const std::string id = element.attribute("id").value();
    if (!checkName(id, "decoration animation id", element)) return nullptr;
    animation->setTextureName(id);
    return animation;
}

std::unique_ptr<Monster> EntityFactory::makeMonster(const pugi::xml_node& element) {
    const int type = attrInt(element, "type");
    pugi::xml_node entry;
    for (const pugi::xml_node& candidate : catalogue_.children("monster"))
        if (attrInt(candidate, "type") == type) {
            entry = candidate;
            break;
        }
    if (!entry) {
        issues_.add("monster type " + std::to_string(type) + " is not in the catalogue", element);
        return nullptr;
    }
    auto monster = std::make_unique<Monster>();
    if (!parseCommonValues(*monster, element)) return nullptr;
    if (!parseFromCommonConfig(*monster, entry)) return nullptr;
    monster->setType(std::to_string(type));
    const pugi::xml_attribute killable = entry.attribute("killable");
    // A missing killable counts as true; when given, only the exact text "true" does, so "1" or
    // "True" set the flag to false.
    monster->killable = !killable || std::string_view(killable.value()) == "true";

    const pugi::xml_node movement = element.child("movement");
    const std::string_view path = movement.text().get();
    // A monster must have a path: one made only of spaces, tabs or line breaks is treated like a
    // missing one.
    if (!movement || path.find_first_not_of(" \t\r\n") == std::string_view::npos) {
        issues_.add("monster has no movement path", element);
        return nullptr;
    }
    auto& steps = monster->steps();
    for (std::string_view step : split(path, '|')) {
        const auto values = split(step, ',');
        // A step is x,y or x,y,r: "10,20" gets r 0, while "10" and "10,20,0,5" are refused. The
        // count tests come before the number tests, which keeps the indexes in range.
        if (values.size() < 2 || values.size() > 3 || !isNumber(values[0]) || !isNumber(values[1]) ||
            (values.size() == 3 && !isNumber(values[2]))) {
            issues_.add("monster path step \"" + std::string(step.substr(0, 40)) + "\" is not x,y,r", movement);
            return nullptr;
        }
        // Tested before the push, so a path of exactly kMaxMonsterSteps passes, and one step more
        // refuses the monster rather than cutting the path.
        if (steps.size() == kMaxMonsterSteps) {
            issues_.add("monster path is longer than " + std::to_string(kMaxMonsterSteps) + " steps", movement);
            return nullptr;
        }
        steps.push_back(
            {toNum(values[0]) * scale_, toNum(values[1]) * scale_, values.size() == 3 ? toNum(values[2]) : 0});
    }
    monster->setStepsNum(static_cast<int>(steps.size()));
    monster->setPositionOld({steps.front().x, steps.front().y});
    return monster;
}

std::unique_ptr<Shadow> EntityFactory::makeShadow(const pugi::xml_node& element) {
    const pugi::xml_node entry = entryOf("shadow", element);
    if (!entry) return nullptr;
    auto shadow = std::make_unique<Shadow>();
    if (!parseCommonValues(*shadow, element, attrNum(element, "flipX", 1) == -1 ? 65 : 0)) return nullptr;
    if (!parseFromCommonConfig(*shadow, entry)) return nullptr;
    return shadow;
}

std::unique_ptr<Lantern> EntityFactory::makeLantern(const pugi::xml_node& element) {
    const pugi::xml_node entry = entryOf("lantern", element);
    if (!entry) return nullptr;
    auto lantern = std::make_unique<Lantern>();
    if (!parseCommonValues(*lantern, element)) return nullptr;
    if (!parseFromCommonConfig(*lantern, entry)) return nullptr;
    std::vector<std::string> faults;
    lanternParamFaults(entry.child("params"), kReach * std::max(levelSide_, kReachSide), faults);
    for (const std::string& fault : faults) issues_.add("the catalogue's lantern " + fault, entry);
    if (!faults.empty()) return nullptr;
    lantern->setBoxRotationShift(90);
    lantern->parseParams(entry.child("params"), scale_);
    // Read after the catalogue's params, so the level has the last word; in the other order the
    // catalogue would overwrite it.
    lantern->parseParams(element.child("params"), scale_);
    return lantern;
}

template <class T>
std::unique_ptr<T> EntityFactory::makeSimple(const char* kind, const pugi::xml_node& element) {
    // Serves the kinds that need nothing beyond the common values. T must be a WorldEntity that
    // can be built without arguments; a kind that takes a random source or a clock needs a maker
    // of its own, as the crate does.
    const pugi::xml_node entry = entryOf(kind, element);
    if (!entry) return nullptr;
    auto entity = std::make_unique<T>();
    if (!parseCommonValues(*entity, element)) return nullptr;
    if (!parseFromCommonConfig(*entity, entry)) return nullptr;
    return entity;
}

std::unique_ptr<Scroll> EntityFactory::makeScroll(const pugi::xml_node& e) { return makeSimple<Scroll>("scroll", e); }
std::unique_ptr<Hourglass> EntityFactory::makeHourglass(const pugi::xml_node& e) {
    return makeSimple<Hourglass>("hourglass", e);
}
std::unique_ptr<Gem> EntityFactory::makeGem(const pugi::xml_node& e) { return makeSimple<Gem>("gem", e); }
std::unique_ptr<Monk> EntityFactory::makeMonk(const pugi::xml_node& e) { return makeSimple<Monk>("monk", e); }
std::unique_ptr<Gate> EntityFactory::makeGate(const pugi::xml_node& e) { return makeSimple<Gate>("gate", e); }

std::unique_ptr<Crate> EntityFactory::makeCrate(const pugi::xml_node& element) {
    const pugi::xml_node entry = entryOf("crate", element);
    if (!entry) return nullptr;
    auto crate = std::make_unique<Crate>(*context_.random);
    if (!parseCommonValues(*crate, element)) return nullptr;
    if (!parseFromCommonConfig(*crate, entry)) return nullptr;
    const pugi::xml_node params = element.child("params");
    // No params at all is accepted and leaves the crate as it was built; params without swords are
    // refused.
    if (!params) return crate;
    const std::string_view list = params.attribute("swords").value();
    if (list.empty()) {
        issues_.add("crate params give no swords", params);
        return nullptr;
    }
    // One unknown key refuses the whole crate, and the list is checked in full before parseParams
    // reads it. A key must match a sword entry exactly.
    for (std::string_view key : split(list, ',')) {
        bool known = false;
        for (const pugi::xml_node& sword : swords_.children("sword"))
            if (key == sword.attribute("key").value()) known = true;
        if (!known) {
            issues_.add("crate weapon \"" + std::string(key) + "\" is not in the swords configuration", params);
            return nullptr;
        }
    }
    crate->parseParams(params, scale_);
    return crate;
}

std::unique_ptr<FUEEntity> EntityFactory::makeFUE(const pugi::xml_node& element) {
    // Checks the numbers itself because parseCommonValues is not used: position and scale are set
    // here, while r and flipX are checked but not applied.
    if (!checkNumbers(element)) return nullptr;
    auto fue = std::make_unique<FUEEntity>();
    fue->fueId = element.attribute("id").value();
    fue->setPosition({attrNum(element, "x") * scale_, attrNum(element, "y") * scale_});
    fue->setScaleX(orOne(element, "scaleX"));
    fue->setScaleY(orOne(element, "scaleY"));
    // The box is the level's own and is required: a missing attribute reads as empty text, which
    // is not four parts.
    const auto box = parseBox(element.attribute("box").value());
    if (!box) {
        issues_.add("first-use area needs a box x,y,w,h", element);
        return nullptr;
    }
    createBounds(*fue, *box);
    return fue;
}

std::unique_ptr<FallDeathArea> EntityFactory::makeFallDeathArea(const pugi::xml_node& element) {
    auto area = std::make_unique<FallDeathArea>();
    if (!parseCommonValues(*area, element)) return nullptr;
    const auto box = parseBox(element.attribute("box").value());
    if (!box) {
        issues_.add("fall area needs a box x,y,w,h", element);
        return nullptr;
    }
    createBounds(*area, *box);
    return area;
}

std::unique_ptr<Vevad> EntityFactory::makeVevad(const pugi::xml_node& element) {
    const pugi::xml_node entry = entryOf("vevad", element);
    if (!entry) return nullptr;
    auto vevad = std::make_unique<Vevad>(context_);
    if (!parseCommonValues(*vevad, element)) return nullptr;
    if (!parseFromCommonConfig(*vevad, entry)) return nullptr;
    const pugi::xml_node params = entry.child("params");
    // Without these the ninja cannot fall, rise or be pulled down: nothing could be played.
    for (const char* name : {"velocityYMax", "speedJump", "gravity", "speedSide", "walkSpeed"}) {
        // Written as "not greater than 0" so that zero, a negative value and a NaN are all
        // refused. The issue points at the entry when there is no params node to point at.
        if (!(attrNum(params, name) > 0)) {
            issues_.add(std::string("the ninja's params need a positive ") + name, params ? params : entry);
            return nullptr;
        }
    }
    // Speeds past the catalogue's bound would carry the ninja out of range within a tick.
    std::vector<std::string> faults;
    attributeFaults(
        params,
        {"speedJump", "gravity", "velocityYMax", "speedSide", "speedSideRageFaster", "velocityYSwipeDown", "walkSpeed",
         "gravityWall", "velocityYMaxWall", "speedDash", "speedDashRageFaster", "maxWalkGestureDistance"},
        kMaxCatalogueBox, faults);
    for (const std::string& fault : faults) issues_.add("the ninja's " + fault, params);
    if (!faults.empty()) return nullptr;
    // Comes last because it selects the normal state and sends the first state event: the ninja
    // already has its place, texture and bounds by then.
    vevad->parseParams(params, scale_);
    return vevad;
}

}  // namespace quorvale::engine
