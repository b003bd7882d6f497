/*
 * Stores where a short effect plays and reports its end to listeners; destroy() only lets go of
 * the container and sends nothing.
 */
#include "view/BaseShortEffect.hpp"

#include "platform/display/DisplayObjectContainer.hpp"
#include "view/ShortEffectsEvent.hpp"

namespace quorvale::view {

void BaseShortEffect::initialize(std::shared_ptr<platform::DisplayObjectContainer> container, double xX, double yY,
                                 const ViewContext& context) {
    container_ = std::move(container);
    context_ = context;
    xX_ = xX;
    yY_ = yY;
}

void BaseShortEffect::finish() {
    // Set before the event goes out, so listeners already see finished() as true.
    finished_ = true;
    finishedEvent_.send<ShortEffectFinishedData>(*this, [this](ShortEffectFinishedData& data) { data.obj = this; });
}

void BaseShortEffect::destroy() { container_.reset(); }

}  // namespace quorvale::view
