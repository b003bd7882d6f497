#pragma once

#include <any>
#include <memory>

#include "platform/display/Sprite.hpp"
#include "toolkit/tilelist/IKivTileListRenderer.hpp"

namespace quorvale {

namespace platform {
class Image;
}

// A row of the story strip: nothing for a spacer, the page picture for a page. A reset (destroy) gives
// the picture back.
class CutscenesRenderer : public platform::Sprite, public IKivTileListRenderer {
public:
    std::shared_ptr<platform::DisplayObject> displayObject() override { return shared_from_this(); }
    const std::any& data() const override { return data_; }
    void setData(const std::any& data) override;
    void setSelect(bool) override {}
    void destroy() override;

    const std::shared_ptr<platform::Image>& page() const { return back_; }

private:
    std::any data_;
    std::shared_ptr<platform::Image> back_;
};

}  // namespace quorvale
