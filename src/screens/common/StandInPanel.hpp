#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/Align.hpp"
#include "platform/display/Quad.hpp"
#include "platform/display/TextField.hpp"
#include "toolkit/panels/KivPanel.hpp"

namespace quorvale {

class Button;

// The common look of the screens that stand in for the real ones until those exist: a framed card in
// one colour, laid out in card units (WIDTH × HEIGHT by default) and scaled to fit the stage, with a
// title, lines of text in the default bitmap font and labelled buttons made of colour quads. It needs
// no content beyond that font, and opens and closes with the default transitions.
//
// A stand-in closes through closeWith(data): the close runs once (later requests are ignored, and so
// are its buttons from then on), as soon as the screen is open, and ends with "kivpanelevent.closed"
// carrying that data.
class StandInPanel : public KivPanel {
public:
    static constexpr double WIDTH = 640;
    static constexpr double HEIGHT = 400;
    static constexpr double FRAME = 6;
    static constexpr std::uint32_t FRAME_COLOR = 0xD9B45A;
    static constexpr std::uint32_t TEXT_COLOR = 0xFFFFFF;
    static constexpr std::uint32_t BUTTON_COLOR = 0x3FA34D;
    static constexpr std::uint32_t BUTTON_OFF_COLOR = 0x6E6E6E;
    static constexpr double TEXT_SIZE = 22;
    static constexpr double TITLE_SIZE = 34;

    ~StandInPanel() override;

    // The card everything is drawn on (nullptr before the screen is built).
    const std::shared_ptr<platform::Sprite>& card() const { return card_; }
    // The first button with that label, or nullptr.
    std::shared_ptr<Button> buttonByLabel(const std::string& label) const;
    const std::vector<std::string>& buttonLabels() const { return labels_; }
    // Every text on the card, in the order it was added (the title first).
    std::vector<std::string> texts() const;
    // A close has been asked for.
    bool closeRequested() const { return closeRequested_; }

    void dispose() override;

protected:
    StandInPanel(std::string panelName, std::string title, std::uint32_t color, double width = WIDTH,
                 double height = HEIGHT);

    // The card, its title, then buildContent().
    void constructCommon() override;
    virtual void buildContent() = 0;

    // A button of that size at (x, y) on the card, its label centred; onTriggered runs on each tap
    // until a close is asked for. A disabled button is drawn grey and sends nothing.
    std::shared_ptr<Button> addButton(const std::string& label, double x, double y, double w, double h,
                                      std::function<void()> onTriggered, bool enabled = true,
                                      std::uint32_t color = BUTTON_COLOR);
    std::shared_ptr<platform::TextField> addText(const std::string& text, double x, double y, double w, double h,
                                                 double size = TEXT_SIZE, std::uint32_t color = TEXT_COLOR,
                                                 platform::HAlign align = platform::HAlign::Center);
    std::shared_ptr<platform::Quad> addQuad(double x, double y, double w, double h, std::uint32_t color);
    // Changes the label of a button made by addButton.
    void relabel(const std::shared_ptr<Button>& button, const std::string& label);
    // count filled squares (of three) side by side at (x, y).
    void addStars(int count, double x, double y, double size);

    // Closes with that data (see the class comment). Answers whether this request started the close.
    bool closeWith(std::any data);
    // Sends "kivpanelevent.closed" with the data of the close, then leaves the stack.
    void onFinishClosed() override;

    double cardWidth() const { return width_; }
    double cardHeight() const { return height_; }

private:
    std::string title_;
    std::uint32_t color_;
    double width_;
    double height_;
    std::shared_ptr<platform::Sprite> card_;
    std::vector<std::shared_ptr<Button>> buttons_;
    std::vector<std::string> labels_;
    std::vector<std::shared_ptr<platform::TextField>> buttonTexts_;
    std::vector<std::shared_ptr<platform::TextField>> texts_;
    std::any closeData_;
    bool closeRequested_ = false;
};

}  // namespace quorvale
