#pragma once

#include "view/BaseViewObject.hpp"

namespace quorvale::view {

// A view that never moves.
class StaticViewObject : public BaseViewObject {
public:
    using BaseViewObject::BaseViewObject;
    void destroy() override;
};

}  // namespace quorvale::view
