#pragma once

#include "view/StaticViewObject.hpp"

namespace quorvale::view {

// A static view that reports its removal: once its entity is dead, every update sends the report.
class StaticAnimatedViewObject : public StaticViewObject {
public:
    using StaticViewObject::StaticViewObject;
    void updateView() override;
};

}  // namespace quorvale::view
