#pragma once

// The display list: a tree of display objects drawn by the Renderer, in the spirit of the classic
// GPU 2D scene graphs.
//
//   Stage (root, owns touch processing)
//     └ DisplayObjectContainer / Sprite (children, clip rectangle)
//         ├ Quad (coloured rectangle)
//         ├ Image (textured quad) ─ MovieClip (frames on the animation clock)
//         └ TextField (bitmap-font text)
//
// Every object is held by std::shared_ptr; a container owns its children and each child keeps a
// plain pointer to its parent. Coordinates: y grows downward, rotation is in radians, clockwise.
// An object's transformation matrix maps its own space into its parent's.

#include <memory>
#include <string>

#include "platform/EventDispatcher.hpp"
#include "platform/ITweenable.hpp"
#include "platform/display/Align.hpp"
#include "platform/display/BlendMode.hpp"
#include "platform/display/Matrix.hpp"
#include "platform/display/Point.hpp"
#include "platform/display/Rectangle.hpp"
#include "platform/display/RenderState.hpp"

namespace quorvale::platform {

class DisplayObjectContainer;
class Renderer;
class Stage;

class DisplayObject : public EventDispatcher, public ITweenable, public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject() = default;
    ~DisplayObject() override = default;

    double x() const { return x_; }
    double y() const { return y_; }
    double pivotX() const { return pivotX_; }
    double pivotY() const { return pivotY_; }
    double scaleX() const { return scaleX_; }
    double scaleY() const { return scaleY_; }
    double rotation() const { return rotation_; }
    double skewX() const { return skewX_; }
    double skewY() const { return skewY_; }
    double alpha() const { return alpha_; }
    bool visible() const { return visible_; }
    bool touchable() const { return touchable_; }
    BlendMode blendMode() const { return blendMode_; }
    const std::string& name() const { return name_; }

    void setX(double v);
    void setY(double v);
    void setPosition(double x, double y);
    void setPivotX(double v);
    void setPivotY(double v);
    void setPivot(double x, double y);
    void setScaleX(double v);
    void setScaleY(double v);
    // Both scale factors at once; scale() reads scaleX.
    void setScale(double v);
    double scale() const { return scaleX_; }
    // Radians; kept within [−π, π].
    void setRotation(double radians);
    void setSkewX(double radians);
    void setSkewY(double radians);
    // Clamped to [0, 1].
    void setAlpha(double v);
    void setVisible(bool v) { visible_ = v; }
    void setTouchable(bool v) { touchable_ = v; }
    void setBlendMode(BlendMode mode) { blendMode_ = mode; }
    void setName(std::string name) { name_ = std::move(name); }

    // Size of the bounds in the parent's space. Setting one changes the scale on that axis so the
    // bounds take the new size (an object with no extent keeps its scale).
    virtual double width() const;
    virtual double height() const;
    virtual void setWidth(double value);
    virtual void setHeight(double value);
    // Moves the pivot to a point of the object's own bounds (the centre by default).
    void alignPivot(HAlign h = HAlign::Center, VAlign v = VAlign::Center);

    DisplayObjectContainer* parent() const { return parent_; }
    // The topmost ancestor (the object itself when it has no parent).
    DisplayObject* base();
    const DisplayObject* base() const;
    // The stage this object is connected to, or nullptr.
    Stage* stage() const;

    // Maps this object's space into its parent's.
    const Matrix& transformationMatrix() const;
    // Maps this object's space into targetSpace; nullptr means the global space (the stage's).
    // Objects in different trees are mapped through their own roots.
    Matrix getTransformationMatrix(const DisplayObject* targetSpace) const;
    // The axis-aligned bounds of the object in targetSpace (nullptr: global).
    Rectangle getBounds(const DisplayObject* targetSpace) const;
    // The bounds in the object's own space with a ready-made matrix to the target space. Subclasses
    // with content override this.
    virtual Rectangle boundsIn(const Matrix& toTarget) const;

    Point localToGlobal(const Point& local) const;
    Point globalToLocal(const Point& global) const;

    // The object (this or a descendant) at a point of this object's space, or nullptr. Invisible and
    // untouchable objects are never hit.
    virtual DisplayObject* hitTest(const Point& localPoint);

    // True when the object would put anything on screen.
    bool hasVisibleArea() const;

    void removeFromParent(bool dispose = false);
    // Releases what the object holds and drops its listeners. The object stays where it is in the
    // tree; remove it first (removeFromParent(true) does both).
    virtual void dispose();
    bool isDisposed() const { return disposed_; }

    // Sends a new event of this type to this object and every object below it.
    void broadcastEventWith(const std::string& type, std::any data = {});

    // Draws the object; state maps its own space to output pixels.
    virtual void render(Renderer& renderer, const RenderState& state);

    // Bubbling events go up the containers.
    EventDispatcher* bubbleParent() const override;

    // Tweenable: "x", "y", "scaleX", "scaleY", "scale", "rotation", "alpha", "pivotX", "pivotY",
    // "skewX", "skewY", "width", "height".
    bool getTweenProperty(const std::string& name, double& value) const override;
    bool setTweenProperty(const std::string& name, double value) override;

    // True for the stage only.
    virtual bool isStage() const { return false; }

protected:
    // Derived objects whose content changes the matrix (none today) or whose cached data depends on it.
    void invalidateMatrix() { matrixDirty_ = true; }

private:
    friend class DisplayObjectContainer;

    // Sends the event to this object and every object below it, gathered before the first is sent (the
    // tree may change meanwhile); with onStageOnly, only to those still on the stage when their turn
    // comes. Each broadcast under way takes its list and event from a pool and gives them back, so a
    // broadcast allocates nothing once the pool has grown.
    void sendToSubtree(const std::string& type, std::any data, bool onStageOnly);

    double x_ = 0.0, y_ = 0.0;
    double pivotX_ = 0.0, pivotY_ = 0.0;
    double scaleX_ = 1.0, scaleY_ = 1.0;
    double rotation_ = 0.0;
    double skewX_ = 0.0, skewY_ = 0.0;
    double alpha_ = 1.0;
    bool visible_ = true;
    bool touchable_ = true;
    bool disposed_ = false;
    BlendMode blendMode_ = BlendMode::Auto;
    std::string name_;
    DisplayObjectContainer* parent_ = nullptr;

    mutable Matrix matrix_;
    mutable bool matrixDirty_ = true;
};

}  // namespace quorvale::platform
