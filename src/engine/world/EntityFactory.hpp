#pragma once

#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/core/EngineContext.hpp"
#include "engine/entities/Crate.hpp"
#include "engine/entities/Entities.hpp"
#include "engine/entities/Lantern.hpp"
#include "engine/entities/Monster.hpp"
#include "engine/entities/Platform.hpp"
#include "engine/entities/Switcher.hpp"
#include "engine/entities/SwitcherDoor.hpp"
#include "engine/vevad/Vevad.hpp"

namespace quorvale::engine {

class LevelIssues;

// Turns one element of a level's `physics` into one entity: the kind's picture and collision box
// come from the game configuration's `levelObjects` catalogue, level units become world units.
//
// Level files and the configuration can arrive with the data update, so everything is checked: a
// missing catalogue entry, a path or weapon list that is missing, a name that is not an asset name, a
// malformed box or a count out of bounds is reported to the issues and the maker answers nullptr.
class EntityFactory {
public:
    // Bounds on what one level may ask for.
    static constexpr std::size_t kMaxMonsterSteps = 100000;
    static constexpr std::size_t kMaxNameLength = 128;
    // Bounds on an element's own numbers, each of which must also be finite: positions, boxes, path
    // steps and lantern sizes at most kReach times the larger side of the area (or of kReachSide for
    // a smaller area) either side of 0, scales and flips at most kMaxScale, angles at most kMaxDegrees.
    // Far past any level of ours, they keep every later sum, product and cell index in range.
    static constexpr double kReach = 10;
    static constexpr double kReachSide = 1000;
    static constexpr double kMaxScale = 100;
    static constexpr double kMaxDegrees = 3600;
    // Bound on the numbers of a catalogue box (level units).
    static constexpr double kMaxCatalogueBox = 20000;

    // gameConfig: the game configuration document or its root element.
    EntityFactory(double scaleFactor, const pugi::xml_node& gameConfig, const EngineContext& context,
                  LevelIssues& issues);

    // The catalogue (`levelObjects`), empty when the configuration has none.
    const pugi::xml_node& catalogue() const { return catalogue_; }
    const pugi::xml_node& swords() const { return swords_; }

    // The larger side of the location's area in level units, which bounds positions (1000 until set).
    void setLevelSide(double side) { levelSide_ = side; }
    // The faults of an element's own numbers in a location whose larger side is `side` level units,
    // one message per number out of bounds; empty when every number is usable.
    static std::vector<std::string> numberFaults(const pugi::xml_node& element, double side);

    std::unique_ptr<Platform> makePlatform(const pugi::xml_node& element);
    std::unique_ptr<SwitcherDoor> makeDoor(const pugi::xml_node& element);
    std::unique_ptr<Switcher> makeSwitcher(const pugi::xml_node& element);
    std::unique_ptr<Decoration> makeDecor(const pugi::xml_node& element);
    std::unique_ptr<DecorationAnimation> makeDecorAnimation(const pugi::xml_node& element);
    std::unique_ptr<Monster> makeMonster(const pugi::xml_node& element);
    std::unique_ptr<Shadow> makeShadow(const pugi::xml_node& element);
    std::unique_ptr<Lantern> makeLantern(const pugi::xml_node& element);
    std::unique_ptr<Scroll> makeScroll(const pugi::xml_node& element);
    std::unique_ptr<Hourglass> makeHourglass(const pugi::xml_node& element);
    std::unique_ptr<Gem> makeGem(const pugi::xml_node& element);
    std::unique_ptr<Crate> makeCrate(const pugi::xml_node& element);
    std::unique_ptr<Monk> makeMonk(const pugi::xml_node& element);
    std::unique_ptr<FUEEntity> makeFUE(const pugi::xml_node& element);
    std::unique_ptr<FallDeathArea> makeFallDeathArea(const pugi::xml_node& element);
    std::unique_ptr<Gate> makeGate(const pugi::xml_node& element);
    std::unique_ptr<Vevad> makeVevad(const pugi::xml_node& element);

    // Whether a text can name a picture or clip: letters, digits, "_", "-" and inner "/" only, so a
    // name from a level file is only ever looked up, never turned into a path.
    static bool isAssetName(std::string_view name);
    // "x,y,w,h": four numbers, or nullopt.
    static std::optional<Rect> parseBox(std::string_view text);

private:
    // The element's numbers within bounds, or an issue for each one that is not.
    bool checkNumbers(const pugi::xml_node& element);
    // rotation, position, scales and flip from the element's common attributes; false (and an issue)
    // when one of its numbers is out of bounds.
    bool parseCommonValues(WorldEntity& entity, const pugi::xml_node& element, double extraX = 0);
    // Picture name and box from a catalogue entry; false (and an issue) when the entry is unusable.
    bool parseFromCommonConfig(WorldEntity& entity, const pugi::xml_node& entry);
    // The box rule: the box scaled by the entity's scales and the asset scale, placed at its position
    // (mirrored entities to the other side).
    void createBounds(WorldEntity& entity, const Rect& box);
    // The first catalogue entry of that name, or an issue.
    pugi::xml_node entryOf(const char* kind, const pugi::xml_node& element);
    // An entity of a kind with nothing of its own: common values and the kind's catalogue entry.
    template <class T>
    std::unique_ptr<T> makeSimple(const char* kind, const pugi::xml_node& element);
    // A door's or switch's colour: blue, red or yellow, or an issue.
    bool readColor(std::string& color, const char* what, const pugi::xml_node& element);
    bool checkName(const std::string& name, const char* what, const pugi::xml_node& at);

    double scale_;
    double levelSide_ = 1000;
    const EngineContext& context_;
    LevelIssues& issues_;
    pugi::xml_node catalogue_;
    pugi::xml_node swords_;
};

}  // namespace quorvale::engine
