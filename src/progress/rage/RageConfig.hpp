#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <pugixml.hpp>
#include <string>

namespace quorvale {

// The first-use step of a power: "buy" or "unlock", and a cost that is kept but drives nothing.
struct RageMechanicFUEType {
    static inline const std::string BUY = "buy";
    static inline const std::string UNLOCK = "unlock";
};

class RageMechanicFUEConfig {
public:
    void deserialize(const nlohmann::json& object);
    std::string type;
    int cost = 0;
};

// One configured power. The key splits at "-": a last part that is a non-zero number is the value and
// the rest the base key ("rage-increase-time-20": "rage-increase-time", 20); otherwise the whole key is
// the base key and the value 0 ("rage-move-faster").
class RageConfig {
public:
    // Reads one `rage` element. An `fue` attribute that is not a JSON object is left out with a warning.
    void deserialize(const pugi::xml_node& element);

    std::string key;
    std::string baseKey;
    std::string icon;
    int value = 0;
    std::optional<RageMechanicFUEConfig> fue;
};

}  // namespace quorvale
