#pragma once

#include <SDL_events.h>

#include <cstdint>
#include <memory>

#include "platform/display/DisplayObjectContainer.hpp"
#include "platform/display/TouchProcessor.hpp"

namespace quorvale::platform {

class Runtime;

// How the stage sits in its window.
//  - ShowAll: the stage keeps its logical size and is scaled to fit the window, centred, with bars.
//  - NoScale: the stage takes the window's size and is drawn 1:1 from the top-left corner.
enum class StageScaleMode { ShowAll, NoScale };

// The root of the display list. It has a logical size and a background colour, processes touches
// and sends "resize" (ResizeData with the window's size) when its window changes size.
// A stage cannot be added to a container; leave its own position, scale and rotation alone.
class Stage : public DisplayObjectContainer {
public:
    Stage(double width, double height, std::uint32_t color = 0x000000);
    ~Stage() override;

    double stageWidth() const { return stageWidth_; }
    double stageHeight() const { return stageHeight_; }
    void setStageSize(double width, double height);
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t rgb) { color_ = rgb & 0xFFFFFF; }

    StageScaleMode scaleMode() const { return scaleMode_; }
    // NoScale takes the window's size at once.
    void setScaleMode(StageScaleMode mode);

    // The window the stage is shown in, in window points (the stage size until told otherwise).
    int windowWidth() const { return windowWidth_; }
    int windowHeight() const { return windowHeight_; }
    // The window changed size: the stage follows it in NoScale mode, then "resize" is sent.
    void windowResized(int width, int height);

    // Where the stage lands in a target of that size (window points or output pixels).
    Rectangle viewPortIn(double targetWidth, double targetHeight) const;
    // A window position in stage coordinates.
    Point windowToStage(double windowX, double windowY) const;

    TouchProcessor& touchProcessor() { return touches_; }
    // Receives the runtime's input (mouse and fingers) from now on, until disconnectInput() or the
    // stage's end.
    void connectInput(Runtime& runtime);
    void disconnectInput();
    void handleSdlEvent(const SDL_Event& event) { touches_.handleSdlEvent(event); }

    // Inside the stage, a point that hits no child hits the stage itself; outside it, nothing.
    DisplayObject* hitTest(const Point& localPoint) override;
    bool isStage() const override { return true; }

private:
    double stageWidth_;
    double stageHeight_;
    std::uint32_t color_;
    StageScaleMode scaleMode_ = StageScaleMode::ShowAll;
    int windowWidth_;
    int windowHeight_;
    TouchProcessor touches_;
    Runtime* runtime_ = nullptr;
};

}  // namespace quorvale::platform
