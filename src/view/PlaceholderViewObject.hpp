#pragma once

#include <memory>

#include "view/DynamicViewObject.hpp"

namespace quorvale::platform {
class Sprite;
}

namespace quorvale::view {

// A plain stand-in for an entity kind whose own view is not there: the first texture named by the
// entity's textureName (or beginning with it), anchored at the entity's position with its scales, or
// nothing when there is none. It follows its entity and reports its removal, without data, once the
// entity is dead.
class PlaceholderViewObject : public DynamicViewObject {
public:
    using DynamicViewObject::DynamicViewObject;
    void updateView() override;

protected:
    void drawContent() override;

private:
    bool reported_ = false;
};

}  // namespace quorvale::view
