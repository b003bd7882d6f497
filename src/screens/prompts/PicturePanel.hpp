#pragma once

#include <memory>
#include <string>

#include "screens/prompts/ModalPanel.hpp"

namespace quorvale {

// A screen that shows one picture with its message drawn in: the base background and Next button
// with the default transitions, the picture scaled like the background and centred on it. Next, the
// back key and an overlay touch close it.
class PicturePanel : public ModalPanel {
public:
    PicturePanel(std::string panelName, std::string picture);

    const std::shared_ptr<platform::DisplayObject>& picture() const { return image_; }

protected:
    void constructCommon() override;
    void alignBeforeTransition() override;
    void dispose() override;
    // The scale the background is drawn at, from its own size.
    double backgroundScale() const;
    // Centres the object on the background, scaled like it, in the background container.
    void centreOnBackground(platform::DisplayObject& object, double scale) const;

    std::string pictureName_;
    std::shared_ptr<platform::DisplayObject> image_;
};

}  // namespace quorvale
