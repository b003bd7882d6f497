#pragma once

#include <functional>
#include <memory>
#include <string>

#include "screens/prompts/ModalPanel.hpp"

namespace quorvale {

class Button;
class ISocialLogin;

namespace platform {
class Image;
class TextField;
}  // namespace platform

// The social login splash: a picture covering the stage with a login button, a close button and,
// while the login reward is still to be won ("social_reward_facebook" is 0), a bubble with its coin
// amount. Login offline opens the no-connection screen over it; online it asks the social network
// once (presses while an answer is awaited do nothing) and, on the answer, shows the success or
// failure picture with Next. Close, the back key and an overlay touch close it as a cancel
// ("FbLoginCancel"), except after a successful login; Next closes it quietly. No transitions.
//
// Made on its own: FacebookLoginPanel(social, isConnected) with the social network (nullptr: no
// network yet, the reward shows 0 and a login fails) and the connectivity question, then pushed modal
// by its opener. Loads the folder "assets/{s}x/panels/facebook" (atlas "facebookAtlas", freed with it).
class FacebookLoginPanel : public ModalPanel {
public:
    static inline const std::string FOLDER = "assets/{0}x/panels/facebook";
    static inline const std::string ATLAS = "facebookAtlas";
    static inline const std::string SPLASH = "facebook_splashScreen";
    static inline const std::string LOGIN_UP = "btn_facebook_normal";
    static inline const std::string LOGIN_DOWN = "btn_facebook_press";
    static inline const std::string CLOSE_TEXTURE = "btn_close_normal";
    static inline const std::string BUBBLE = "facebook_coinValue";
    static inline const std::string SUCCESS = "facebook_connectionSuccess";
    static inline const std::string FAIL = "facebook_connectionFail";
    static inline const std::string NEXT_TEXTURE = "btn_next_normal";
    static inline const std::string FONT = "balance";
    static inline const std::string PAGE_VIEW = "FbLogin";
    static inline const std::string PAGE_VIEW_CONTINUE = "FbLoginContinue";
    static inline const std::string PAGE_VIEW_CANCEL = "FbLoginCancel";

    FacebookLoginPanel(std::shared_ptr<ISocialLogin> social, std::function<bool()> isConnected);

    const std::shared_ptr<Button>& loginButton() const { return loginBtn_; }
    const std::shared_ptr<Button>& nextButton() const { return btNext_; }
    const std::shared_ptr<platform::Image>& rewardBubble() const { return rewardBubble_; }
    const std::shared_ptr<platform::TextField>& rewardText() const { return text_; }
    const std::shared_ptr<platform::Image>& resultPicture() const { return resultPicture_; }
    bool waitingForLogin() const { return waiting_; }

protected:
    void pushdAssetsToLoadQueue() override;
    void constructCommon() override;
    void alignBeforeTransition() override;
    void initTransitions() override;
    void onCloseScreen(platform::Event* event) override;
    void dispose() override;

private:
    void onLogin();
    void onLoggedIn(bool status);
    void createBGAfterLogin(bool status);
    void onNext();
    void stopListening();

    std::shared_ptr<ISocialLogin> social_;
    std::function<bool()> isConnected_;
    double originalScale_ = 1.0;
    std::shared_ptr<platform::Sprite> splash_;
    std::shared_ptr<Button> loginBtn_;
    std::shared_ptr<Button> btNext_;
    std::shared_ptr<platform::Image> rewardBubble_;
    std::shared_ptr<platform::Image> resultBack_;
    std::shared_ptr<platform::Image> resultPicture_;
    std::shared_ptr<platform::TextField> text_;
    bool waiting_ = false;
    bool loggedIn_ = false;
};

}  // namespace quorvale
