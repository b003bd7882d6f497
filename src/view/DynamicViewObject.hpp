#pragma once

#include "view/BaseViewObject.hpp"

namespace quorvale::view {

// A view that follows its entity: updateView() puts the view at the entity's position and rotation.
class DynamicViewObject : public BaseViewObject {
public:
    using BaseViewObject::BaseViewObject;

    void updateView() override;
    // Takes the view off the clock (when it is animated itself) and out of its layer.
    void destroy() override;
};

}  // namespace quorvale::view
