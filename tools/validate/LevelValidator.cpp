/*
 * Checks level, floor, floors-list and configuration XML and gathers what is wrong as a list of
 * Fault values, so one run can show many faults. A level's text is parsed, loaded through the
 * engine's own LevelConfig, and then each location is built as a WorldModel whose platforms are
 * measured against the ninja. Report files the faults and uses Lines to turn a node's offset in
 * the text into a line number. Warnings go to a list of their own and never mix with the faults.
 * The validator keeps a handle into the configuration document, not a copy, so that document must
 * outlive it.
 */
#include "LevelValidator.hpp"

#include <algorithm>
#include <set>
#include <stdexcept>

#include "app/storage/TEAEncryption.hpp"
#include "engine/core/EngineContext.hpp"
#include "engine/core/LevelIssues.hpp"
#include "engine/core/Numbers.hpp"
#include "engine/core/Random.hpp"
#include "engine/level/LevelConfig.hpp"
#include "engine/vevad/Vevad.hpp"
#include "engine/world/WorldModel.hpp"
#include "platform/Files.hpp"
#include "platform/Juggler.hpp"

namespace quorvale::validate {

using namespace quorvale::engine;

namespace {

// Line numbers of offsets in one text.
class Lines {
public:
    // Stores the offset at which each line starts, in ascending order, which the binary search in
    // at() relies on. The text "a\nb" gives {0, 2}.
    explicit Lines(const std::string& text) {
        starts_.push_back(0);
        for (std::size_t i = 0; i < text.size(); ++i)
            if (text[i] == '\n') starts_.push_back(i + 1);
    }
    int at(std::ptrdiff_t offset) const {
        if (offset < 0) return 0;
        const auto it = std::upper_bound(starts_.begin(), starts_.end(), static_cast<std::size_t>(offset));
        return static_cast<int>(it - starts_.begin());
    }

private:
    std::vector<std::size_t> starts_;
};

// Holds references, so the file name, the Lines and the list must outlive it. Two reports can
// share one Lines and fill different lists, as checkLevelText does for faults and warnings. add()
// can be const because it changes the list referred to, not the report.
struct Report {
    const std::string& file;
    const Lines& lines;
    std::vector<Fault>& faults;

