/*
 * Replaces each monster's route of waypoints with the movement text of its steps and hands the
 * level files to the output. bake sends files with an XML name through bakeLevel, which parses the
 * text, gathers the monsters and runs expandRoute on each. There readRoute checks the elements and
 * yields waypoints, walkingPath or teleportingPath lays them out through a Path that enforces the
 * length bound, and movementText joins the steps. A Where goes along so that refusals can name
 * file and line; they are thrown as BakeError and not caught here.
 */
#include "LevelBaker.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "BakeError.hpp"
#include "Source.hpp"

namespace fs = std::filesystem;

namespace quorvale::bake {

namespace {

// A leg whose length is within this share of a whole number of steps takes that whole number: 1 / 0.1
// or a length from hypot must not gain an extra step a hair long.
constexpr double kStepTolerance = 1e-12;

// speed stays empty only when neither the point nor its route gives one, which is an error for a
// walking monster alone.
struct Waypoint {
    double x = 0;
    double y = 0;
    std::size_t wait = 0;
    std::optional<double> speed;  // of the leg leaving this point
    // Kept because a leg without speed is noticed only when the path is laid out, and must still
    // be reported at its point.
    pugi::xml_node node;
};

struct Step {
    double x;
    double y;
};

// Where in which file a node was written, for error messages ("levels/a.xml:12: ...").
class Where {
public:
    Where(const fs::path& path, const std::string& text) : path_(path), text_(text) {}
    std::string at(const pugi::xml_node& node) const {
        // The offset counts from the start of the parsed data, so text_ must be the text the
        // document was parsed from.
        return path_.string() + ":" + std::to_string(Source::lineAt(text_, node.offset_debug()));
    }
    BakeError error(const pugi::xml_node& node, const std::string& message) const {
        return BakeError(at(node) + ": " + message);
    }

private:
    // Both members are references: the path and the text must outlive this object.
    const fs::path& path_;
    const std::string& text_;
};

std::string_view trimmed(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// Takes the text only when from_chars consumes all of it: " 12.5 " gives 12.5, while "12px", "+5",
// an empty text and a value too large for a double give nullopt. from_chars also reads "inf" and
// "nan", hence the isfinite test. It ignores the locale.
std::optional<double> number(std::string_view text) {
    text = trimmed(text);
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Makes a misspelt name an error; a "wiat" passed over in silence would leave the monster walking
// on without its stop.
void refuseOtherAttributes(const pugi::xml_node& node, std::initializer_list<const char*> allowed, const Where& where) {
    for (const pugi::xml_attribute attribute : node.attributes()) {
        const bool known = std::any_of(allowed.begin(), allowed.end(),
                                       [&](const char* name) { return std::strcmp(name, attribute.name()) == 0; });
        if (!known) {
            throw where.error(node, std::string("unknown attribute \"") + attribute.name() + "\" on a " + node.name());
        }
    }
}

double coordinate(const pugi::xml_node& point, const char* name, const Where& where) {
    const pugi::xml_attribute attribute = point.attribute(name);
    if (!attribute) throw where.error(point, std::string("point has no ") + name);
    const std::optional<double> value = number(attribute.value());
    if (!value) throw where.error(point, std::string(name) + " \"" + attribute.value() + "\" is not a number");
    return *value;
}

// nullopt means the attribute is absent. One that is present but empty, zero or negative throws,
// so walk can divide by the result.
std::optional<double> speedOf(const pugi::xml_node& node, const Where& where) {
    const pugi::xml_attribute attribute = node.attribute("speed");
    if (!attribute) return std::nullopt;
    const std::optional<double> value = number(attribute.value());
    if (!value || *value <= 0) {
        throw where.error(
            node, std::string("speed \"") + attribute.value() + "\" must be a number above 0 (level units per tick)");
    }
    return value;
}

BakeError tooLong(const pugi::xml_node& node, const Where& where) {
    return where.error(node,
                       "the monster's path is longer than " + std::to_string(LevelBaker::kMaxPathSteps) + " steps");
}

std::size_t waitOf(const pugi::xml_node& point, const Where& where) {
    const pugi::xml_attribute attribute = point.attribute("wait");
    if (!attribute) return 0;
    const std::string_view text = trimmed(attribute.value());
    unsigned long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // "2.5" fails here because reading stops at the point, and "-5" because an unsigned value
    // takes no sign.
    const bool digits = !text.empty() && stop == end && text.front() != '-';
    // from_chars consumes all the digits even when the value overflows, so a huge whole number is
    // reported as too long a path, not as malformed.
    if (digits && error == std::errc::result_out_of_range) throw tooLong(point, where);
    if (!digits || error != std::errc()) {
        throw where.error(point,
                          std::string("wait \"") + attribute.value() + "\" must be a whole number of ticks, 0 or more");
    }
    // Bounding the value here keeps 1 + wait from overflowing later. A wait of exactly 20000
    // passes, but Path::add then refuses it, as the point itself needs a step too.
    if (value > LevelBaker::kMaxPathSteps) throw tooLong(point, where);
    return static_cast<std::size_t>(value);
}

// Returns at least one waypoint, which walkingPath relies on when it reads points[0].
std::vector<Waypoint> readRoute(const pugi::xml_node& route, const Where& where) {
    refuseOtherAttributes(route, {"speed"}, where);
    const std::optional<double> routeSpeed = speedOf(route, where);
    std::vector<Waypoint> points;
    for (const pugi::xml_node child : route.children()) {
        if (child.type() != pugi::node_element) continue;
        if (std::strcmp(child.name(), "point") != 0) {
            throw where.error(child, std::string("a route holds only point elements, not ") + child.name());
        }
        refuseOtherAttributes(child, {"x", "y", "speed", "wait"}, where);
        Waypoint point;
        point.x = coordinate(child, "x", where);
        point.y = coordinate(child, "y", where);
        point.wait = waitOf(child, where);
        point.speed = speedOf(child, where);
        // With the route's speed copied in, walkingPath has to look at the waypoint alone.
        if (!point.speed) point.speed = routeSpeed;
        point.node = child;
        points.push_back(point);
    }
    if (points.empty()) throw where.error(route, "route has no point");
    return points;
}

// The path under construction, refusing to grow past the bound before it allocates anything.
class Path {
public:
    Path(pugi::xml_node monster, const Where& where) : monster_(monster), where_(where) {}

    void add(const Step& step, std::size_t times = 1) {
        // steps_ never holds more than kMaxPathSteps, so this unsigned subtraction cannot wrap,
        // whereas size plus times could. A times of 0 adds nothing.
        if (times > LevelBaker::kMaxPathSteps - steps_.size()) throw tooLong(monster_, where_);
        steps_.insert(steps_.end(), times, step);
    }

    // The steps from a towards b, speed apart, ending on b (left out when leaveTarget is set, for the
    // closing leg whose target is the path's first step).
    void walk(const Waypoint& a, const Waypoint& b, double speed, bool leaveTarget) {
        const double dx = b.x - a.x;
        const double dy = b.y - a.y;
        const double length = std::hypot(dx, dy);
        // Without this return the direction below would be 0 / 0.
        if (length == 0) return;
        // Rounded up, so that a remainder gets a shorter step of its own: 200 units at speed 30
        // are 6.67 steps, so 7, the first six at 30 to 180 and the last on 200.
        const double count = std::ceil(length / speed * (1 - kStepTolerance));
        // Must come before the cast, which is undefined for a double that size_t cannot hold.
        // Written as a negation so that NaN is refused along with infinity.
        if (!(count <= double(LevelBaker::kMaxPathSteps))) throw tooLong(monster_, where_);
        // A tiny length over a huge speed can underflow to 0; the leg must still reach its target
        // in one step.
        const auto steps = std::max<std::size_t>(1, static_cast<std::size_t>(count));
        const double ux = dx / length;
        const double uy = dy / length;
        for (std::size_t k = 1; k < steps; ++k) {
            const double along = speed * double(k);
            add({a.x + along * ux, a.y + along * uy});
        }
        // Takes the target's own coordinates, so rounding along the leg never shifts the point it
        // ends on.
        if (!leaveTarget) add({b.x, b.y});
    }

    const std::vector<Step>& steps() const { return steps_; }

private:
    pugi::xml_node monster_;
    const Where& where_;
    std::vector<Step> steps_;
};

// With the speed 2 route of LevelBaker.hpp, point 0 and its wait give 31 steps, the first leg 200
// / 2 = 100 and the second 100 / 4 = 25. The closing leg is 223.6 long, so 112 steps less the one
// left out, 111. The path has 267 steps.
std::vector<Step> walkingPath(const std::vector<Waypoint>& points, const pugi::xml_node& monster, const Where& where) {
    Path path(monster, where);
    path.add({points[0].x, points[0].y}, 1 + points[0].wait);
    // A lone point has no leg, so it needs no speed.
    if (points.size() == 1) return path.steps();
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Waypoint& from = points[i];
        const bool closing = i + 1 == points.size();
        const Waypoint& to = closing ? points[0] : points[i + 1];
        if (!from.speed) {
            throw where.error(from.node, "the leg leaving this point has no speed (give the point or its route one)");
        }
        path.walk(from, to, *from.speed, closing);
        // walk has already added the arrival, so only the wait is left. Point 0's wait stands at
        // the front of the path and must not be added again after the closing leg.
        if (!closing) path.add({to.x, to.y}, to.wait);
    }
    return path.steps();
}

// Waits of 2 and 0 on points A and B give A, A, A, B. Speeds were checked in readRoute and play no
// part here.
std::vector<Step> teleportingPath(const std::vector<Waypoint>& points, const pugi::xml_node& monster,
                                  const Where& where) {
    Path path(monster, where);
    for (const Waypoint& point : points) path.add({point.x, point.y}, 1 + point.wait);
    return path.steps();
}

void appendNumber(std::string& text, double value) {
    char buffer[400];  // the longest fixed form of a finite double is under 330 characters
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    text.append(buffer, error == std::errc() ? end : buffer);
}

// Steps (300, 400) and (302.5, 400) become "300,400,0|302.5,400,0", with no separator at the end.
std::string movementText(const std::vector<Step>& steps) {
    std::string text;
    for (const Step& step : steps) {
        if (!text.empty()) text += '|';
        appendNumber(text, step.x);
        text += ',';
        appendNumber(text, step.y);
        text += ",0";
    }
    return text;
}

void expandRoute(pugi::xml_node monster, const Where& where) {
    const pugi::xml_node route = monster.child("route");
    if (!route) return;
    if (monster.child("movement")) throw where.error(monster, "monster has both a movement and a route");
    if (route.next_sibling("route")) throw where.error(monster, "monster has more than one route");
    const std::vector<Waypoint> points = readRoute(route, where);
    // A missing type reads as an empty string in pugixml, so such a monster walks.
    const bool teleports = std::strcmp(monster.attribute("type").value(), LevelBaker::kTeleportingType) == 0;
    const std::string text =
        movementText(teleports ? teleportingPath(points, monster, where) : walkingPath(points, monster, where));
    // The new element goes in at the route's place, so the order of the monster's other children
    // is kept. The route must still be there as the anchor, hence its removal afterwards.
    monster.insert_child_before("movement", route).append_child(pugi::node_pcdata).set_value(text.c_str());
    monster.remove_child(route);
}

}  // namespace

LevelBaker::LevelBaker(fs::path levelsFolder, Output& output) : folder_(std::move(levelsFolder)), output_(output) {}

std::string LevelBaker::bakeLevel(const fs::path& path, const std::string& text) {
    pugi::xml_document document;
    Source::parseXml(path, text, document);
    const Where where(path, text);
    // Every monster is found before any is changed, so that line numbers still point into the source.
    std::vector<pugi::xml_node> monsters;
    for (const pugi::xpath_node& found : document.select_nodes("//monster")) monsters.push_back(found.node());
    for (const pugi::xml_node& monster : monsters) expandRoute(monster, where);
    // The whole document is written anew from the tree, so indentation may differ from the source
    // even in a level without routes.
    std::ostringstream written;
    document.save(written, "  ", pugi::format_default, pugi::encoding_utf8);
    return written.str();
}

void LevelBaker::bake() {
    for (const std::string& file : Source::listFiles(folder_)) {
        const fs::path source = folder_ / file;
        std::string bytes = Source::read(source);
        if (Source::xmlName(file)) bytes = bakeLevel(source, bytes);
        output_.add("assets/levels/" + file, std::move(bytes), source.string());
    }
}

}  // namespace quorvale::bake
