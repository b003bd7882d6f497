/*
 * Converts a recorded play to and from its line-based text and checks what it reads. Parsing
 * splits each line into words, demands the version line first, then takes settings and gestures in
 * whatever order they come, stopping at the first fault with its line number. Writing emits the
 * same words in a fixed order. The level name check and the checksum are also usable on their own,
 * and a simulation compares that checksum with the level text before it plays.
 */
#include "engine/headless/RunFile.hpp"

#include <charconv>
#include <cmath>
#include <sstream>

#include "engine/core/Numbers.hpp"

namespace quorvale::engine {

namespace {

// Splits on runs of spaces, tabs and carriage returns, so files with CRLF line ends parse the
// same. The views point into the caller's text and live no longer than it does.
std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
        if (i > start) out.push_back(line.substr(start, i - start));
    }
    return out;
}

// from_chars stops at the first character it can't use, so the end pointer must be checked too:
// "12a" would otherwise read as 12. A leading "+", leading blanks, empty text and overflow give
// false, while a minus sign is accepted, so callers check the range themselves.
bool wholeNumber(std::string_view text, long& out) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

// Same full-match rule as wholeNumber, but a minus sign fails as well. In base 16 a "0x" prefix is
// refused, because reading stops at the "x".
bool unsignedNumber(std::string_view text, std::uint64_t& out, int base = 10) {
    const auto r = std::from_chars(text.data(), text.data() + text.size(), out, base);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

bool decimal(std::string_view text, double& out) {
    if (!isNumber(text)) return false;
    out = toNum(text);
    return std::isfinite(out);
}

// One to 32 lowercase letters or underscores. A key therefore stays a single word when written out
// and read back.
bool isKey(std::string_view text) {
    if (text.empty() || text.size() > 32) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || c == '_')) return false;
    return true;
}

}  // namespace

// A dot is not an allowed character, so "floor1/test01" passes and "floor1/test01.xml" does not.
bool RunFile::isLevelName(std::string_view name) {
    if (name.empty() || name.size() > 128 || name.front() == '/' || name.back() == '/') return false;
    if (name.find("..") != std::string_view::npos || name.find("//") != std::string_view::npos) return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '/'))
            return false;
    return true;
}

