/*
 * Keeps an ordered list of children in step with each child's parent pointer, and carries bounds,
 * hit tests, drawing and disposal down the tree. List order is drawing order, so the last child is
 * on top and is hit first. Adding detaches the child from its old parent, inserts it and then
 * sends the events; removing sends the events first, while the child is still attached, and then
 * detaches it. Listeners may change the tree during these events, so the child's parent or place
 * in the list is looked at again afterwards.
 */
#include "platform/display/DisplayObjectContainer.hpp"

#include <algorithm>
#include <stdexcept>

#include "platform/display/DisplayEvent.hpp"
#include "platform/display/Stage.hpp"

namespace quorvale::platform {
namespace {

using Children = std::vector<std::shared_ptr<DisplayObject>>;

// The lists a dispose walks its children in (a child's dispose may change the container's own list),
// kept with the room they grew. A container inside one being disposed takes a list of its own.
class ChildListPool {
public:
    Children take() {
        if (free_.empty()) return {};
        Children list = std::move(free_.back());
        free_.pop_back();
        return list;
    }
    // The list is emptied before it is stored, so the pool holds no references to children, only
    // the capacity.
    void give(Children list) {
        list.clear();
        free_.push_back(std::move(list));
    }

private:
    std::vector<Children> free_;
};

// Display lists live on one thread each (engines may run on several).
thread_local ChildListPool gDisposeLists;

}  // namespace

// Children held elsewhere outlive the container, and their plain parent pointers would dangle if
// not cleared. No removal events are sent here.
DisplayObjectContainer::~DisplayObjectContainer() {
    for (auto& c : children_) c->parent_ = nullptr;
}

// The checks run before anything changes, so a rejected child leaves both trees as they were. An
// index equal to the number of children appends.
void DisplayObjectContainer::addChildAtImpl(const std::shared_ptr<DisplayObject>& child, int index) {
    if (!child) throw std::invalid_argument("addChild: null child");
    if (index < 0 || index > numChildren()) throw std::out_of_range("addChildAt: index out of range");
    if (child.get() == this) throw std::invalid_argument("addChild: an object cannot contain itself");
    // A cycle would make the walks up the parent pointers endless, and the containers would own
    // each other.
    if (auto* asContainer = dynamic_cast<DisplayObjectContainer*>(child.get());
        asContainer != nullptr && asContainer->contains(this)) {
        throw std::invalid_argument("addChild: an object cannot be added below itself");
    }
    if (child->isStage()) throw std::invalid_argument("addChild: the stage cannot be a child");

    if (child->parent_ == this) {
        // Already ours: only the position changes.
        int current = getChildIndex(child.get());
        children_.erase(children_.begin() + current);
        // The range check counted the child itself, which is now out of the list. With A, B, C,
        // moving A to index 3 leaves B, C, and the index becomes 2, giving B, C, A.
        index = std::min(index, numChildren());
        children_.insert(children_.begin() + index, child);
        return;
    }
    // The old parent may hold the only other reference, so this one keeps the child alive while it
    // changes hands.
    std::shared_ptr<DisplayObject> keep = child;
    if (child->parent_ != nullptr) child->parent_->removeChild(child.get());
    // A "removed" listener may have moved things around meanwhile.
    index = std::clamp(index, 0, numChildren());
    if (child->parent_ != nullptr) return;  // a listener re-parented it elsewhere: leave it there
    children_.insert(children_.begin() + index, child);
    child->parent_ = this;
    child->dispatchEventWith(DisplayEvent::ADDED, true);
    // A listener of the first event may have removed the child again, so its parent is checked
    // before the stage event goes down the subtree.
    if (child->parent_ == this && stage() != nullptr) child->sendToSubtree(DisplayEvent::ADDED_TO_STAGE, {}, true);
}

// Returns null when the object is not a direct child, where removeChildAt would throw for a bad
// index.
std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChild(const DisplayObject* child, bool dispose) {
    int index = getChildIndex(child);
    if (index < 0) return nullptr;
    return removeChildAt(index, dispose);
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::removeChildAt(int index, bool dispose) {
    if (index < 0 || index >= numChildren()) throw std::out_of_range("removeChildAt: index out of range");
    // A copy, not a reference into the list: it keeps the child alive through the listeners and
    // the erase, and is what the caller receives.
    std::shared_ptr<DisplayObject> child = children_[static_cast<std::size_t>(index)];
    // Sent before detaching, so that the event still bubbles through this container and its
    // ancestors and stage() still answers inside the listeners.
    child->dispatchEventWith(DisplayEvent::REMOVED, true);
    if (child->parent_ == this && stage() != nullptr) child->broadcastEventWith(DisplayEvent::REMOVED_FROM_STAGE);
    // Listeners may have moved it: look it up again.
    auto it = std::find(children_.begin(), children_.end(), child);
    // If a listener has already taken the child out, its parent pointer may belong to another
    // container and must not be cleared here.
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
    }
    if (dispose) child->dispose();
    return child;
}

// Both ends are inclusive, and a negative or too large endIndex means the last child: with five
// children, 1 and −1 remove indices 1 to 4. On an empty container endIndex becomes −1 and the call
// returns.
void DisplayObjectContainer::removeChildren(int beginIndex, int endIndex, bool dispose) {
    if (endIndex < 0 || endIndex >= numChildren()) endIndex = numChildren() - 1;
    if (beginIndex < 0) beginIndex = 0;
    if (beginIndex > endIndex) return;
    // Removal listeners may reorder or remove siblings, so the range is fixed in a copy first, and
    // children that have left meanwhile are skipped.
    std::vector<std::shared_ptr<DisplayObject>> doomed(children_.begin() + beginIndex,
                                                       children_.begin() + endIndex + 1);
    for (auto& c : doomed) {
        if (c->parent_ == this) removeChild(c.get(), dispose);
    }
}

std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

// Searches direct children only; with duplicate names the one lowest in the list wins.
std::shared_ptr<DisplayObject> DisplayObjectContainer::getChildByName(const std::string& name) const {
    for (auto& c : children_) {
        if (c->name() == name) return c;
    }
    return nullptr;
}

// Compares addresses without dereferencing the argument, so null or a foreign object simply gives
// −1. The search is linear.
int DisplayObjectContainer::getChildIndex(const DisplayObject* child) const {
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (children_[i].get() == child) return static_cast<int>(i);
    }
    return -1;
}

