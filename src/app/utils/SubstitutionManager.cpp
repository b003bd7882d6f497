/*
 * Keeps a table of tags and texts and fills them into strings that mark tags with a separator on
 * both sides. process works in two passes: it first collects the distinct markers of the input,
 * then replaces each in a copy, so the input and the table stay unchanged.
 */
#include "app/utils/SubstitutionManager.hpp"

#include <stdexcept>
#include <vector>

namespace quorvale {

namespace {
bool isWordChar(char c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}
}  // namespace

void SubstitutionManager::defineSubstitution(const std::string& tag, const std::string& replacement) {
    int runs = 0;
    for (std::size_t i = 0; i < tag.size(); ++i) {
        // A run is counted at its first character: "name" has one, "a b" two and "--" none.
        if (isWordChar(tag[i]) && (i == 0 || !isWordChar(tag[i - 1]))) ++runs;
    }
    if (runs != 1) throw std::invalid_argument("SubstitutionManager: bad tag value: " + tag);
    substitutions_[tag] = replacement;
}

std::string SubstitutionManager::process(const std::string& str) const {
    if (separator_.empty()) return str;
    // Markers in order of appearance, each once.
    std::vector<std::string> markers;
    const std::size_t sep = separator_.size();
    std::size_t pos = 0;
    while ((pos = str.find(separator_, pos)) != std::string::npos) {
        std::size_t end = pos + sep;
        while (end < str.size() && isWordChar(str[end])) ++end;
        if (end > pos + sep && str.compare(end, sep, separator_) == 0) {
            std::string marker = str.substr(pos, end + sep - pos);
            bool seen = false;
            for (const auto& m : markers) seen = seen || m == marker;
            if (!seen) markers.push_back(marker);
            // The closing separator is used up and cannot open another marker: "%a%b%" holds only
            // "%a%".
            pos = end + sep;
        } else {
            // Moving on by one character lets a separator that failed to close open the next
            // marker, as in "%a b%c%", which yields "%c%".
            ++pos;
        }
    }
    std::string result = str;
    for (const auto& marker : markers) {
        auto it = substitutions_.find(marker.substr(sep, marker.size() - 2 * sep));
        // A marker without a defined text stays visible in the result.
        if (it == substitutions_.end()) continue;
        std::size_t at = 0;
        while ((at = result.find(marker, at)) != std::string::npos) {
            result.replace(at, marker.size(), it->second);
            // Skipping the inserted text stops a replacement that contains its own marker from
            // being expanded forever.
            at += it->second.size();
        }
    }
    return result;
}

}  // namespace quorvale
