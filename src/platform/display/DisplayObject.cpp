/*
 * Keeps a display object's position, scale, rotation and skew, and turns them into matrices,
 * bounds, hit tests and subtree broadcasts. Setters mark the cached matrix dirty, and
 * transformationMatrix() rebuilds it at the next read. getTransformationMatrix() chains these
 * matrices along the parent pointers, and getBounds() hands the result to the virtual boundsIn(),
 * on which width, height, pivot alignment and the default hit test rest. Broadcasts first gather
 * the subtree, then dispatch one reused event to the gathered objects, drawing on a per-thread
 * pool. The tween accessors map property names onto the same fields and setters.
 */
#include "platform/display/DisplayObject.hpp"

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/Stage.hpp"

namespace quorvale::platform {

namespace {

// Brings an angle into [−π, π]; NaN and infinities become 0. fmod keeps the sign of its argument
// and leaves less than one full turn, so a single correction is enough: 4.0 stays 4.0 after fmod,
// is above π, and becomes about −2.283.
double normalizeAngle(double a) {
    if (!std::isfinite(a)) return 0.0;
    constexpr double kPi = std::numbers::pi;
    if (a >= -kPi && a <= kPi) return a;
    a = std::fmod(a, 2.0 * kPi);
    if (a < -kPi) a += 2.0 * kPi;
    if (a > kPi) a -= 2.0 * kPi;
    return a;
}

// Appends the object and then its descendants, parents before children and siblings in list order.
// The strong references keep the targets alive while listeners change the tree. An object not
// owned by a shared_ptr is itself left out, but its children are still visited.
void collect(DisplayObject* object, std::vector<std::shared_ptr<DisplayObject>>& out) {
    auto self = object->weak_from_this().lock();
    if (self) out.push_back(std::move(self));
    if (auto* container = dynamic_cast<DisplayObjectContainer*>(object)) {
        for (const auto& child : container->children()) collect(child.get(), out);
    }
}

// What one broadcast works with: the objects it goes to and its event.
struct Broadcast {
    std::vector<std::shared_ptr<DisplayObject>> targets;
    Event event;
};

// Broadcasts that are not under way, kept with the room they grew. A listener may start a broadcast of
// its own: each one under way holds its own.
class BroadcastPool {
public:
    std::unique_ptr<Broadcast> take() {
        if (free_.empty()) return std::make_unique<Broadcast>();
        auto broadcast = std::move(free_.back());
        free_.pop_back();
        return broadcast;
    }
    // Clearing the list drops the references to the targets, and resetting the payload drops what
    // it held, so an idle broadcast keeps no object alive. The vector's capacity survives the
    // clear.
    void give(std::unique_ptr<Broadcast> broadcast) {
        broadcast->targets.clear();
        broadcast->event.data().reset();
        free_.push_back(std::move(broadcast));
    }

private:
    std::vector<std::unique_ptr<Broadcast>> free_;
};

// Display lists live on one thread each (engines may run on several).
thread_local BroadcastPool gBroadcasts;

}  // namespace

// Writes the field and marks the matrix dirty only when the value differs, so setting the same
// position again costs no rebuild. The value is evaluated twice when it differs, so arguments must
// have no side effects.
#define QV_SET(field, value)     \
    do {                         \
        if (field != (value)) {  \
            field = (value);     \
            matrixDirty_ = true; \
        }                        \
    } while (false)

void DisplayObject::setX(double v) { QV_SET(x_, v); }
void DisplayObject::setY(double v) { QV_SET(y_, v); }
void DisplayObject::setPosition(double x, double y) {
    QV_SET(x_, x);
    QV_SET(y_, y);
}
void DisplayObject::setPivotX(double v) { QV_SET(pivotX_, v); }
void DisplayObject::setPivotY(double v) { QV_SET(pivotY_, v); }
void DisplayObject::setPivot(double x, double y) {
    QV_SET(pivotX_, x);
    QV_SET(pivotY_, y);
}
void DisplayObject::setScaleX(double v) { QV_SET(scaleX_, v); }
void DisplayObject::setScaleY(double v) { QV_SET(scaleY_, v); }
void DisplayObject::setScale(double v) {
    QV_SET(scaleX_, v);
    QV_SET(scaleY_, v);
}
void DisplayObject::setRotation(double radians) { QV_SET(rotation_, normalizeAngle(radians)); }
void DisplayObject::setSkewX(double radians) { QV_SET(skewX_, normalizeAngle(radians)); }
void DisplayObject::setSkewY(double radians) { QV_SET(skewY_, normalizeAngle(radians)); }

#undef QV_SET

// Alpha is not part of the matrix, so nothing is marked dirty. NaN has to be caught first because
// it fails both comparisons and would otherwise be stored.
void DisplayObject::setAlpha(double v) {
    if (std::isnan(v)) v = 0.0;
    alpha_ = v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v);
}

