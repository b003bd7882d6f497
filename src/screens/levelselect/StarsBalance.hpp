#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale {

class Button;
class KivTextureTextField;

// The star total of the level select: the star icon and the number in digit pictures right of it, both
// centred on one line. It shows the number it was made with.
class StarsBalance : public platform::Sprite {
public:
    static inline const std::string ICON = "levelSelect_stage_star";
    static inline const std::string DIGITS = "DomCasualStd/000";

    explicit StarsBalance(int stars);
    ~StarsBalance() override;
    void destroy();

    const std::shared_ptr<KivTextureTextField>& number() const { return number_; }

private:
    std::shared_ptr<platform::Image> icon_;
    std::shared_ptr<KivTextureTextField> number_;
};

// The feedback menu: a speech bubble whose vertical centre is the origin, with the three outside links.
class MailMenu : public platform::Sprite {
public:
    static inline const std::string BUBBLE = "help_bubble";

    MailMenu();
    ~MailMenu() override;
    void destroy();

    const std::vector<std::shared_ptr<Button>>& links() const { return links_; }

private:
    std::shared_ptr<platform::Image> bubble_;
    std::vector<std::shared_ptr<Button>> links_;
    bool destroyed_ = false;
};

}  // namespace quorvale
