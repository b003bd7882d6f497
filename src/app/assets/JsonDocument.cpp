/*
 * Parses with exceptions switched off, so malformed text yields a discarded value, which is turned
 * into nullptr instead of a throw.
 */
#include "app/assets/JsonDocument.hpp"

#include <nlohmann/json.hpp>

namespace quorvale {

std::unique_ptr<nlohmann::json> JsonDocument::parse(const std::string& text) {
    auto parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return nullptr;
    return std::make_unique<nlohmann::json>(std::move(parsed));
}

}  // namespace quorvale
