/*
 * Stateless conversions between text, numbers, times and asset names, plus the opening of links.
 * numberToText is the base of formatScore, which adds padding and grouping only to whole results.
 * openExternalURL passes an address on only after isOpenableUrl accepts it, then uses the
 * replaceable opener, the one piece of state kept here, or the platform's launcher when none is
 * set.
 */
#include "app/utils/Utils.hpp"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <iostream>
#include <stdexcept>
#include <vector>

#include "platform/UrlOpener.hpp"

namespace quorvale {

namespace {

bool isAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isNameChar(char c) {
    return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == '-' || isAsciiSpace(c);
}

std::function<void(const std::string&)>& urlOpener() {
    static std::function<void(const std::string&)> opener;
    return opener;
}

std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    std::size_t pos = 0;
    // The search goes on behind the inserted text, so a replacement containing the searched text
    // is not replaced again. The searched text must not be empty, as that is found at every
    // position.
    while ((pos = text.find(from, pos)) != std::string::npos) {
        text.replace(pos, from.size(), to);
        pos += to.size();
    }
    return text;
}

}  // namespace

std::optional<std::string> Utils::getAssetNameFromUrl(const std::string& url, MissingName policy) {
    // This has to come before the scan: "%" is not a name character and would cut "my%20level.xml"
    // down to "my" instead of "my level".
    std::string text = replaceAll(url, "%20", " ");
    std::size_t slash = text.find_last_of("/\\");
    std::size_t start = slash == std::string::npos ? 0 : slash + 1;
    std::size_t end = start;
    while (end < text.size() && isNameChar(text[end])) ++end;
    if (end == start) {
        if (policy == MissingName::Throw)
            throw std::invalid_argument("Could not extract name from String '" + url + "'");
        return std::nullopt;
    }
    return text.substr(start, end - start);
}

CurrencyEntity Utils::parsePrice(const std::string& s) { return CurrencyEntity(s); }

std::string Utils::formatScore(double iScore, int iPrecision) {
    double scaled = iScore * 100.0;
    // 0.29 * 100 is 28.999999999999996 in binary: take such a product as the whole number it stands for.
    double nearest = std::round(scaled);
    // The margin is relative for large products and never below 1e-9, so only rounding noise is
    // lifted: 28.9 stays and floors to 28.
    if (std::fabs(scaled - nearest) <= 1e-9 * std::max(1.0, std::fabs(scaled))) scaled = nearest;
    std::string text = numberToText(std::floor(scaled) / 100.0);
    // A point, or the letters of NaN and Infinity, end the work here, so such text gets neither
    // padding nor commas.
    if (text.find_first_not_of("-0123456789") != std::string::npos) return text;

    std::string sign;
    std::string digits = text;
    // The sign is set aside so that it counts for neither width nor grouping: -5 with precision 4
    // gives "-0,005".
    if (!digits.empty() && digits[0] == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    // The sign test guards the cast, because the default -1 as an unsigned size would ask for an
    // enormous padding.
    if (iPrecision >= 0 && static_cast<std::size_t>(iPrecision) > digits.size())
        digits.insert(0, static_cast<std::size_t>(iPrecision) - digits.size(), '0');
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: in "1265" before the "2",
        // with three left. Index 0 is excluded, or "265" would start with a comma.
        if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
        grouped += digits[i];
    }
    return sign + grouped;
}

std::string Utils::secondsToTime(double seconds, bool withZero) {
    // The negated test turns NaN into 0 as well.
    if (!(seconds > 0)) seconds = 0;
    // The cap keeps huge or infinite durations inside the range of long long, outside which the
    // cast is undefined.
    auto total = static_cast<long long>(std::floor(std::min(seconds, 9.0e15)));
    std::string minutes = std::to_string(total / 60);
    if (minutes.size() == 1 && withZero) minutes.insert(0, "0");
    std::string secs = std::to_string(total % 60);
    if (secs.size() == 1) secs.insert(0, "0");
    return minutes + ":" + secs;
}

bool Utils::isOpenableUrl(const std::string& url) {
    for (char c : url) {
        auto u = static_cast<unsigned char>(c);
        // Spaces, control characters and DEL are refused anywhere in the address, not just at its
        // start.
        if (u <= 0x20 || u == 0x7f) return false;
    }
    std::string lower;
    for (char c : url.substr(0, 8)) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* scheme : {"http://", "https://", "mailto:"}) {
        std::string_view sv(scheme);
        // Something must follow the scheme, so a bare "mailto:" is refused.
        if (lower.starts_with(sv) && url.size() > sv.size()) return true;
    }
    return false;
}

void Utils::openExternalURL(const std::string& url, const std::string& /*window*/) {
    if (!isOpenableUrl(url)) return;
    try {
        if (urlOpener()) {
            urlOpener()(url);
        } else {
            platform::UrlOpener::launch(url);
        }
    } catch (const std::exception&) {
        // Opening a page is a courtesy; a refusal changes nothing in the game.
    }
}

void Utils::setUrlOpener(std::function<void(const std::string&)> opener) { urlOpener() = std::move(opener); }

std::string Utils::numberToText(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Negative zero also compares equal to 0 and so loses its sign here.
    if (value == 0) return "0";
    char buffer[64];
    std::to_chars_result r;
    double magnitude = std::fabs(value);
    // Inside these limits the text has no exponent: 1e20 is written with all its digits, which fit
    // the buffer easily.
    if (magnitude < 1e21 && magnitude >= 1e-6) {
        r = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    } else {
        r = std::to_chars(buffer, buffer + sizeof buffer, value);
    }
    if (r.ec != std::errc()) return "NaN";
    return std::string(buffer, r.ptr);
}

double Utils::textToNumber(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && isAsciiSpace(text[begin])) ++begin;
    while (end > begin && isAsciiSpace(text[end - 1])) --end;
    if (begin == end) return 0.0;
    // from_chars accepts no leading plus, so one is skipped. In "+-5" it is kept, which makes the
    // text fail as NaN.
    if (text[begin] == '+' && end - begin > 1 && text[begin + 1] != '-') ++begin;
    double value = 0.0;
    auto r = std::from_chars(text.data() + begin, text.data() + end, value, std::chars_format::general);
    // The whole text must be used up, so "12px" gives NaN and not 12; a number too large for a
    // double gives NaN too.
    if (r.ec != std::errc() || r.ptr != text.data() + end) return std::nan("");
    return value;
}

}  // namespace quorvale