    void add(const pugi::xml_node& at, std::string message) const {
        faults.push_back({file, at ? lines.at(at.offset_debug()) : 0, at ? at.name() : "", std::move(message)});
    }
};

// The attributes that are numbers wherever they appear; positions, angles, scales and flips have the
// engine's bounds (checkNumbers).
const char* const kNumericAttributes[] = {"width", "height", "cameraW", "cameraH", "type"};

// The larger side of a location's area, read as the engine reads it (level units).
double levelSide(const pugi::xml_node& physics) {
    // The floor of 1 keeps the side positive when both attributes are zero or negative. Width 1600
    // and height 900 give 1600.
    return std::max({attrInt(physics, "width", 1000), attrInt(physics, "height", 1000), 1});
}

// Attributes that are absent pass here; those that must be present are checked by the callers. The
// side is that of the whole location, also when the element is one object inside it.
void checkNumbers(const pugi::xml_node& element, double side, const Report& report) {
    for (const std::string& fault : EntityFactory::numberFaults(element, side)) report.add(element, fault);
    for (const char* name : kNumericAttributes) {
        const pugi::xml_attribute attribute = element.attribute(name);
        if (attribute && !isNumber(attribute.value()))
            report.add(element, std::string(name) + " \"" + attribute.value() + "\" is not a number");
    }
    // The value is compared only once it is known to be a number: "2" is a fault here, while "-1"
    // or no flipX at all passes.
    const pugi::xml_attribute flip = element.attribute("flipX");
    if (flip && isNumber(flip.value()) && toNum(flip.value()) != 1 && toNum(flip.value()) != -1)
        report.add(element, "flipX must be 1 or -1");
}

// Solid pieces of geometry: platforms other than one-way ones, and doors.
std::vector<const Platform*> solids(WorldModel& model) {
    // The pointers belong to the model, so the list may be used only while the model still holds
    // its platforms.
    std::vector<const Platform*> result;
    for (const Platform* platform : model.platforms())
        if (platform->type != 1) result.push_back(platform);
    return result;
}

// Parses the text; a fault with its line when it is not XML.
bool parseInto(pugi::xml_document& document, const std::string& text, const Report& report) {
    // load_buffer parses a copy of the text, so the document does not depend on the string
    // afterwards. On failure there is no node to point at, so the fault is filed directly, with
    // the line taken from the parser's offset.
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (parsed) return true;
    report.faults.push_back(
        {report.file, report.lines.at(parsed.offset), "", std::string("not valid XML: ") + parsed.description()});
    return false;
}

// Length shared by two ranges: 0..10 and 8..20 share 2. Ranges that only touch give 0, and ranges
// apart give a negative number, the gap between them: 0..10 and 12..20 give -2.
double overlap(double a0, double a1, double b0, double b1) { return std::min(a1, b1) - std::max(a0, b0); }

std::string placeOf(const Platform& platform) {
    return "(" + formatNumber(platform.position().x) + ", " + formatNumber(platform.position().y) + ")";
}

// The platforms and doors that the collision grid holds: the only ones anything collides with.
std::set<const Platform*> inGrid(const WorldModel& model) {
    // A platform can lie in several cells, so a set is used to hold it once. Platforms are told
    // apart by pointer, which ties the result to this model.
    std::set<const Platform*> entered;
    for (int col = 0; col < model.collisionsMatrixCols(); ++col)
        for (int row = 0; row < model.collisionsMatrixRows(); ++row)
            for (const Platform* platform : model.collisionsMatrix(col, row)) entered.insert(platform);
    return entered;
}

// How far the ninja carries sideways in one running jump that lands as high as it started: a tick adds
// half the gravity to the falling speed.
double runningJump(const Vevad& vevad) {
    // Rising takes speedJump / (gravity / 2) ticks and falling back takes as long, hence the 4.
    // With speedSide 5, speedJump 10 and gravity 2 that is 10 ticks up and 10 down, 20 ticks at 5
    // a tick: 100 units. Without positive gravity the result is 0, which also avoids a division by
    // zero.
    return vevad.gravity() > 0 ? vevad.speedSide() * 4 * vevad.speedJump() / vevad.gravity() : 0;
}

// A platform in no cell of the grid is never collided with.
void checkOutsidePlatforms(WorldModel& model, const std::set<const Platform*>& entered, const pugi::xml_node& physics,
                           const Report& warnings) {
    // The warning carries the line of the physics element, so the position in its message is what
    // tells the platforms apart.
    for (const Platform* platform : model.platforms())
        if (!entered.count(platform))
            warnings.add(physics, "the platform at " + placeOf(*platform) +
                                      " lies wholly outside the area and nothing ever collides with it");
}

// A side that no wall closes, where the ninja can come from a platform within a running jump of it, is
// open: only the engine's own side stops him there, unseen.
void checkOpenSide(WorldModel& model, const std::set<const Platform*>& entered, bool left,
                   const pugi::xml_node& physics, const Report& warnings) {
    const double width = model.area().width;
    const double ninjaHeight = model.vevad()->bounds().height;
    const Platform* nearest = nullptr;
    // Starting from the reach of a jump makes one comparison do two jobs: a platform at that
    // distance or farther is never taken, and among the nearer ones the closest wins.
    double nearestDistance = runningJump(*model.vevad());
    for (const Platform* platform : model.staticObjects()) {
        // A platform outside the grid can neither hold the ninja nor stop him, so it counts
        // neither as a wall nor as a place to jump from.
        if (!entered.count(platform)) continue;
        const Rect& box = platform->bounds();
        // At the side means that the box touches or crosses the line x = 0 or x = width. Such a
        // piece closes the side only if it is not one-way and is at least as tall as the ninja;
        // then there is nothing to warn of, even if a near platform was already found.
        const bool atSide = left ? box.left() <= 0 && box.right() >= 0 : box.left() <= width && box.right() >= width;
        if (atSide && platform->type != 1 && box.height >= ninjaHeight) return;
        // Distance from the side to the platform's nearer edge: in an area 1000 wide, a right edge
        // at 940 is 60 from the right side. It is negative for a platform that sticks out past the
        // side.
        const double distance = left ? box.left() : width - box.right();
        if (distance < nearestDistance) {
            nearest = platform;
            nearestDistance = distance;
        }
    }
    if (!nearest) return;
    warnings.add(physics, std::string("the ") + (left ? "left" : "right") +
                              " side is open: no wall stops the ninja there, and he reaches it from the platform at " +
                              placeOf(*nearest) + "; only the level's unseen side holds him");
}

}  // namespace

std::string Fault::text() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line);
    out += ": ";
    if (!element.empty()) out += "<" + element + ">: ";
    if (warning) out += "warning: ";
    return out + message;
}

