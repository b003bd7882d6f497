#pragma once

#include <any>
#include <map>
#include <memory>
#include <string>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "screens/rage/RageRow.hpp"
#include "toolkit/tilelist/IKivTileListRenderer.hpp"

namespace quorvale {

namespace flump {
class Movie;
}
class RageBuyButton;
struct RageFillData;

// One row of the rage meter: background (owned or locked look), red charge fill, the power's icon,
// the chain of a locked power, its price button and, on the row that carries it, the meter pointer
// shared by all rows. While it shows a row it hears, on the RageListDispatcher, its own key's fill
// and unlock starts and the end of every meter animation; a reset drops every subscription, so a
// pooled tile never answers for another key.
//
// Price buttons: a locked power that is charged or next to be charged offers its own key (unlock,
// lock icon); an owned power next to be charged offers a rage level (charge icon). On the row of
// "rage-move-faster" the charge sells "cheap-rage-level" instead; its unlock still sells the power
// itself, so that the lock button unlocks what it shows.
class RageListRenderer : public platform::Sprite, public IKivTileListRenderer {
public:
    static inline const std::string BACKGROUND = "rage-renderer-background";
    static inline const std::string BACKGROUND_LOCKED = "rageMeter_scroll_disabled";
    static inline const std::string CHAIN = "rageMeter_scroll_disabled_chain";
    // Names of the parts a layout check looks for: no chain is drawn over the power's icon.
    static inline const std::string CHAIN_NAME = "rageChain";
    static inline const std::string ICON_NAME = "rageIcon";
    static inline const std::string RED = "rage-renderer-background-red";
    static inline const std::string DIVIDER = "rageMeter_divider1";
    static inline const std::string DISABLED_SUFFIX = "-disabled";
    static inline const std::string EFFECT_LIBRARY = "flumpRageScreen";
    static inline const std::string BUTTON_EFFECT = "buttonEffect";
    static inline const std::string LOCK_BREAK = "lockBreak";
    static inline const std::string MOVE_FASTER = "rage-move-faster";

    explicit RageListRenderer(std::shared_ptr<platform::Image> pointer);
    ~RageListRenderer() override;

    std::shared_ptr<platform::DisplayObject> displayObject() override { return shared_from_this(); }
    const std::any& data() const override { return item_; }
    // A row record (RageRowPtr) builds the tile; anything else resets it.
    void setData(const std::any& data) override;
    // Selecting a charged, owned power asks the screen to show it.
    void setSelect(bool selected) override;
    // Places the pointer again when the row carries it and no fill moves it.
    void update();
    // Resets the tile: it shows nothing and hears nothing until it gets a row again.
    void destroy() override;
    void dispose() override;

    const RageRowPtr& row() const { return row_; }
    const std::shared_ptr<RageBuyButton>& button() const { return button_; }
    bool redShown() const;
    double redScale() const;
    bool chainShown() const;
    bool filling() const { return filling_; }
    const std::string& iconName() const { return iconName_; }
    const std::string& backgroundName() const { return backName_; }
    const std::shared_ptr<flump::Movie>& effect() const { return effect_; }

private:
    std::shared_ptr<platform::Sprite> layer(const std::string& name);
    void build();
    void drawBackground();
    void drawIcon();
    void drawRed(bool full);
    void drawButton(const std::string& unitAsked);
    void removeButton();
    void placePointer(bool atTop);
    void bringToFront();
    void onPress();
    void onFillStart(const RageFillData& data);
    void onFillEnd();
    void onUnlockStart();
    void onAllAnimationsComplete();
    void playEffect(const std::string& name);
    void showEffect(std::shared_ptr<flump::Movie> movie);
    void removeEffect();
    void sendRowEvent(const std::string& type);
    double backWidth() const;
    double backHeight() const;

    std::shared_ptr<platform::Image> pointer_;
    std::any item_;
    RageRowPtr row_;
    std::map<std::string, std::shared_ptr<platform::Sprite>> layers_;
    std::shared_ptr<platform::Image> back_;
    std::shared_ptr<platform::Image> red_;
    std::shared_ptr<platform::Image> icon_;
    std::shared_ptr<platform::Image> chain_;
    std::shared_ptr<platform::Image> divider_;
    std::shared_ptr<RageBuyButton> button_;
    std::shared_ptr<flump::Movie> effect_;
    std::string backName_;
    std::string iconName_;
    bool filling_ = false;
    bool listening_ = false;
    unsigned fillId_ = 0;
};

}  // namespace quorvale
