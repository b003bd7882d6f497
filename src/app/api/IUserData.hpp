#pragma once

#include <pugixml.hpp>

namespace quorvale {

// The first-run flag and the player's record.
class IUserData {
public:
    virtual ~IUserData() = default;
    // Given the stored "userData" element (an empty node when none was stored). The run is a first run
    // only when neither a user record nor an inventory was stored.
    virtual void initialize(const pugi::xml_node& xml) = 0;
    // Computes and keeps the purchase tier from the coin balance; a tier once reached is never lowered.
    virtual void identifyState() = 0;
    virtual bool atFirst() const = 0;
    virtual void setAtFirst(bool value) = 0;
    virtual bool facebookSplashShown() const = 0;
    virtual void setFacebookSplashShown(bool value) = 0;
    virtual int purchaseStatus() const = 0;
    virtual void setPurchaseStatus(int value) = 0;
    virtual void destroy() = 0;
};

}  // namespace quorvale
