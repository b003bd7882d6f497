#pragma once

#include "app/api/IAdsManager.hpp"

namespace quorvale {

// The interstitial ads manager. The registry's `chartboostManager` slot holds only this class (or a
// class derived from it); its operations come with the online services.
class AdsManager : public IAdsManager {
public:
    ~AdsManager() override = default;
};

}  // namespace quorvale