std::uint64_t RunFile::checksumOf(std::string_view bytes) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    // The bytes must be taken as unsigned: a negative char would be sign-extended and flip the
    // upper bits of the hash. The multiplication wraps modulo 2^64 by design.
    for (unsigned char c : bytes) {
        hash ^= c;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

std::string RunFile::text() const {
    std::ostringstream out;
    // A 64-bit value needs at most 16 hex digits. to_chars writes no terminator, so the string is
    // bounded by r.ptr below.
    char hex[17];
    const auto r = std::to_chars(hex, hex + sizeof hex, checksum, 16);
    out << "run " << kVersion << "\n"
        << "level " << level << "\n"
        << "checksum " << std::string(hex, r.ptr) << "\n"
        << "seed " << seed << "\n";
    // Zero means no limit and is left out, since parse refuses a ticks line below 1.
    if (ticks > 0) out << "ticks " << ticks << "\n";
    for (const RunEvent& e : events) {
        out << e.tick << ' ';
        switch (e.kind) {
            case RunEvent::Kind::Press:
                out << "press " << formatNumber(e.x) << ' ' << formatNumber(e.y);
                break;
            case RunEvent::Kind::Lift:
                out << "lift " << formatNumber(e.x) << ' ' << formatNumber(e.y);
                break;
            case RunEvent::Kind::Swipe:
                out << "swipe " << e.direction << ' ' << formatNumber(e.strength) << ' ' << e.phase;
                break;
        }
        out << "\n";
    }
    return out.str();
}

std::optional<RunFile> RunFile::parse(std::string_view text, std::string& error) {
    RunFile run;
    int lineNumber = 0;
    bool versioned = false;
    bool hasLevel = false;
    std::size_t start = 0;
    // Returns nullopt itself, so a check can set the error and leave parse in one statement.
    const auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(lineNumber) + ": " + why;
        return std::nullopt;
    };
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        // Counted before blank and comment lines are skipped, so the number in an error matches
        // the line in an editor.
        ++lineNumber;
        const auto w = words(line);
        if (w.empty() || w[0].front() == '#') {
            if (end == text.size()) break;
            continue;
        }
        if (!versioned) {
            long version = 0;
            if (w.size() != 2 || w[0] != "run" || !wholeNumber(w[1], version))
                return fail("a run file begins with \"run 1\"");
            if (version != kVersion) return fail("run format " + std::string(w[1]) + " is not known");
            versioned = true;
        } else if (w[0] == "level" && w.size() == 2) {
            if (!isLevelName(w[1]))
                return fail("level \"" + std::string(w[1].substr(0, 40)) + "\" is not a level name");
            run.level = w[1];
            hasLevel = true;
        } else if (w[0] == "checksum" && w.size() == 2) {
            // A repeated setting overwrites the earlier one. Without a checksum line the value
            // stays 0, and parse does not object.
            if (!unsignedNumber(w[1], run.checksum, 16)) return fail("checksum is not hexadecimal");
        } else if (w[0] == "seed" && w.size() == 2) {
            if (!unsignedNumber(w[1], run.seed)) return fail("seed is not a whole number");
        } else if (w[0] == "ticks" && w.size() == 2) {
            if (!wholeNumber(w[1], run.ticks) || run.ticks < 1 || run.ticks > kMaxTicks)
                return fail("ticks must be from 1 to " + std::to_string(kMaxTicks));
        } else {
            // Lines that match no setting land here, including a setting with the wrong number of
            // words, so "seed 1 2" is reported as neither a setting nor a tick number.
            RunEvent e;
            if (!wholeNumber(w[0], e.tick) || e.tick < 0 || e.tick > kMaxTicks)
                return fail("\"" + std::string(w[0].substr(0, 20)) + "\" is neither a setting nor a tick number");
            // Equal ticks are fine: 12, 12, 30 passes, while 30 then 12 fails. RunPlayer relies on
            // this order, as it walks the list once from the front.
            if (!run.events.empty() && e.tick < run.events.back().tick) return fail("ticks go backwards");
            if (w.size() == 4 && (w[1] == "press" || w[1] == "lift")) {
                e.kind = w[1] == "press" ? RunEvent::Kind::Press : RunEvent::Kind::Lift;
                if (!decimal(w[2], e.x) || !decimal(w[3], e.y)) return fail("a point is two numbers");
            } else if (w.size() == 5 && w[1] == "swipe") {
                e.kind = RunEvent::Kind::Swipe;
                e.direction = w[2];
                e.phase = w[4];
                if (!isKey(w[2])) return fail("swipe key \"" + std::string(w[2].substr(0, 20)) + "\" is not a key");
                if (!decimal(w[3], e.strength) || e.strength < 0) return fail("swipe strength is not a number");
                if (e.phase != "began" && e.phase != "moved" && e.phase != "ended")
                    return fail("swipe phase must be began, moved or ended");
            } else {
                return fail("a gesture is \"press X Y\", \"lift X Y\" or \"swipe KEY STRENGTH PHASE\"");
            }
            // Checked before the push, so a run holds at most kMaxEvents gestures and the next one
            // is an error.
            if (run.events.size() == kMaxEvents) return fail("more than " + std::to_string(kMaxEvents) + " gestures");
            run.events.push_back(std::move(e));
        }
        if (end == text.size()) break;
    }
    if (!versioned) {
        error = "not a run file (no \"run 1\" line)";
        return std::nullopt;
    }
    if (!hasLevel) {
        error = "the run names no level";
        return std::nullopt;
    }
    return run;
}

}  // namespace quorvale::engine
