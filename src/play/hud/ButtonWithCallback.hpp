#pragma once

#include <functional>
#include <memory>
#include <string>

#include "play/hud/BaseUIComponent.hpp"

namespace quorvale {

class Button;

// A Button made of an up texture and an optional down texture (empty name: none) of the registry's
// asset manager, sized to its up skin, that calls a function with no arguments on every "triggered".
// Without a function, or without the up texture, nothing is built.
// Make it with BaseUIComponent::make<ButtonWithCallback>(up, down, callback).
class ButtonWithCallback : public BaseUIComponent {
public:
    ButtonWithCallback(std::string upTextureName, std::string downTextureName, std::function<void()> onPressCallBack);
    ~ButtonWithCallback() override;

    // The built button, or nullptr.
    const std::shared_ptr<Button>& button() const { return button_; }
    // Stops listening, disposes and removes the button and drops the function.
    void destroy() override;

protected:
    void create() override;

private:
    std::string upTextureName_;
    std::string downTextureName_;
    std::function<void()> onPress_;
    std::shared_ptr<Button> button_;
};

}  // namespace quorvale
