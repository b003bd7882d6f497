#pragma once

#include <any>
#include <memory>

#include "app/api/IDestroyable.hpp"

namespace quorvale {

namespace platform {
class DisplayObject;
}

// A tile of a KivTileList. A renderer is a display object (and so an event dispatcher); the list
// reaches it as such through displayObject(), usually `return shared_from_this();`.
//
// The list calls destroy() before every reuse, when it puts the renderer back into its pool and at
// its own end, so a renderer must accept new data after destroy().
class IKivTileListRenderer : public IDestroyable {
public:
    ~IKivTileListRenderer() override = default;

    virtual std::shared_ptr<platform::DisplayObject> displayObject() = 0;
    // The item shown; the list sets it right after taking the renderer for a cell.
    virtual const std::any& data() const = 0;
    virtual void setData(const std::any& data) = 0;
    // Shows or removes the selected look.
    virtual void setSelect(bool selected) = 0;
};

}  // namespace quorvale