// Without a parent the target space is null, meaning global, and the object's own matrix is still
// applied, so its scale counts in both cases.
double DisplayObject::width() const { return getBounds(parent_).width; }
double DisplayObject::height() const { return getBounds(parent_).height; }

// The old scale has no influence on the result unless the object has no extent: content 50 wide at
// scale 1 gets scaleX 2 for a value of 100, whatever the scale was before. At zero extent the
// division is impossible and the old scale is put back.
void DisplayObject::setWidth(double value) {
    // Measure at scale 1 on this axis, then scale to the wanted size.
    double old = scaleX_;
    setScaleX(1.0);
    double actual = width();
    if (actual != 0.0) {
        setScaleX(value / actual);
    } else {
        setScaleX(old);
    }
}

void DisplayObject::setHeight(double value) {
    double old = scaleY_;
    setScaleY(1.0);
    double actual = height();
    if (actual != 0.0) {
        setScaleY(value / actual);
    } else {
        setScaleY(old);
    }
}

// Works in the object's own space, so position, scale and rotation play no part. Bounds of x 10,
// width 40 give a centred pivot x of 10 + 40 / 2 = 30. Only the pivot changes; x and y stay as
// they are.
void DisplayObject::alignPivot(HAlign h, VAlign v) {
    Rectangle b = getBounds(this);
    double px = h == HAlign::Left ? b.x : (h == HAlign::Center ? b.x + b.width / 2.0 : b.right());
    double py = v == VAlign::Top ? b.y : (v == VAlign::Center ? b.y + b.height / 2.0 : b.bottom());
    setPivot(px, py);
}

DisplayObject* DisplayObject::base() {
    DisplayObject* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return o;
}

const DisplayObject* DisplayObject::base() const {
    const DisplayObject* o = this;
    while (o->parent_ != nullptr) o = o->parent_;
    return o;
}

// Walks to the root on each call, so the cost grows with depth. The downcast relies on isStage()
// being true for Stage objects alone.
Stage* DisplayObject::stage() const {
    const DisplayObject* b = base();
    return b->isStage() ? static_cast<Stage*>(const_cast<DisplayObject*>(b)) : nullptr;
}

// The returned reference is to the cache: after a setter has run, the next call overwrites the
// matrix it refers to. Copy it to keep the old value.
const Matrix& DisplayObject::transformationMatrix() const {
    if (matrixDirty_) {
        matrix_ = Matrix::compose(x_, y_, pivotX_, pivotY_, scaleX_, scaleY_, skewX_, skewY_, rotation_);
        matrixDirty_ = false;
    }
    return matrix_;
}

Matrix DisplayObject::getTransformationMatrix(const DisplayObject* targetSpace) const {
    if (targetSpace == this) return Matrix();
    if (targetSpace != nullptr && targetSpace == parent_) return transformationMatrix();

    // Up to the common ancestor when the target is an ancestor; otherwise through the global space.
    Matrix up;
    // The target is compared before its matrix is added, so an ancestor's own transformation stays
    // out of the result. With a null target the loop runs through the root and includes the root's
    // matrix.
    for (const DisplayObject* o = this; o != nullptr; o = o->parent_) {
        if (o == targetSpace) return up;
        up.concat(o->transformationMatrix());
    }
    if (targetSpace == nullptr) return up;
    Matrix targetUp;
    for (const DisplayObject* o = targetSpace; o != nullptr; o = o->parent_) {
        targetUp.concat(o->transformationMatrix());
    }
    // Both matrices now lead to global space. Going up from this object and back down through the
    // inverse of the target's path gives the mapping, and for siblings the shared ancestors cancel
    // out.
    return up.concat(targetUp.invert());
}

Rectangle DisplayObject::getBounds(const DisplayObject* targetSpace) const {
    return boundsIn(getTransformationMatrix(targetSpace));
}

// An object without content counts as a point: its origin mapped into the target space, with zero
// width and height.
Rectangle DisplayObject::boundsIn(const Matrix& toTarget) const {
    Point p = toTarget.transformPoint(0.0, 0.0);
    return Rectangle(p.x, p.y, 0.0, 0.0);
}

