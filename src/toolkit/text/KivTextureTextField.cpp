#include "toolkit/text/KivTextureTextField.hpp"

#include <algorithm>
#include <string_view>

#include "app/api/IKivAssetManager.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale {

namespace {

// The length of the UTF-8 character at i (a broken sequence counts byte by byte).
std::size_t characterLength(std::string_view text, std::size_t i) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t len = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 1;
    if (i + len > text.size()) return 1;
    for (std::size_t k = 1; k < len; ++k) {
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 1;
    }
    return len;
}

}  // namespace

KivTextureTextField::KivTextureTextField(const std::vector<std::string>& chars,
                                         const std::vector<std::string>& associateTextures, const std::string& text,
                                         double lapping)
    : lapping_(lapping * CommonConstants::ASSETS_SCALE_FACTOR) {
    // Room for a clock's or a counter's characters, made with the field.
    chars_.reserve(kRoom);
    spare_.reserve(kRoom);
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
    const std::string_view text = text_;
    for (std::size_t i = 0, len = 0; i < text.size(); i += len) {
        len = characterLength(text, i);
        auto it = dct_.find(text.substr(i, len));
        if (it == dct_.end() || assets == nullptr) continue;
        auto texture = assets->getTexture(it->second);
        // A name the asset manager does not know is skipped like an unmapped character.
        if (!texture) continue;
        std::shared_ptr<platform::Image> image;
        if (spare_.empty()) {
            image = std::make_shared<platform::Image>(texture);
        } else {
            image = std::move(spare_.back());
            spare_.pop_back();
            image->setTexture(texture);
            image->readjustSize();
        }
        image->setPosition(x, 0);
        addChild(image);
        chars_.push_back(image);
        x += texture->width() - lapping_;
        h_ = std::max(h_, texture->height());
    }
    w_ = x;
}

void KivTextureTextField::clearChars() {
    // Last out, first taken again: the next text's first character gets the image of this one's first.
    for (auto it = chars_.rbegin(); it != chars_.rend(); ++it) {
        (*it)->removeFromParent();
        spare_.push_back(std::move(*it));
    }
    chars_.clear();
}

void KivTextureTextField::destroy() {
    for (auto& image : chars_) image->removeFromParent(true);
    chars_.clear();
    for (auto& image : spare_) image->dispose();
    spare_.clear();
    dct_.clear();
}

void KivTextureTextField::dispose() {
    destroy();
    platform::Sprite::dispose();
}

}  // namespace quorvale
