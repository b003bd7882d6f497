#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale {

class Button;
class KivTextureTextField;
class StarsManager;

// The marker of one level on the floor map. An open node is a button (base with a pressed look) with a
// swirl, a scroll, its row of stars and its title in digit pictures; a tap plays the click and sends
// LevelSelectEvent::LEVEL_SELECTED (not bubbling) with the index within the floor and the floor id.
// A locked node is the base with two chains and a padlock, shows neither title nor stars, and takes no
// touches. The floor tile calls, in order: initialize(), setOpened(), setIndex()/setFloor(),
// setTitle(), setHighlight(), setCountStars(); destroy() ends it (and every blink timer).
//
// Titles are drawn with the digit pictures FloodStd_0..9 only: a title with any other character (or an
// empty one) is not drawn at all, with a warning, rather than drawn with holes.
class LevelNode : public platform::Sprite {
public:
    static inline const std::string BASE = "levelSelect_node_base";
    static inline const std::string BASE_PRESS = "levelSelect_node_base_press";
    static inline const std::string SWIRL = "levelSelect_node_swirl";
    static inline const std::string SCROLL = "levelSelect_node_scroll";
    static inline const std::string CHAIN = "levelSelect_node_chain";
    static inline const std::string LOCK = "levelSelect_node_lock";
    static inline const std::string DIGIT_PREFIX = "FloodStd_";
    static inline const std::string CLICK_SOUND = "btn_click";
    static constexpr double TITLE_SCALE = 0.7;
    // The number stands on the disc above the star ribbon (asset units from the node's top).
    static constexpr double DISC_TOP = 5.0;
    static constexpr double RIBBON_TOP = 31.0;
    // Names of the parts a layout check looks for: the number stays inside its disc, off its ribbon.
    static inline const std::string TITLE_NAME = "levelTitle";
    static inline const std::string DISC_NAME = "levelDisc";
    static inline const std::string RIBBON_NAME = "levelRibbon";

    LevelNode() = default;
    ~LevelNode() override;

    void initialize();
    // Set once: a second call is ignored.
    void setOpened(bool opened);
    bool opened() const { return opened_; }
    void setIndex(int index) { index_ = index; }
    int index() const { return index_; }
    void setFloor(std::string floor) { floor_ = std::move(floor); }
    const std::string& floor() const { return floor_; }
    // Keeps the title; an open node draws it at once unless it already shows one.
    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }
    // Before setCountStars(): the missing stars of a highlighted node blink.
    void setHighlight(bool value) { highlight_ = value; }
    bool highlight() const { return highlight_; }
    void setCountStars(int count);

    void destroy();
    void dispose() override;

    // Whether a title text can be drawn with the node's digit pictures.
    static bool drawableTitle(const std::string& title);
    // Where the number goes on a disc picture of that width: between its rim and the ribbon.
    static platform::Rectangle discArea(double baseWidth);

    const std::shared_ptr<Button>& button() const { return button_; }
    const std::shared_ptr<StarsManager>& stars() const { return stars_; }
    const std::shared_ptr<KivTextureTextField>& titleField() const { return titleField_; }
    const std::shared_ptr<platform::Image>& lockImage() const { return lock_; }

private:
    std::shared_ptr<platform::Image> place(const std::string& texture, double x, double y);
    void buildOpen();
    void buildLocked();
    void drawTitle();
    void onTap();

    int index_ = 0;
    std::string floor_;
    std::string title_;
    bool opened_ = false;
    bool openedSet_ = false;
    bool highlight_ = false;
    bool destroyed_ = false;
    std::shared_ptr<Button> button_;
    std::shared_ptr<platform::Image> baseImage_;
    std::shared_ptr<platform::Image> lock_;
    std::vector<std::shared_ptr<platform::Image>> images_;
    std::shared_ptr<StarsManager> stars_;
    std::shared_ptr<platform::Sprite> titleLayer_;
    std::shared_ptr<KivTextureTextField> titleField_;
};

}  // namespace quorvale
