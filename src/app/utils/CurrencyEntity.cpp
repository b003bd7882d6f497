/*
 * Splits a price text into a number and the text around it. The constructor finds where the amount
 * starts and collects its digits and separators into a run, dropping spaces between groups.
 * readAmount then decides which separator is the decimal one, and readDecimal converts the cleaned
 * parts. The code is set before the run is judged, so an amount that reads as NaN still leaves its
 * code.
 */
#include "app/utils/CurrencyEntity.hpp"

#include <charconv>
#include <cmath>
#include <vector>

namespace quorvale {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSeparator(char c) { return c == ',' || c == '.'; }

// Length of a space that may separate digit groups at pos: " ", no-break space, narrow no-break space.
std::size_t groupSpaceAt(const std::string& s, std::size_t pos) {
    // The result is a length in bytes, since the two no-break spaces take 2 and 3 bytes in UTF-8.
    if (s.compare(pos, 1, " ") == 0) return 1;
    if (s.compare(pos, 2, "\xC2\xA0") == 0) return 2;
    if (s.compare(pos, 3, "\xE2\x80\xAF") == 0) return 3;
    return 0;
}

// A space inside the amount: after a digit, before exactly three digits that are not followed by
// another digit.
std::size_t groupSpaceInRun(const std::string& s, std::size_t pos) {
    if (pos == 0 || !isDigit(s[pos - 1])) return 0;
    std::size_t len = groupSpaceAt(s, pos);
    if (len == 0) return 0;
    std::size_t q = pos + len;
    std::size_t digits = 0;
    while (q + digits < s.size() && isDigit(s[q + digits])) ++digits;
    // "1 234" goes on across the space, while in "5 20" and "5 1234" the amount ends at the 5.
    return digits == 3 ? len : 0;
}

// The first group has 1 to 3 digits and each later one exactly 3: "1,234,567" passes, "12,34" and
// "1234,567" do not.
bool isWholeGroups(const std::string& whole, char group) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t next = whole.find(group, start);
        parts.push_back(whole.substr(start, next == std::string::npos ? std::string::npos : next - start));
        if (next == std::string::npos) break;
        start = next + 1;
    }
    if (parts.front().empty() || parts.front().size() > 3) return false;
    for (std::size_t i = 1; i < parts.size(); ++i) {
        if (parts[i].size() != 3) return false;
    }
    return true;
}

double readDecimal(const std::string& whole, const std::string& fraction) {
    // Fills an empty side with "0", so ".99" is read as "0.99" and "5." as "5.0".
    std::string text = (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction);
    double value = 0.0;
    // from_chars ignores the locale, so the point is the decimal sign on any system. Stopping
    // before the end of the text counts as a failure.
    auto r = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::fixed);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nan("");
    return value;
}

// The amount of a run of digits and separators (spaces already taken out).
double readAmount(const std::string& run) {
    std::size_t commas = 0;
    std::size_t points = 0;
    for (char c : run) {
        commas += c == ',';
        points += c == '.';
    }
    const double nan = std::nan("");
    if (commas == 0 && points == 0) return readDecimal(run, "");

    char decimal = 0;
    char group = 0;
    if (commas > 0 && points > 0) {
        // "1.234,56" ends with a comma group, so "," is decimal and "." separates thousands. A
        // second decimal sign, as in "1.234,5,6", gives NaN.
        decimal = run[run.find_last_of(",.")];
        group = decimal == ',' ? '.' : ',';
        if ((decimal == ',' ? commas : points) != 1) return nan;
    } else {
        char kind = commas > 0 ? ',' : '.';
        if (commas + points > 1) {
            group = kind;
        } else {
            std::size_t p = run.find(kind);
            std::string whole = run.substr(0, p);
            std::size_t after = run.size() - p - 1;
            // "1,200" is 1200, but "0,125" is 0.125 because of its leading 0, and "1234,567" is
            // 1234.567 because its whole part is too long for a first group.
            bool thousands = after == 3 && !whole.empty() && whole.size() <= 3 && whole[0] != '0';
            if (thousands) {
                group = kind;
            } else {
                decimal = kind;
            }
        }
    }

    std::size_t point = decimal != 0 ? run.find(decimal) : std::string::npos;
    std::string whole = run.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : run.substr(point + 1);
    // Only the whole part needs the check: the decimal sign is the last separator, so no group
    // sign can follow it.
    if (group != 0 && whole.find(group) != std::string::npos) {
        if (!isWholeGroups(whole, group)) return nan;
        std::erase(whole, group);
    }
    if (whole.empty() && fraction.empty()) return nan;
    return readDecimal(whole, fraction);
}

}  // namespace

CurrencyEntity::CurrencyEntity(const std::string& str) {
    // The amount starts at a digit, or at a separator right before one (".99").
    std::size_t start = 0;
    while (start < str.size()) {
        char c = str[start];
        if (isDigit(c)) break;
        if (isSeparator(c) && start + 1 < str.size() && isDigit(str[start + 1])) break;
        ++start;
    }
    // Without a digit the members keep their defaults, "" and 0.
    if (start == str.size()) return;

    std::size_t end = start;
    std::string run;
    while (end < str.size()) {
        char c = str[end];
        // A separator joins the run even with no digit after it, so "5," is taken whole and reads
        // as 5.
        if (isDigit(c) || isSeparator(c)) {
            run += c;
            ++end;
        } else if (std::size_t len = groupSpaceInRun(str, end); len > 0) {
            end += len;
        } else {
            break;
        }
    }
    // Joins what stands before and after the amount: "1 299,00 kr" gives the code " kr" and the
    // number 1299.
    code_ = str.substr(0, start) + str.substr(end);
    number_ = readAmount(run);
}

}  // namespace quorvale
