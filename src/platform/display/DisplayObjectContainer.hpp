#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.hpp"

namespace quorvale::platform {

// A display object that owns an ordered list of children; later children are drawn on top.
//
// Adding a child that has another parent moves it. "added"/"removed" are sent to the child (they
// bubble), "addedToStage"/"removedFromStage" to every object of its subtree when the container is on
// the stage. Listeners may change the list while these events run; every loop here works on a copy.
// Index arguments out of range are programming errors (std::out_of_range), except getChildAt, which
// answers nullptr.
class DisplayObjectContainer : public DisplayObject {
public:
    DisplayObjectContainer() = default;
    ~DisplayObjectContainer() override;

    // Adds on top; returns the child as given.
    template <class T>
    std::shared_ptr<T> addChild(std::shared_ptr<T> child) {
        addChildAtImpl(child, numChildren());
        return child;
    }
    template <class T>
    std::shared_ptr<T> addChildAt(std::shared_ptr<T> child, int index) {
        addChildAtImpl(child, index);
        return child;
    }

    // Removing an object that is not a child does nothing (and returns nullptr).
    std::shared_ptr<DisplayObject> removeChild(const DisplayObject* child, bool dispose = false);
    std::shared_ptr<DisplayObject> removeChild(const std::shared_ptr<DisplayObject>& child, bool dispose = false) {
        return removeChild(child.get(), dispose);
    }
    std::shared_ptr<DisplayObject> removeChildAt(int index, bool dispose = false);
    // Removes children beginIndex..endIndex inclusive; endIndex < 0 means up to the last one.
    void removeChildren(int beginIndex = 0, int endIndex = -1, bool dispose = false);

    std::shared_ptr<DisplayObject> getChildAt(int index) const;
    // The first child with this name (direct children only), or nullptr.
    std::shared_ptr<DisplayObject> getChildByName(const std::string& name) const;
    // −1 when it is not a child.
    int getChildIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, int index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    void swapChildrenAt(int a, int b);
    // True for the container itself and anything below it.
    bool contains(const DisplayObject* object) const;
    int numChildren() const { return static_cast<int>(children_.size()); }
    // Room for this many children, so that adding them later allocates nothing.
    void reserveChildren(std::size_t count) { children_.reserve(count); }
    const std::vector<std::shared_ptr<DisplayObject>>& children() const { return children_; }

    // When set, a hit anywhere inside answers the container itself instead of the child.
    bool touchGroup() const { return touchGroup_; }
    void setTouchGroup(bool v) { touchGroup_ = v; }

    Rectangle boundsIn(const Matrix& toTarget) const override;
    DisplayObject* hitTest(const Point& localPoint) override;
    void render(Renderer& renderer, const RenderState& state) override;
    // Disposes every child too.
    void dispose() override;

protected:
    // Draws the children; state is this container's own.
    void renderChildren(Renderer& renderer, const RenderState& state);
    // The children's hit test alone (topmost first), without the container's own checks.
    DisplayObject* hitTestChildren(const Point& localPoint);

private:
    void addChildAtImpl(const std::shared_ptr<DisplayObject>& child, int index);

    std::vector<std::shared_ptr<DisplayObject>> children_;
    bool touchGroup_ = false;
};

}  // namespace quorvale::platform
