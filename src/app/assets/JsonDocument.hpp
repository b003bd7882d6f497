#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace quorvale {

// Reading a JSON document the asset manager loads, apart from the manager itself: the parser is the
// heaviest code the manager would otherwise build.
class JsonDocument {
public:
    // The parsed document; nullptr when the text is not well-formed JSON.
    static std::unique_ptr<nlohmann::json> parse(const std::string& text);
};

}  // namespace quorvale