// The list is built on the first call and lives until the program ends, so the reference can be
// kept.
const std::vector<std::string>& LevelValidator::weaponKeys() {
    static const std::vector<std::string> keys = {
        "sword_hit_club",       "sword_hit_knife",       "sword_hit_umbrella", "sword_hit_sickle",
        "sword_hit_leg",        "sword_hit_doubleblade", "sword_hit_axe",      "sword_time_fireknukles",
        "sword_time_laserbeam", "sword_time_chainsaw",
    };
    return keys;
}

// Takes either a document or the root element itself, and steps over nodes that are not elements.
// If there is no element, config_ stays null; pugixml answers lookups on a null node with null
// nodes, so checkGameConfig then reports the parts as missing instead of crashing.
LevelValidator::LevelValidator(const pugi::xml_node& gameConfig) {
    config_ = gameConfig.type() == pugi::node_document ? gameConfig.first_child() : gameConfig;
    while (config_ && config_.type() != pugi::node_element) config_ = config_.next_sibling();
}

std::vector<Fault> LevelValidator::checkGameConfig(const std::string& file) const {
    std::vector<Fault> faults;
    // This check is given the file's name but not its text, so its faults have no line.
    const auto add = [&](const pugi::xml_node& at, std::string message) {
        faults.push_back({file, 0, at ? at.name() : "", std::move(message)});
    };
    // A missing catalogue does not end the check: lookups on the null node find nothing, so each
    // kind below is reported as missing too.
    const pugi::xml_node catalogue = config_.child("levelObjects");
    if (!catalogue) add(config_, "no levelObjects catalogue");
    for (const char* kind :
         {"door", "switcher", "shadow", "gem", "scroll", "hourglass", "crate", "monk", "gate", "lantern", "vevad"})
        if (!catalogue.child(kind)) add(catalogue, std::string("no ") + kind + " entry");
    // Only platform entries share this set of ids. insert().second is false for an id already
    // there, which is how a repeat is noticed.
    std::set<std::string> ids;
    for (const pugi::xml_node& entry : catalogue.children()) {
        if (entry.type() != pugi::node_element) continue;
        const std::string texture = entry.attribute("texture").value();
        if (!EntityFactory::isAssetName(texture)) add(entry, "texture \"" + texture + "\" is not an asset name");
        const pugi::xml_attribute box = entry.attribute("box");
        if (!box || !EntityFactory::parseBox(box.value())) add(entry, "box must be four numbers x,y,w,h");
        if (std::string_view(entry.name()) == "platform") {
            const std::string id = entry.attribute("id").value();
            if (id.empty() || !ids.insert(id).second) add(entry, "platform id \"" + id + "\" is empty or repeated");
        }
        if (std::string_view(entry.name()) == "monster") {
            // A monster entry without a type reads as -1 and so falls out of the range.
            const int type = attrInt(entry, "type", -1);
            if (type < 0 || type > 5) add(entry, "monster type must be 0 to 5");
        }
    }
    // The test below is written as "not greater than 0" so that a NaN, for which every such
    // comparison is false, is reported along with zero and negative values.
    const pugi::xml_node params = catalogue.child("vevad").child("params");
    for (const char* name :
         {"speedJump", "gravity", "velocityYMax", "speedSide", "speedSideRageFaster", "velocityYSwipeDown", "walkSpeed",
          "gravityWall", "velocityYMaxWall", "speedDash", "speedDashRageFaster", "maxWalkGestureDistance"})
        if (!(attrNum(params, name) > 0))
            add(params ? params : catalogue, std::string("the ninja needs a positive ") + name);

    // Collects the keys of all swords for the comparison with weaponKeys() below. A weapon that is
    // not in that list is no fault, but its texture and duration are checked like the others.
    std::set<std::string> swords;
    for (const pugi::xml_node& sword : config_.child("swords").children("sword")) {
        const std::string key = sword.attribute("key").value();
        swords.insert(key);
        if (!EntityFactory::isAssetName(sword.attribute("texture").value()))
            add(sword, "weapon " + key + " has no usable texture");
        // The mere presence of a time attribute makes a weapon timed, and its hit is then not
        // looked at. time="0" is a fault, hit="0" without a time is one too, and a sword with
        // neither counts as one strike and passes.
        const bool timed = static_cast<bool>(sword.attribute("time"));
        if (timed ? attrInt(sword, "time") < 1 : attrInt(sword, "hit", 1) < 1)
            add(sword, "weapon " + key + " must last at least one second or one strike");
    }
    for (const std::string& key : weaponKeys())
        if (!swords.count(key)) add(config_.child("swords"), "no weapon " + key);

    std::set<std::string> schemes;
    for (const pugi::xml_node& swipe : config_.child("gestures").child("swipes").children("swipe"))
        schemes.insert(swipe.attribute("id").value());
    for (const char* scheme : {"default", "slideOnRightWall", "slideOnLeftWall", "hanging"})
        if (!schemes.count(scheme)) add(config_.child("gestures"), std::string("no swipe scheme ") + scheme);
    return faults;
}

