#pragma once

#include <memory>
#include <string>

#include "platform/display/Image.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

// The base screen (background, next button, default transitions) with one picture centred on the
// background at the background's fit scale. It loads nothing of its own; without the picture it shows
// the bare background.
class PicturePanel : public KivPanel {
public:
    explicit PicturePanel(std::string pictureName) : pictureName_(std::move(pictureName)) {}

    const std::shared_ptr<platform::Image>& picture() const { return picture_; }

protected:
    void constructCommon() override;
    void alignBeforeTransition() override;

private:
    std::string pictureName_;
    std::shared_ptr<platform::Image> picture_;
};

}  // namespace quorvale
