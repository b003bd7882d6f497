/*
 * Cuts file names apart by searching for the last separator or the last dot, without looking at
 * any file system.
 */
#include "toolkit/flump/Files.hpp"

#include <algorithm>
#include <cctype>

namespace quorvale::flump {

std::string Files::stripPath(const std::string& filename, const std::string& separator) {
    // An empty separator would be found at the very end, and the whole name would be cut away.
    if (separator.empty()) return filename;
    const auto at = filename.rfind(separator);
    return at == std::string::npos ? filename : filename.substr(at + separator.size());
}

std::string Files::stripDotSuffix(const std::string& filename) {
    const auto at = filename.rfind('.');
    return at == std::string::npos ? filename : filename.substr(0, at);
}

std::string Files::stripPathAndDotSuffix(const std::string& filename, const std::string& separator) {
    // The path has to go first: "v1.2/hero" gives "hero", while cutting at the dot first would
    // leave "v1".
    return stripDotSuffix(stripPath(filename, separator));
}

std::string Files::getDotSuffix(const std::string& filename) {
    const auto at = filename.rfind('.');
    if (at == std::string::npos) return {};
    std::string suffix = filename.substr(at + 1);
    const auto query = suffix.find('?');
    // "a.PNG?v=2" ends up as "png", while "a.?x" keeps "?x".
    if (query != std::string::npos && query > 0) suffix.resize(query);
    std::transform(suffix.begin(), suffix.end(), suffix.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return suffix;
}

}  // namespace quorvale::flump