std::vector<Fault> LevelValidator::checkLevelFile(const std::filesystem::path& path,
                                                  std::vector<Fault>* warnings) const {
    // The text goes to the parser as it is read, without the unpacking that readConfigText does.
    // An unreadable file gives this one fault and leaves the warnings untouched.
    const std::optional<std::string> text = platform::Files::read(path);
    if (!text) return {{path.string(), 0, "", "cannot be read"}};
    return checkLevelText(path.string(), *text, warnings);
}

std::vector<Fault> LevelValidator::checkLevelText(const std::string& file, const std::string& text,
                                                  std::vector<Fault>* warnings) const {
    std::vector<Fault> faults;
    const Lines lines(text);
    const Report report{file, lines, faults};
    // Warnings are gathered here first because the caller may have passed no list for them; they
    // are marked and handed over at the end.
    std::vector<Fault> found;
    const Report warn{file, lines, found};
    pugi::xml_document document;
    if (!parseInto(document, text, report)) return faults;
    const pugi::xml_node root = document.child("level");
    if (!root) {
        report.add(document.first_child(), "the root element must be level");
        return faults;
    }

    // The level file as the floors service reads it.
    SeededRandom random;
    LevelConfig level(file, "");
    level.deserializeLocations(root, 1);
    // A level's settings stand in the floor file, which checkFloorText checks, so the config is
    // given a settings element built here. This must come before check(), which looks at the
    // config as a whole.
    auto settings = std::make_unique<pugi::xml_document>();
    settings->append_child("settings").append_attribute("time") = "60";
    level.deserializeSettings(settings->first_child(), random);
    const LevelIssues checked = level.check();
    // These issues are filed under the level as a whole, without a line, unlike those of the world
    // model below, which are placed by their offset.
    for (const LevelIssue& issue : checked.all()) faults.push_back({file, 0, "level", issue.message});

    std::set<std::string> locationIds;
    for (const pugi::xml_node& location : root.children("location")) {
        // A missing id reads as an empty string, so two locations without an id are reported as a
        // repeat.
        const std::string id = location.attribute("id").value();
        if (!locationIds.insert(id).second) report.add(location, "location id \"" + id + "\" is repeated");
        const pugi::xml_node physics = location.child("physics");
        if (!physics) {
            report.add(location, "no physics element");
            continue;
        }
        for (const char* name : {"cameraW", "cameraH"})
            if (!(attrNum(physics, name) >= 1)) report.add(physics, std::string(name) + " must be a positive number");
        const double side = levelSide(physics);
        checkNumbers(physics, side, report);
        for (const pugi::xml_node& element : physics.children()) {
            if (element.type() != pugi::node_element) continue;
            checkNumbers(element, side, report);
            if (std::string_view(element.name()) == "monster") {
                const int type = attrInt(element, "type");
                if (type < 0 || type > 5) report.add(element, "monster type must be 0 to 5");
            }
        }

        // The world model as the engine builds it, at scale 1 (level units).
        platform::Juggler clock;
        // Each location gets a fresh clock, context and model, while the random source is shared
        // by all of them. The order of declaration matters: locals are destroyed in reverse, so
        // the model goes before the context it was built on, and the context before the clock it
        // points to.
        EngineContext context;
        context.clock = &clock;
        context.random = &random;
        LevelIssues issues;
        WorldModel model(context);
        if (!model.initialize(physics, 1, config_, issues)) {
            // The numbers out of bounds are reported above already, by the same rule.
            for (const LevelIssue& issue : issues.all()) {
                // The same fault can come from checkNumbers and again from the engine. It is
                // dropped only when line, element and message all match exactly, so a difference
                // in the wording would show it twice.
                Fault fault{file, lines.at(issue.offset), issue.element, issue.message};
                const bool known = std::any_of(faults.begin(), faults.end(), [&](const Fault& f) {
                    return f.line == fault.line && f.element == fault.element && f.message == fault.message;
                });
                if (!known) faults.push_back(std::move(fault));
            }
            continue;
        }
        if (!model.fallDeathArea())
            report.add(physics, "no fallDeathArea: a ninja falling out of the level would never die");

        // Opposite contacts with two platforms cancel: where the ninja can touch a floor and a ceiling,
        // or two walls, at once, it sinks into them.
        const Rect ninja = model.vevad()->bounds();
        // Platforms that face each other over 3 units or less are not counted as a gap: a floor
        // over 0..100 and a ceiling over 98..200 share only 2.
        const double tolerance = 3;
        const std::vector<const Platform*> pieces = solids(model);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Each pair is tried both ways round because the gaps have a direction: y grows
            // downwards, and below is positive only when b lies under a. For a ninja 60 high, a
            // bottom at 100 and a top at 140 leave 40, a fault. A gap of exactly 60 passes, and so
            // do platforms that touch, with a gap of 0.
            for (std::size_t j = 0; j < pieces.size(); ++j) {
                if (i == j) continue;
                const Rect& a = pieces[i]->bounds();
                const Rect& b = pieces[j]->bounds();
                const double below = b.top() - a.bottom();
                if (below > 0 && below < ninja.height && overlap(a.left(), a.right(), b.left(), b.right()) > tolerance)
                    report.add(physics, "the gap of " + formatNumber(below) + " between the platform at (" +
                                            formatNumber(a.x) + ", " + formatNumber(a.y) + ") and the one below at (" +
                                            formatNumber(b.x) + ", " + formatNumber(b.y) +
                                            ") is lower than the ninja (" + formatNumber(ninja.height) + ")");
                // The same rule sideways: b must begin to the right of where a ends, and the two
                // must share more than the tolerance in height.
                const double beside = b.left() - a.right();
                if (beside > 0 && beside < ninja.width && overlap(a.top(), a.bottom(), b.top(), b.bottom()) > tolerance)
                    report.add(physics, "the gap of " + formatNumber(beside) + " between the platform at (" +
                                            formatNumber(a.x) + ", " + formatNumber(a.y) +
                                            ") and the one right of it at (" + formatNumber(b.x) + ", " +
                                            formatNumber(b.y) + ") is narrower than the ninja (" +
                                            formatNumber(ninja.width) + ")");
            }
        }
        // The set and the pieces above point into the model, so all checks that use them must run
        // before destroy(). The faults and warnings keep only text and numbers, and outlive it.
        const std::set<const Platform*> entered = inGrid(model);
        checkOutsidePlatforms(model, entered, physics, warn);
        for (const bool left : {true, false}) checkOpenSide(model, entered, left, physics, warn);
        model.destroy();
    }
    // Warnings are added to the caller's list, not put in place of it, so one list can serve many
    // levels. A text that is not XML or has no level root returns earlier and adds none.
    if (warnings) {
        for (Fault& warning : found) warning.warning = true;
        warnings->insert(warnings->end(), found.begin(), found.end());
    }
    return faults;
}

