#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/Timer.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Sprite.hpp"
#include "screens/levelselect/FloorDescriptor.hpp"
#include "toolkit/tilelist/IKivTileListRenderer.hpp"

namespace quorvale {

namespace flump {
class Movie;
}
class LevelNode;
class Lock;
class LevelSelectRendererBack;

// One floor of the map. An open floor shows its level nodes (in the shared node layer) with hint
// arrows; a locked floor a lock with the star counter and, when the floor is for sale, its price; the
// floor still to come its coming-soon cover. The tile buys the floor through the store, plays the
// chain-break when a floor has opened, keeps its lock in view while the map scrolls, and sends a node's
// level pick on as a bubbling LevelSelectEvent::LEVEL_SELECTED.
class LevelSelectRenderer : public platform::Sprite, public IKivTileListRenderer {
public:
    static inline const std::string ARROW_PREFIX = "replayLevelArrow";
    static constexpr double ARROW_FPS = 24;
    static constexpr std::uint64_t ARROW_DELAY_MS = 5000;
    static inline const std::string UNLOCK_LIBRARY = "flumpLevelSelect";
    static inline const std::string UNLOCK_MOVIE = "unlockSection";
    static inline const std::string CHAIN_BREAK_SOUND = "levelChainBreak";
    static inline const std::string COINS = "currency-soft";

    LevelSelectRenderer() = default;
    ~LevelSelectRenderer() override;

    std::shared_ptr<platform::DisplayObject> displayObject() override { return shared_from_this(); }
    const std::any& data() const override { return data_; }
    // A FloorDescriptor builds the tile; anything else destroys it.
    void setData(const std::any& data) override;
    void setSelect(bool) override {}
    // The map's scroll position: keeps the lock between the viewport's edges.
    void updatePosition(double pos);
    void destroy() override;

    // The lock's place for a tile top t relative to the viewport's top (the lock's height h).
    struct LockBands {
        double topFrom = 0, topTo = 0, bottomFrom = 0, bottomTo = 0, least = 0, greatest = 0;
    };
    static LockBands bandsFor(double lockHeight, double scale);
    static double lockOffset(const LockBands& bands, double tileTop, double lockHeight, double current, double scale);

    const FloorDescriptor* record() const { return std::any_cast<FloorDescriptor>(&data_); }
    const std::vector<std::shared_ptr<LevelNode>>& nodes() const { return nodes_; }
    const std::shared_ptr<Lock>& lock() const { return lock_; }
    const std::shared_ptr<LevelSelectRendererBack>& background() const { return back_; }
    const std::vector<std::shared_ptr<platform::MovieClip>>& arrows() const { return arrows_; }
    const std::shared_ptr<flump::Movie>& chainBreakMovie() const { return movie_; }
    bool chainBreakStarted() const { return animationStarted_; }
    bool listeningToStore() const { return listeningToStore_; }
    std::size_t pendingArrows() const { return delayedArrows_.size(); }

private:
    void build();
    void buildLock();
    void buildNodes();
    void showArrow(const LevelNode& node);
    bool startChainBreak(bool bought);
    void playChainBreak();
    void onChainBreakMovie(std::shared_ptr<flump::Movie> movie);
    void onChainBreakEnd();
    void onPurchaseUnlock();
    void onPurchaseComplete(platform::Event& e);
    void onPurchaseFailed();
    void stopListeningToStore();
    void dropLock();
    void reset();
    void withdrawMovieRequest();

    std::any data_;
    bool built_ = false;  // a node list exists (first build done, no reset since)
    bool destroyed_ = false;
    std::vector<std::shared_ptr<LevelNode>> nodes_;
    std::shared_ptr<LevelSelectRendererBack> back_;
    std::shared_ptr<Lock> lock_;
    double lockHeight_ = 0;
    LockBands bands_;
    std::vector<std::shared_ptr<platform::MovieClip>> arrows_;
    std::vector<std::unique_ptr<platform::Timer>> delayedArrows_;
    std::shared_ptr<flump::Movie> movie_;
    bool waitingForMovie_ = false;
    bool animationStarted_ = false;
    bool afterPurchase_ = false;
    bool listeningToStore_ = false;
};

}  // namespace quorvale
