/*
 * Keeps the text settings in one table shared by the whole process. A key is either present or
 * absent, and setting none erases it, so getData() can tell unset from empty text.
 */
#include "online/webservice/NetworkCallParams.hpp"

#include <map>

namespace quorvale {

namespace {
// Built on first use, so it is ready even for code that runs during static initialisation. Access
// takes no lock.
std::map<std::string, std::string>& table() {
    static std::map<std::string, std::string> values;
    return values;
}
}  // namespace

std::optional<std::string> NetworkCallParams::getData(const std::string& key) {
    auto it = table().find(key);
    if (it == table().end()) return std::nullopt;
    return it->second;
}

void NetworkCallParams::setData(const std::string& key, std::optional<std::string> value) {
    if (value) {
        table()[key] = std::move(*value);
    } else {
        table().erase(key);
    }
}

void NetworkCallParams::clear() { table().clear(); }

}  // namespace quorvale