// The index is the child's final position: in A, B, C, moving A to 2 gives B, C, A. No events are
// sent, as the parent stays the same.
void DisplayObjectContainer::setChildIndex(const DisplayObject* child, int index) {
    int current = getChildIndex(child);
    if (current < 0) throw std::invalid_argument("setChildIndex: not a child");
    if (index < 0 || index >= numChildren()) throw std::out_of_range("setChildIndex: index out of range");
    if (current == index) return;
    // The erase could otherwise drop the last reference and destroy the child before it is
    // inserted again.
    auto keep = children_[static_cast<std::size_t>(current)];
    children_.erase(children_.begin() + current);
    children_.insert(children_.begin() + index, keep);
}

void DisplayObjectContainer::swapChildren(const DisplayObject* a, const DisplayObject* b) {
    int ia = getChildIndex(a), ib = getChildIndex(b);
    if (ia < 0 || ib < 0) throw std::invalid_argument("swapChildren: not a child");
    swapChildrenAt(ia, ib);
}

void DisplayObjectContainer::swapChildrenAt(int a, int b) {
    if (a < 0 || b < 0 || a >= numChildren() || b >= numChildren()) {
        throw std::out_of_range("swapChildrenAt: index out of range");
    }
    std::swap(children_[static_cast<std::size_t>(a)], children_[static_cast<std::size_t>(b)]);
}

// Climbs from the object towards the root instead of searching the subtree, so the cost depends on
// depth alone. A container contains itself; null gives false.
bool DisplayObjectContainer::contains(const DisplayObject* object) const {
    for (const DisplayObject* o = object; o != nullptr; o = o->parent()) {
        if (o == this) return true;
    }
    return false;
}

// Each child is measured directly in the target space, which keeps the box tighter under rotation
// than transforming a finished local box would. Invisible children count too.
Rectangle DisplayObjectContainer::boundsIn(const Matrix& toTarget) const {
    if (children_.empty()) return DisplayObject::boundsIn(toTarget);
    double l = 0, t = 0, r = 0, b = 0;
    bool first = true;
    for (const auto& c : children_) {
        Rectangle cb = c->boundsIn(c->transformationMatrix().then(toTarget));
        // The first child sets the edges, since starting from zeros would pull the origin into the
        // union. Children spanning x 10 to 30 and 50 to 60 give left 10 and width 50.
        if (first) {
            l = cb.left();
            t = cb.top();
            r = cb.right();
            b = cb.bottom();
            first = false;
        } else {
            l = std::min(l, cb.left());
            t = std::min(t, cb.top());
            r = std::max(r, cb.right());
            b = std::max(b, cb.bottom());
        }
    }
    return Rectangle(l, t, r - l, b - t);
}

DisplayObject* DisplayObjectContainer::hitTestChildren(const Point& localPoint) {
    // Runs from the last child to the first, so the topmost object wins where children overlap.
    for (int i = numChildren() - 1; i >= 0; --i) {
        DisplayObject* child = children_[static_cast<std::size_t>(i)].get();
        if (!child->visible() || !child->touchable()) continue;
        // The inverse brings the point into the child's space: for a child at x 100 with scale 2
        // and no pivot, rotation or skew, 140 becomes (140 − 100) / 2 = 20.
        Point p = child->transformationMatrix().inverted().transformPoint(localPoint);
        if (DisplayObject* hit = child->hitTest(p)) return hit;
    }
    return nullptr;
}

// Only children can be hit, so gaps between them let the point through. With touchGroup_ set, a
// hit on a descendant is reported as this container.
DisplayObject* DisplayObjectContainer::hitTest(const Point& localPoint) {
    if (!visible() || !touchable()) return nullptr;
    DisplayObject* hit = hitTestChildren(localPoint);
    if (hit != nullptr && touchGroup_) return this;
    return hit;
}

void DisplayObjectContainer::renderChildren(Renderer& renderer, const RenderState& state) {
    // Drawing sends no events, so the list cannot change under this loop.
    for (const auto& c : children_) {
        // Skipping a child here skips its whole subtree as well.
        if (!c->hasVisibleArea()) continue;
        RenderState childState;
        childState.matrix = c->transformationMatrix().then(state.matrix);
        // Alpha multiplies down the tree: a child at 0.5 inside a container drawn at 0.5 is drawn
        // at 0.25.
        childState.alpha = state.alpha * c->alpha();
        childState.blendMode = c->blendMode() == BlendMode::Auto ? state.blendMode : c->blendMode();
        c->render(renderer, childState);
    }
}

void DisplayObjectContainer::render(Renderer& renderer, const RenderState& state) { renderChildren(renderer, state); }

// Disposes the children first and this object's own listeners last. The children stay in the list
// with their parent pointers intact, as disposing does not detach.
void DisplayObjectContainer::dispose() {
    struct Held {  // given back also when a child's dispose throws
        Children list = gDisposeLists.take();
        ~Held() { gDisposeLists.give(std::move(list)); }
    } held;
    held.list.assign(children_.begin(), children_.end());
    for (auto& c : held.list) c->dispose();
    DisplayObject::dispose();
}

}  // namespace quorvale::platform
