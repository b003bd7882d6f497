#pragma once

#include <any>
#include <memory>
#include <string>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "screens/store/StoreItemRendererEvents.hpp"
#include "toolkit/tilelist/IKivTileListRenderer.hpp"

namespace quorvale {

class Button;

// What both store tiles share: the tile item they show, the end of a tile (destroy() clears it and
// stops it sending anything; a new setData() draws it again), and the helpers they draw with.
class StoreTile : public platform::Sprite, public IKivTileListRenderer {
public:
    std::shared_ptr<platform::DisplayObject> displayObject() override { return shared_from_this(); }
    const std::any& data() const override { return data_; }
    // Clears the tile and draws it for the item (a StoreTileData; anything else counts as an empty one).
    void setData(const std::any& data) final;
    void destroy() override;
    void dispose() override;

protected:
    virtual void draw(const StoreTileData& item) = 0;
    // Takes every part off the tile and forgets it.
    virtual void clear() = 0;
    // A button of the named up (and down) pictures; nullptr without the up picture.
    static std::shared_ptr<Button> imageButton(const std::string& up, const std::string& down = {});
    // The picture of that name, scaled to fit 90% of w x h, centred on it, untouchable, on the tile.
    std::shared_ptr<platform::Image> addIcon(const std::string& name, double w, double h);
    // Takes a part off the tile (dropping its listeners of this tile) and forgets it.
    template <class T>
    void drop(std::shared_ptr<T>& part) {
        if (!part) return;
        part->removeAllListeners(this);
        part->removeFromParent(true);
        part.reset();
    }

    std::any data_;
    bool destroyed_ = false;
};

}  // namespace quorvale
