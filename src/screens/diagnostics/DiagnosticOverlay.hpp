#pragma once

#include <memory>
#include <string>

#include "app/api/IDiagnosticOverlay.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace quorvale {

namespace platform {
class Stage;
}

// The version and log overlays: a text over everything on the stage, on a dark backing so that it
// reads over any screen, taking no touches. While it is shown, the next touch that begins anywhere on
// the stage hides it (and still reaches what is under it).
class DiagnosticOverlay : public IDiagnosticOverlay {
public:
    static constexpr double DEFAULT_FONT_SIZE = 20;
    static constexpr double BACKING_ALPHA = 0.75;
    static constexpr double MARGIN = 8;

    explicit DiagnosticOverlay(std::shared_ptr<platform::Stage> stage);
    ~DiagnosticOverlay() override;
    DiagnosticOverlay(const DiagnosticOverlay&) = delete;
    DiagnosticOverlay& operator=(const DiagnosticOverlay&) = delete;

    void show(const std::string& text, const DiagnosticOverlayStyle& style) override;
    void hide() override;
    bool isShown() const override { return layer_ != nullptr; }

    // The text field while shown, else nullptr.
    const std::shared_ptr<platform::TextField>& textField() const { return text_; }
    const std::shared_ptr<platform::Sprite>& layer() const { return layer_; }

    // Connects the overlay to the version text and to the log; nullptr disconnects both.
    static void attach(DiagnosticOverlay* overlay);

private:
    void listen(bool on);

    std::weak_ptr<platform::Stage> stage_;
    std::shared_ptr<platform::Sprite> layer_;
    std::shared_ptr<platform::TextField> text_;
    bool listening_ = false;
};

}  // namespace quorvale
