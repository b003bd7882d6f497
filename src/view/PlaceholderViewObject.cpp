/*
 * Draws one still texture for an entity and reports its removal once when an update finds it dead.
 * With no asset manager, name or texture the container stays empty, yet following and reporting
 * work the same.
 */
#include "view/PlaceholderViewObject.hpp"

#include "app/api/IKivAssetManager.hpp"
#include "engine/entities/WorldEntity.hpp"
#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"

namespace quorvale::view {

void PlaceholderViewObject::drawContent() {
    auto container = newContainer(false, true);
    std::shared_ptr<platform::Texture> texture;
    const std::string& name = model_->textureName();
    if (context_.assets != nullptr && !name.empty()) {
        // The exact name wins; only if it finds nothing is the first of the textures listed for
        // that name used.
        texture = context_.assets->getTexture(name);
        if (!texture) {
            auto frames = context_.assets->getTextures(name);
            if (!frames.empty()) texture = frames.front();
        }
    }
    if (texture) {
        // The entity's scales go on the image because the container was made without them.
        auto image = container->addChild(std::make_shared<platform::Image>(texture));
        image->setScaleX(model_->scaleX());
        image->setScaleY(model_->scaleY());
    }
    showContainer(container);
    DynamicViewObject::drawContent();
}

void PlaceholderViewObject::updateView() {
    DynamicViewObject::updateView();
    if (model_ != nullptr && model_->dead() && !reported_) {
        reported_ = true;
        reportRemoval();
    }
}

}  // namespace quorvale::view
