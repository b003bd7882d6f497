#pragma once

#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/api/IAnalyticsObject.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/MovieClip.hpp"
#include "screens/rage/RageRow.hpp"
#include "toolkit/tilelist/KivTileList.hpp"

namespace quorvale {

class FUEFingerClip;
class InfinityBuyButton;
class RageListRenderer;

// The rage meter: one row per power (items are RageRowPtr, the last power first), under a top cap that
// carries the infinite-rage button while infinite rage is not owned. It fills newly charged rows from
// the bottom up, one row after another (0.5 s in all, the last row with a back ease), plays the
// unlock effect on a row, shows the first-use hints and scrolls under the finger. It buys infinite
// rage itself; every other purchase it hands to the screen through the RageListDispatcher.
//
// Make it with KivTileList::create<RageList>(7, 1, 112 × s, 55 × s).
class RageList : public KivTileList {
public:
    static constexpr int MIDDLE_ROW = 3;
    static constexpr double FILL_TIME = 0.5;
    static constexpr int UNLOCK_HINT_COINS = 500;
    static inline const std::string POINTER = "rageMeter_pointer";
    static inline const std::string TOP = "rageMeter_Top";
    static inline const std::string SIDES = "rageMeter_scroll_sides";
    static inline const std::string ARROW = "replayLevelArrow";
    static inline const std::string DECOR_LAYER = "decor";
    static inline const std::string HINT_LAYER = "hint";

    RageList(int rows, int columns, int tileWidth, int tileHeight);
    ~RageList() override;

    // The rows: rebuilds the tiles, the top cap and (without infinite rage owned) its button.
    void setDataProvider(std::vector<std::any> items) override;
    // Gestures (swipe and tap); called once the screen is open.
    void initialize() override;
    // Puts that row in the middle of the seven (within the range).
    void scrollToIndex(int index) override;
    // Fills the rows of these power keys that have tiles now, lowest first; then
    // "complete_rage_list_animation" on the dispatcher. Rows without a tile are drawn charged when
    // they come into view.
    void showIncreseRageLevel(const std::vector<std::string>& keys);
    void showUnlockAnimation(const std::string& key);
    // The seven rows and half the top cap: the screen scales the list to the stage height by it.
    double listHeight() const;
    void destroy() override;

    bool gesturesLocked() const { return locked_; }
    const std::shared_ptr<InfinityBuyButton>& infinityButton() const { return infinity_; }
    const std::shared_ptr<platform::MovieClip>& arrow() const { return arrow_; }
    const std::map<std::string, std::shared_ptr<FUEFingerClip>>& fingers() const { return fingers_; }
    const std::shared_ptr<platform::Image>& pointer() const { return pointer_; }
    std::shared_ptr<RageListRenderer> tileAt(int row) const;
    int rowOf(const std::string& key) const;

    // The second construction step (KivTileList::create calls it).
    void init() override;

protected:
    void internalPosition(double value) override;
    void updateViewPort() override;
    void addTile(int row, int column, bool above = true) override;
    void removeTile(int row, int column, bool toPool = true) override;
    void onSwipe(platform::Event& e) override;
    void onTap(platform::Event& e) override;

private:
    RageRowPtr rowAt(int index) const;
    double topOffset() const;
    void drawTop();
    void drawInfinityButton();
    void removeInfinityButton();
    void onInfinityPress();
    void runQueue();
    void onRowFilled(const std::string& key);
    void addHints(int row);
    void showArrow(double x, double y);
    void removeArrow();
    void removeFinger(const std::string& key);
    void stopGlide();

    std::shared_ptr<platform::Image> pointer_;
    std::shared_ptr<platform::Image> top_;
    std::shared_ptr<InfinityBuyButton> infinity_;
    std::shared_ptr<IAnalyticsObject> infinityContext_;
    std::shared_ptr<platform::MovieClip> arrow_;
    std::map<std::string, std::shared_ptr<FUEFingerClip>> fingers_;
    std::deque<std::string> queue_;
    double rowTime_ = 0.0;
    bool locked_ = false;
    bool buyingInfinity_ = false;
    bool listDestroyed_ = false;
};

}  // namespace quorvale
