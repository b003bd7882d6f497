#include "toolkit/text/KivTextureTextField.hpp"

#include <algorithm>

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale {

namespace {

// The text cut into UTF-8 characters (a broken sequence counts byte by byte).
std::vector<std::string> splitCharacters(const std::string& text) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto lead = static_cast<unsigned char>(text[i]);
        std::size_t len = lead < 0x80           ? 1
                          : (lead >> 5) == 0x6  ? 2
                          : (lead >> 4) == 0xE  ? 3
                          : (lead >> 3) == 0x1E ? 4
                                                : 1;
        if (i + len > text.size()) len = 1;
        for (std::size_t k = 1; k < len; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                len = 1;
                break;
            }
        }
        out.push_back(text.substr(i, len));
        i += len;
    }
    return out;
}

}  // namespace

KivTextureTextField::KivTextureTextField(const std::vector<std::string>& chars,
                                         const std::vector<std::string>& associateTextures, const std::string& text,
                                         double lapping)
    : lapping_(lapping * CommonConstants::ASSETS_SCALE_FACTOR) {
    std::size_t n = std::min(chars.size(), associateTextures.size());
    for (std::size_t i = 0; i < n; ++i) dct_[chars[i]] = associateTextures[i];
    setText(text);
}

void KivTextureTextField::setText(const std::string& text) {
    clearChars();
    text_ = text;
    draw();
}

void KivTextureTextField::draw() {
    w_ = 0.0;
    h_ = 0.0;
    IKivAssetManager* assets = CommonManager::instance().assetManager();
    double x = 0.0;
    for (const auto& c : splitCharacters(text_)) {
        auto it = dct_.find(c);
        if (it == dct_.end() || assets == nullptr) continue;
        auto texture = assets->getTexture(it->second);
        // A name the asset manager does not know is skipped like an unmapped character.
        if (!texture) continue;
        auto image = std::make_shared<platform::Image>(texture);
        image->setPosition(x, 0);
        addChild(image);
        chars_.push_back(image);
        x += texture->width() - lapping_;
        h_ = std::max(h_, texture->height());
    }
    w_ = x;
}

void KivTextureTextField::clearChars() {
    for (auto& image : chars_) image->removeFromParent(true);
    chars_.clear();
}

void KivTextureTextField::destroy() {
    clearChars();
    dct_.clear();
}

void KivTextureTextField::dispose() {
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
