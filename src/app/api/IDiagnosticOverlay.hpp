#pragma once

#include <cstdint>
#include <string>

namespace quorvale {

// How a diagnostic text overlay looks.
struct DiagnosticOverlayStyle {
    double widthOfStage = 1.0;   // fraction of the stage width
    double heightOfStage = 1.0;  // fraction of the stage height
    std::uint32_t color = 0xFFFFFF;
    int fontSize = 0;  // 0: the default size
    bool bold = false;
    bool centred = false;
};

// A text field on top of everything the game draws, ignoring the pointer. The display layer
// implements it; a click anywhere on the stage while it is shown hides it.
class IDiagnosticOverlay {
public:
    virtual ~IDiagnosticOverlay() = default;
    virtual void show(const std::string& text, const DiagnosticOverlayStyle& style) = 0;
    virtual void hide() = 0;
    virtual bool isShown() const = 0;
};

}  // namespace quorvale
