#pragma once

namespace quorvale {

// Weapon configurations and social-post message ids.
class IConfigsManager {
public:
    virtual ~IConfigsManager() = default;
};

}  // namespace quorvale
