/*
 * Builds two small groups for the level select: a star icon beside a number drawn from digit
 * pictures, and a speech bubble that carries link buttons. A picture that cannot be had counts as
 * zero size, so the rest is still laid out. Each destructor runs destroy(), which may already have
 * been called, so it has to bear a second call.
 */
#include "screens/levelselect/StarsBalance.hpp"

#include <algorithm>

#include "app/core/CommonConstants.hpp"
#include "screens/common/NamedImage.hpp"
#include "screens/levelselect/ComingSoon.hpp"
#include "toolkit/buttons/Button.hpp"
#include "toolkit/text/KivTextureTextField.hpp"

namespace quorvale {

StarsBalance::StarsBalance(int stars) {
    setTouchable(false);
    std::vector<std::string> chars;
    std::vector<std::string> textures;
    // Entry i of both lists belongs together: '7' is drawn with "DomCasualStd/0007".
    for (char c = '0'; c <= '9'; ++c) {
        chars.emplace_back(1, c);
        textures.push_back(DIGITS + c);
    }
    icon_ = namedImage(ICON);
    // A negative total shows as 0, since there are pictures for digits but none for a minus sign.
    number_ = std::make_shared<KivTextureTextField>(chars, textures, std::to_string(std::max(stars, 0)));
    const double iconWidth = icon_ ? icon_->width() : 0.0;
    const double iconHeight = icon_ ? icon_->height() : 0.0;
    // The shared centre line is half the taller height: an icon 40 high and digits 30 high give
    // 20, so the icon starts at y = 0 and the number at y = 5.
    const double line = std::max(iconHeight, number_->textureHeight()) * 0.5;
    if (icon_) {
        icon_->setPosition(0, line - iconHeight * 0.5);
        addChild(icon_);
    }
    number_->setPosition(iconWidth + 4 * CommonConstants::ASSETS_SCALE_FACTOR, line - number_->textureHeight() * 0.5);
    addChild(number_);
}

StarsBalance::~StarsBalance() { destroy(); }

void StarsBalance::destroy() {
    if (number_) {
        number_->destroy();
        number_->removeFromParent(true);
        number_.reset();
    }
    if (icon_) icon_->removeFromParent(true);
    icon_.reset();
}

MailMenu::MailMenu() {
    bubble_ = namedImage(BUBBLE);
    double centreX = 0;
    if (bubble_) {
        bubble_->setPosition(0, -bubble_->height() * 0.5);
        addChild(bubble_);
        // The bubble's tail is on its left: the links sit a little right of its middle.
        centreX = bubble_->width() * 0.54;
    }
    links_ = LevelSelectLinks::addButtons(*this, centreX, 0);
}

MailMenu::~MailMenu() { destroy(); }

void MailMenu::destroy() {
    // Keeps the destructor from handing the links to removeButtons() again after an explicit
    // destroy().
    if (destroyed_) return;
    destroyed_ = true;
    LevelSelectLinks::removeButtons(links_, this);
    if (bubble_) bubble_->removeFromParent(true);
    bubble_.reset();
}

}  // namespace quorvale
