#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"
#include "screens/store/StoreItemRendererEvents.hpp"
#include "screens/store/StoreTile.hpp"

namespace quorvale {

class Button;
class IRewardedVideo;
class StoreItemInfo;
class StoreItemTitle;

namespace engine {
class SwordConfig;
}

// One weapon tile of the in-level store: background button, weapon icon, hits or time, coin price, and
// hidden confirm and cancel buttons beside the tile on the grid's outer side. A tap on the background
// sends SELECTED; the grid then shows the buttons. Confirm sends PRESS_PURCHASE (StoreItemPressData)
// with the unit's coin price; cancel hides the buttons.
//
// The video offer: the "sword_hit_doubleblade" tile drawn while a rescue video is ready shows the
// "free" badge. Confirming it plays the video, and only the rescue zone's reward confirmation sends
// the request at price 0. The video stopping, failing or erring ends the wait with no request (the tile
// can be selected again); clicks and other zones' events change nothing. A free tile whose video is
// gone by the confirmation asks the full price at once; a tile drawn at full price never plays a video.
class StoreItemRenderer : public StoreTile {
public:
    static inline const std::string VIDEO_OFFER_KEY = "sword_hit_doubleblade";
    static inline const std::string BACK = "shop_renderer_back";
    static inline const std::string BACK_PRESS = "shop_renderer_back_press";
    static inline const std::string FREE_BADGE = "shop_free";
    static inline const std::string CONFIRM = "btn_confirm_normal";
    static inline const std::string CANCEL = "btn_cancel_normal";
    static inline const std::string ICON_TIME = "shop_weaponIcon_time";
    static inline const std::string ICON_HIT = "shop_weaponIcon_hit";
    static inline const std::string FONT_TIME = "weapon_timed";
    static inline const std::string FONT_HIT = "weapon_hit";
    static constexpr double FREE_BADGE_SCALE = 1.3;
    static constexpr std::uint32_t FRAME_COLOR = 0xFFD23C;
    // Word keys: the weapon's name is the prefix followed by the store unit key.
    static inline const std::string NAME_WORD_PREFIX = "weapon.";
    static inline const std::string HITS_WORD = "store.hits";

    // video: the rewarded-video service (nullptr: no offer); levelText: the context's level text.
    StoreItemRenderer(IRewardedVideo* video, std::string levelText);
    ~StoreItemRenderer() override;

    // "m:ss" for a timed weapon, the hit count for a hit weapon.
    static std::string infoText(const engine::SwordConfig& sword);

    void setSelect(bool selected) override;

    const std::string& key() const { return key_; }
    int price() const { return price_; }
    bool selected() const { return selected_; }
    bool drawnFree() const { return drawnFree_; }
    bool waitingForVideo() const { return waiting_; }
    const std::shared_ptr<Button>& back() const { return back_; }
    const std::shared_ptr<Button>& yes() const { return yes_; }
    const std::shared_ptr<Button>& no() const { return no_; }
    const std::shared_ptr<platform::Image>& freeBadge() const { return freeMessage_; }
    const std::shared_ptr<StoreItemTitle>& title() const { return title_; }
    const std::shared_ptr<StoreItemInfo>& info() const { return technicInfo_; }
    const std::shared_ptr<platform::Image>& highlight() const { return highlight_; }
    const std::shared_ptr<platform::TextField>& nameWord() const { return name_; }

private:
    void draw(const StoreTileData& item) override;
    void clear() override;
    void onBack();
    void onConfirm();
    void onCancel();
    void startVideo();
    void onVideoEvent(const platform::Event& event);
    void endWait();
    void finishPurchase(int price);
    void showButtons(bool visible);
    void addFrame(double w, double h);
    void addNameWord(const std::string& unitKey, double backW, double backH);
    void addHitsWord(double backW, double backH);

    IRewardedVideo* video_;
    std::string levelText_;
    std::string key_;
    int index_ = 0;
    std::shared_ptr<Button> back_;
    std::shared_ptr<platform::Image> icon_;
    std::shared_ptr<StoreItemInfo> technicInfo_;
    std::shared_ptr<StoreItemTitle> title_;
    std::shared_ptr<platform::Image> freeMessage_;
    std::shared_ptr<Button> yes_;
    std::shared_ptr<Button> no_;
    std::shared_ptr<platform::Image> highlight_;
    std::shared_ptr<platform::Sprite> frame_;
    std::shared_ptr<platform::TextField> name_;
    std::shared_ptr<platform::TextField> hitsWord_;
    int price_ = 0;
    bool selected_ = false;
    bool drawnFree_ = false;
    bool waiting_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace quorvale