std::vector<Fault> LevelValidator::checkFloorText(const std::string& file, const std::string& text) const {
    std::vector<Fault> faults;
    const Lines lines(text);
    const Report report{file, lines, faults};
    pugi::xml_document document;
    if (!parseInto(document, text, report)) return faults;
    // The root is taken whatever its name is; only its children are looked up by name.
    const pugi::xml_node floor = document.first_child();
    const pugi::xml_node common = floor.child("commonSettings").child("settings");
    for (const pugi::xml_node& level : floor.children("level")) {
        const pugi::xml_node settings = level.child("settings");
        if (!settings) {
            report.add(level, "level " + std::string(level.attribute("id").value()) + " has no settings");
            continue;
        }
        // "90" and "-1" pass; a missing time, "0", "-5" and anything that is not a number are
        // faults.
        const pugi::xml_attribute time = settings.attribute("time");
        if (!time || !isNumber(time.value()) || (toInt(time.value()) < 1 && toInt(time.value()) != -1))
            report.add(settings, "time must be a number of seconds (or -1 for no countdown)");
        // Both places may lack stars, or be missing altogether in the case of the common settings:
        // the loop then has nothing to visit and reports nothing.
        for (const pugi::xml_node& scored : {settings, common}) {
            for (const pugi::xml_node& star : scored.child("stars").children("star"))
                if (!isNumber(star.attribute("score").value())) report.add(star, "star score is not a number");
        }
    }
    return faults;
}

