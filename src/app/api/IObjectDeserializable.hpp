#pragma once

#include <nlohmann/json_fwd.hpp>

namespace quorvale {

// An object that fills itself from a plain data object.
class IObjectDeserializable {
public:
    virtual ~IObjectDeserializable() = default;
    virtual void deserializeObject(const nlohmann::json& data) = 0;
};

}  // namespace quorvale
