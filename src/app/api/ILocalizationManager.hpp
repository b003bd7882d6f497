#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace quorvale {

// The words of the device's language.
class ILocalizationManager {
public:
    virtual ~ILocalizationManager() = default;
    // Takes the parsed localisation file and builds the word table of the chosen language.
    virtual void parse(const nlohmann::json& data) = 0;
    // The text of the key; "" before parse() or when the key is absent.
    virtual std::string getWord(const std::string& id) const = 0;
};

}  // namespace quorvale
