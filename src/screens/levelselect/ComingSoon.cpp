/*
 * Builds the coming-soon cover once its movie request is answered, and the row of outside links
 * that other screens can share. Drawing asks for the movie; the answer, even an empty one, creates
 * the bubble and links, then adds the movie if there is one. Destroying withdraws an open request
 * before the parts are taken down.
 */
#include "screens/levelselect/ComingSoon.hpp"

#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/utils/Utils.hpp"
#include "platform/Juggler.hpp"
#include "platform/Runtime.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/levelselect/MovieSlot.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale {

// ---- links

std::vector<LevelSelectLinks::Link> LevelSelectLinks::all() {
    return {{ComingSoon::FB, "FbLike", Utils::FB_URL},
            {ComingSoon::MAIL, "CustomerSupport", Utils::MAIL_URL},
            {ComingSoon::TWITTER, "Twitter", Utils::TW_URL}};
}

// The owner must be the host given to addButtons, because the listeners are registered under it.
// The list is emptied too, so a second call does nothing.
void LevelSelectLinks::removeButtons(std::vector<std::shared_ptr<Button>>& buttons, const void* owner) {
    for (auto& button : buttons) {
        button->removeAllListeners(owner);
        button->destroy();
        button->removeFromParent(true);
    }
    buttons.clear();
}

// Without an analytics manager the page view is skipped, but the address still opens.
void LevelSelectLinks::open(const Link& link) {
    if (IAnalyticsManager* analytics = CommonManager::instance().analyticsManager()) {
        analytics->platform().trackPageView(link.pageView);
    }
    Utils::openExternalURL(link.url);
}

std::vector<std::shared_ptr<Button>> LevelSelectLinks::addButtons(platform::Sprite& host, double centreX,
                                                                  double centreY) {
    std::vector<std::shared_ptr<Button>> buttons;
    const double gap = 4 * CommonConstants::ASSETS_SCALE_FACTOR;
    double total = 0;
    for (const Link& link : all()) {
        auto button = std::make_shared<Button>();
        if (auto skin = namedImage(link.texture)) button->setUpSkin(skin);
        // The link is captured by value, since the list being looped over is a temporary that is
        // gone by the time a button is pressed.
        button->addEventListener(Button::TRIGGERED, &host, [link](platform::Event&) { open(link); });
        total += button->width() + (buttons.empty() ? 0 : gap);
        buttons.push_back(button);
    }
    // The start depends on the total width, so the buttons are measured in a first pass and placed
    // in a second. Three buttons 50 wide with a gap of 8 total 166 and start 83 left of the
    // centre, at -83, -25 and 33.
    double x = centreX - total * 0.5;
    for (auto& button : buttons) {
        button->setPosition(x, centreY - button->height() * 0.5);
        x += button->width() + gap;
        host.addChild(button);
    }
    return buttons;
}

// ---- coming soon

ComingSoon::~ComingSoon() { destroy(); }

void ComingSoon::draw() {
    IKivFlumpAnimationMaster* flump = CommonManager::instance().flumpAnimation();
    if (flump == nullptr) {
        onMovie(nullptr);
        return;
    }
    // Set before the call: set after it, an answer delivered inside the call would leave the flag
    // true.
    waiting_ = true;
    flump->loadAnimation(LIBRARY, MOVIE, this,
                         [this](std::shared_ptr<flump::Movie> movie) { onMovie(std::move(movie)); });
}

void ComingSoon::withdraw() { withdrawMovie(waiting_, LIBRARY, MOVIE, this); }

void ComingSoon::onMovie(std::shared_ptr<flump::Movie> movie) {
    withdraw();
    // A movie that arrives after destruction, or after a first answer, has no place here and is
    // disposed of, so the bubble and links are not built twice.
    if (destroyed_ || answered_) {
        if (movie) movie->dispose();
        return;
    }
    answered_ = true;
    bubble_ = namedImage(BUBBLE);
    if (bubble_) {
        // Centred on x 0, with its top three quarters of its height down: a bubble 200 by 100
        // stands at (-100, 75), and the links are centred on y 125.
        bubble_->setPosition(-bubble_->width() * 0.5, bubble_->height() * 0.75);
        bubble_->setTouchable(false);
        addChild(bubble_);
        links_ = LevelSelectLinks::addButtons(*this, 0, bubble_->y() + bubble_->height() * 0.5);
    } else {
        links_ = LevelSelectLinks::addButtons(*this, 0, 0);
    }
    if (movie) {
        movie_ = std::move(movie);
        movie_->setTouchable(false);
        movie_->loop();
        movie_->setPosition(movie_->width() * 0.55, movie_->height() * 0.8);
        addChild(movie_);
        if (platform::Runtime* runtime = platform::Runtime::current()) runtime->juggler().add(movie_);
    }
}

double ComingSoon::lockHeight() const { return movie_ ? height() : WAITING_HEIGHT; }

// The destructor calls this as well, so the check lets an owner destroy the cover earlier.
void ComingSoon::destroy() {
    if (destroyed_) return;
    withdraw();
    dropMovie(movie_, this);
    LevelSelectLinks::removeButtons(links_, this);
    if (bubble_) bubble_->removeFromParent(true);
    bubble_.reset();
    Lock::destroy();
}

}  // namespace quorvale
