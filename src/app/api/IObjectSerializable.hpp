#pragma once

#include <nlohmann/json_fwd.hpp>

namespace quorvale {

// An object that turns itself into a plain data object.
class IObjectSerializable {
public:
    virtual ~IObjectSerializable() = default;
    virtual nlohmann::json serializeObject() const = 0;
};

}  // namespace quorvale
