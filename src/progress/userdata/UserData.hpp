#pragma once

#include "app/api/IUserData.hpp"
#include "app/storage/LocalValue.hpp"

namespace quorvale {

// The user record: the first-run flag, the purchase tier and the once-per-run social splash flag.
// It reaches the local store and the analytics through the registry.
class UserData : public IUserData {
public:
    static inline const char* const FUE_LOAD_START = "LoadStart";

    // The stored user record: the empty element `userdata`.
    static LocalValue emptyRecord();

    // A first run only when neither "userData" nor "inventory" is stored. A lost user record beside a
    // stored inventory is a returning player: the record is put back (unforced) and atFirst stays false.
    void initialize(const pugi::xml_node& xml) override;
    void identifyState() override;
    bool atFirst() const override { return atFirst_; }
    void setAtFirst(bool value) override { atFirst_ = value; }
    bool facebookSplashShown() const override { return facebookSplashShown_; }
    void setFacebookSplashShown(bool value) override { facebookSplashShown_ = value; }
    int purchaseStatus() const override { return purchaseStatus_; }
    void setPurchaseStatus(int value) override { purchaseStatus_ = value; }
    void destroy() override {}

private:
    bool atFirst_ = false;
    bool facebookSplashShown_ = false;
    int purchaseStatus_ = 0;
};

}  // namespace quorvale
