#pragma once

#include <memory>
#include <string>

#include "platform/display/Sprite.hpp"

namespace quorvale {

class Button;
class IStorySharing;
class ISocialManager;

// The level-complete screen's share toggle: "on" or "off", one of the two buttons at one place.
// Switching on asks for a social login first when the player is not logged in; switching off works
// at any time, with or without a connection. The choice is kept in the local store under
// "sendOpenGraph" ("1" or "0") and lasts from one run to the next. Sharing shows "on" only while the
// player is logged in and chose it.
class FacebookLoginButton : public platform::Sprite {
public:
    static inline const std::string KEY = "sendOpenGraph";
    static inline const std::string ON_TEXTURE = "btn_facebookShare_yes_normal";
    static inline const std::string OFF_TEXTURE = "btn_facebookShare_no_normal";

    // social: the registry's social manager, sharing: what it offers to share (both must outlive the
    // toggle or see it destroyed first).
    FacebookLoginButton(ISocialManager& social, IStorySharing& sharing);
    ~FacebookLoginButton() override;

    void init();
    // Whether the story is to be posted.
    bool sendOG() const;
    bool loginPending() const { return pending_; }
    const std::shared_ptr<Button>& onButton() const { return on_; }
    const std::shared_ptr<Button>& offButton() const { return off_; }
    void destroy();
    void dispose() override;

    // The stored choice.
    static bool sharingChosen();

private:
    void updateView();
    void onTapOff();
    void onTapOn();
    void switchSharing(bool state);
    void stopListening();

    ISocialManager* social_;
    IStorySharing* sharing_;
    std::shared_ptr<Button> on_;
    std::shared_ptr<Button> off_;
    bool pending_ = false;
    bool listening_ = false;
};

}  // namespace quorvale
