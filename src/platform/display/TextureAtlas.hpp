#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/Rectangle.hpp"
#include "platform/display/Texture.hpp"

namespace quorvale::platform {

// Named regions of one texture, read from the atlas XML form:
//
//   <TextureAtlas imagePath="hud.png">
//     <SubTexture name="coin0001" x="0" y="0" width="48" height="48"
//                 frameX="-2" frameY="-1" frameWidth="52" frameHeight="50"/>
//     <SubTexture name="wall" x="52" y="0" width="64" height="64" opaque="true"/>
//   </TextureAtlas>
//
// Coordinates are pixels of the atlas picture; they are divided by the atlas texture's scale, so a
// 2× picture loaded at scale 2 gives the same point sizes as the 1× one. frame* are optional (trimmed
// regions). opaque (optional, false by default) says that every pixel of the region is fully opaque
// and that the pixels around it repeat its edge, so that it can be drawn without blending.
// Names are kept in ordinal order.
class TextureAtlas {
public:
    explicit TextureAtlas(std::shared_ptr<Texture> texture);

    // nullptr, with the reason in *error, when the XML is malformed, its root is not TextureAtlas or a
    // SubTexture lacks a name or has a negative size.
    static std::shared_ptr<TextureAtlas> fromXml(std::shared_ptr<Texture> texture, std::string_view xml,
                                                 std::string* error = nullptr);
    // The root's imagePath attribute (empty when absent or unreadable).
    static std::string imagePath(std::string_view xml);

    // nullptr for an unknown name.
    std::shared_ptr<Texture> getTexture(const std::string& name) const;
    // Every texture whose name starts with the prefix, in name order.
    std::vector<std::shared_ptr<Texture>> getTextures(const std::string& prefix = {}) const;
    std::vector<std::string> getNames(const std::string& prefix = {}) const;
    bool hasTexture(const std::string& name) const { return regions_.count(name) != 0; }
    std::size_t size() const { return regions_.size(); }

    // region and frame in points, as Texture::fromTexture takes them; opaque as in the XML form. A name
    // added again replaces it.
    void addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame = std::nullopt,
                   bool opaque = false);
    void removeRegion(const std::string& name);

    const std::shared_ptr<Texture>& texture() const { return texture_; }

private:
    std::shared_ptr<Texture> texture_;
    std::map<std::string, std::shared_ptr<Texture>> regions_;
};

}  // namespace quorvale::platform
