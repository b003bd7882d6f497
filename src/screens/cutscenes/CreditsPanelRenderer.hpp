#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/display/Sprite.hpp"

namespace quorvale {

namespace platform {
class Image;
class TextField;
}  // namespace platform

class IKivAssetManager;

// One section block of the credits sheet: the heading picture hanging to the left of the block's
// origin, the name lines to its right, one under the other.
class CreditsPanelRenderer : public platform::Sprite {
public:
    static inline const std::string FONT = "inappPrice";
    static constexpr std::uint32_t COLOR = 0xFFEAB0;

    explicit CreditsPanelRenderer(IKivAssetManager* assets) : assets_(assets) {}

    void init(const std::string& logoName, const std::vector<std::string>& names);
    // The picture's x: minus its width (0 without a picture).
    double shiftX() const { return shiftX_; }
    const std::vector<std::shared_ptr<platform::TextField>>& names() const { return names_; }
    void destroy();

private:
    IKivAssetManager* assets_;
    std::shared_ptr<platform::Sprite> bg_ = std::make_shared<platform::Sprite>();
    std::shared_ptr<platform::Image> logo_;
    double shiftX_ = 0.0;
    std::vector<std::shared_ptr<platform::TextField>> names_;
};

}  // namespace quorvale
