#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/display/Image.hpp"
#include "platform/display/Sprite.hpp"
#include "platform/display/TextField.hpp"

namespace quorvale {

// An icon stacked over a one-line bitmap-font caption, both centred on the widget's origin; it takes
// no touches. Sizes are in unscaled units (times the asset scale when drawn).
//
// Make it with create<T>(...): the constructor stores the arguments and create() then runs the
// hooks drawText(), drawIcon() and align() (so a subclass's overrides run, with its own fields
// already set), sets the text when one was given and makes the widget untouchable.
class IconWithTextSprite : public platform::Sprite {
public:
    static inline const std::string DEFAULT_FONT = "dom-casual-std_0";
    static constexpr std::uint32_t DEFAULT_COLOR = 0x993300;

    IconWithTextSprite(std::string iconName, std::optional<std::string> text = std::nullopt,
                       std::uint32_t color = DEFAULT_COLOR, std::string font = DEFAULT_FONT, int w = 50, int h = 15);
    ~IconWithTextSprite() override = default;

    template <class T = IconWithTextSprite, class... Args>
    static std::shared_ptr<T> create(Args&&... args) {
        auto widget = std::make_shared<T>(std::forward<Args>(args)...);
        static_cast<IconWithTextSprite*>(widget.get())->init();
        return widget;
    }

    void setText(const std::string& text);
    // Stores the texture name and draws the icon again; the layout is not run again, the new icon
    // takes the place and the vertical pivot of the old one.
    void setIcon(const std::string& iconName);

    const std::shared_ptr<platform::Image>& iconImage() const { return icon_; }
    const std::shared_ptr<platform::TextField>& caption() const { return text_; }

    // Releases and removes the caption, then the icon.
    virtual void destroy();
    void dispose() override;

protected:
    // The second construction step (see create()).
    void init();
    virtual void drawText();
    virtual void drawIcon();
    virtual void align();

    std::shared_ptr<platform::Image> icon_;
    std::string iconName_;
    std::shared_ptr<platform::TextField> text_;
    std::string font_;
    std::uint32_t color_;
    int w_;
    int h_;

private:
    std::optional<std::string> initialText_;
};

}  // namespace quorvale