Point DisplayObject::localToGlobal(const Point& local) const {
    return getTransformationMatrix(nullptr).transformPoint(local);
}

Point DisplayObject::globalToLocal(const Point& global) const {
    return getTransformationMatrix(nullptr).invert().transformPoint(global);
}

// The point is already in this object's space, so it is compared with the untransformed bounds, as
// a rectangle and not by pixel.
DisplayObject* DisplayObject::hitTest(const Point& localPoint) {
    if (!visible_ || !touchable_) return nullptr;
    return getBounds(this).contains(localPoint) ? this : nullptr;
}

// Looks only at the object's own settings, not at its content or its ancestors. Mirrored objects
// with a negative scale pass.
bool DisplayObject::hasVisibleArea() const { return visible_ && alpha_ > 0.0 && scaleX_ != 0.0 && scaleY_ != 0.0; }

// The container may have held the last reference, in which case the object is gone once
// removeChild returns; nothing here may touch it after that call.
void DisplayObject::removeFromParent(bool dispose) {
    if (parent_ != nullptr) {
        parent_->removeChild(this, dispose);
    } else if (dispose) {
        // The parameter hides the method of the same name, hence the explicit this.
        this->dispose();
    }
}

void DisplayObject::dispose() {
    disposed_ = true;
    removeEventListeners();
}

void DisplayObject::broadcastEventWith(const std::string& type, std::any data) {
    sendToSubtree(type, std::move(data), false);
}

// A listener that starts another broadcast gets a different Broadcast from the pool, so the list
// being walked here is not disturbed.
void DisplayObject::sendToSubtree(const std::string& type, std::any data, bool onStageOnly) {
    struct Held {  // given back also when a listener throws
        std::unique_ptr<Broadcast> broadcast = gBroadcasts.take();
        ~Held() { gBroadcasts.give(std::move(broadcast)); }
    } held;
    Broadcast& b = *held.broadcast;
    collect(this, b.targets);
    b.event.reset(type);  // keeps the type's storage from the last use
    for (auto& t : b.targets) {
        // Checked at each object's turn, since an earlier listener may have taken it off the
        // stage.
        if (onStageOnly && t->stage() == nullptr) continue;
        b.event.rearm();
        // Each object gets the payload as it was sent, whatever an earlier listener did to it.
        if (data.has_value()) b.event.data() = data;
        t->dispatchEvent(b.event);
    }
}

void DisplayObject::render(Renderer&, const RenderState&) {}

// The conversion to EventDispatcher needs the complete container type, which the header only
// forward-declares.
EventDispatcher* DisplayObject::bubbleParent() const { return parent_; }

// An unknown name returns false and leaves value untouched. "scale" reads the x factor, and
// "width" and "height" are measured through the virtual getters on each call.
bool DisplayObject::getTweenProperty(const std::string& name, double& value) const {
    if (name == "x")
        value = x_;
    else if (name == "y")
        value = y_;
    else if (name == "scaleX")
        value = scaleX_;
    else if (name == "scaleY")
        value = scaleY_;
    else if (name == "scale")
        value = scaleX_;
    else if (name == "rotation")
        value = rotation_;
    else if (name == "alpha")
        value = alpha_;
    else if (name == "pivotX")
        value = pivotX_;
    else if (name == "pivotY")
        value = pivotY_;
    else if (name == "skewX")
        value = skewX_;
    else if (name == "skewY")
        value = skewY_;
    else if (name == "width")
        value = width();
    else if (name == "height")
        value = height();
    else
        return false;
    return true;
}

bool DisplayObject::setTweenProperty(const std::string& name, double value) {
    if (name == "x")
        setX(value);
    else if (name == "y")
        setY(value);
    else if (name == "scaleX")
        setScaleX(value);
    else if (name == "scaleY")
        setScaleY(value);
    else if (name == "scale")
        setScale(value);
    else if (name == "rotation")
        setRotation(value);
    else if (name == "alpha")
        setAlpha(value);
    else if (name == "pivotX")
        setPivotX(value);
    else if (name == "pivotY")
        setPivotY(value);
    else if (name == "skewX")
        setSkewX(value);
    else if (name == "skewY")
        setSkewY(value);
    else if (name == "width")
        setWidth(value);
    else if (name == "height")
        setHeight(value);
    else
        return false;
    return true;
}

}  // namespace quorvale::platform
