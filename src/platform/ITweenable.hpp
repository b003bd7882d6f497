#pragma once

#include <string>

namespace quorvale::platform {

// An object whose numeric properties tweens can animate by name ("x", "alpha", ...).
class ITweenable {
public:
    virtual ~ITweenable() = default;
    // False when the object has no such property.
    virtual bool getTweenProperty(const std::string& name, double& value) const = 0;
    virtual bool setTweenProperty(const std::string& name, double value) = 0;
};

}  // namespace quorvale::platform