std::vector<Fault> LevelValidator::checkFloorsListText(
    const std::string& file, const std::string& text, const std::function<std::string(const std::string&)>& floorText) {
    std::vector<Fault> faults;
    pugi::xml_document list;
    if (!list.load_buffer(text.data(), text.size())) return {{file, 0, "", "the floors list is not valid XML"}};
    // The floors are collected first so that the loop can tell which one is the last.
    std::vector<pugi::xml_node> floors;
    for (pugi::xml_node floor : list.child("floors").children("Floor")) floors.push_back(floor);
    for (std::size_t i = 0; i < floors.size(); ++i) {
        const std::string id = floors[i].attribute("id").value();
        const std::string floorFile = floorText(floors[i].attribute("xml").value());
        pugi::xml_document document;
        std::size_t levels = 0;
        // A floor file that is missing, is not XML or has another root leaves the count at 0 and
        // is treated like a floor without levels. An exception thrown by floorText is not caught
        // here and reaches the caller.
        if (!floorFile.empty() && document.load_buffer(floorFile.data(), floorFile.size())) {
            for (pugi::xml_node level : document.child("floor").children("level")) {
                (void)level;
                ++levels;
            }
        }
        if (levels > 0) continue;
        // With three floors of 5, 0 and 0 levels, the second is a fault even if marked comingSoon,
        // and the third passes only if it is marked. A missing mark reads as false.
        const bool last = i + 1 == floors.size();
        if (!last || !floors[i].attribute("comingSoon").as_bool()) {
            faults.push_back({file, 0, "floor " + id,
                              "a floor without levels may only be the last one, marked comingSoon=\"true\""});
        }
    }
    return faults;
}

// Both failures leave as a runtime_error whose message begins with the path, so a caller can print
// it as it is. The check for an unreadable file stands outside the try, or its message would be
// wrapped a second time.
std::string readConfigText(const std::filesystem::path& path) {
    const std::optional<std::string> read = platform::Files::read(path);
    if (!read) throw std::runtime_error(path.string() + ": cannot be read");
    try {
        return TEAEncryption::xmlText(*read);
    } catch (const std::exception& error) {
        throw std::runtime_error(path.string() + ": not plain or compressed XML (" + error.what() + ")");
    }
}

}  // namespace quorvale::validate
