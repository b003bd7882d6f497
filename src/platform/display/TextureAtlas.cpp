/*
 * Reads an atlas description and cuts its texture into named regions that share one source.
 * fromXml() parses the document, checks each entry, converts pixels to points and passes the
 * region to addRegion(), which builds the texture and stores it in an ordered map. One bad entry
 * makes the whole atlas fail, whereas a bad list of painted boxes only loses that optimisation.
 * Lookups by prefix rely on the map's order.
 */
#include "platform/display/TextureAtlas.hpp"

#include <pugixml.hpp>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace quorvale::platform {

namespace {

void setError(std::string* error, std::string message) {
    if (error != nullptr) *error = std::move(message);
}

// load_buffer() takes its own copy of the text, so doc does not depend on xml afterwards.
bool parseXml(pugi::xml_document& doc, std::string_view xml, std::string* error) {
    pugi::xml_parse_result r = doc.load_buffer(xml.data(), xml.size());
    if (!r) {
        setError(error, std::string("atlas XML: ") + r.description() + " at offset " + std::to_string(r.offset));
        return false;
    }
    return true;
}

// A region's painted boxes ("x,y,width,height" in its pixels, apart by spaces) as fractions of its
// width × height pixels. Anything malformed or outside the region gives none: the whole region is drawn.
std::vector<Texture::Part> paintedParts(const char* text, double width, double height) {
    std::vector<Texture::Part> parts;
    const char* p = text;
    while (*p != '\0') {
        double v[4];
        for (int i = 0; i < 4; ++i) {
            char* end = nullptr;
            v[i] = std::strtod(p, &end);
            // strtod leaves end at p when it finds no number. The first three numbers need a comma
            // straight after them; what follows the fourth must be the end of the text or the
            // start of another box.
            if (end == p || (i < 3 && *end != ',')) return {};
            p = i < 3 ? end + 1 : end;
        }
        // An infinity or NaN in any of the four makes the sum non-finite, so one test covers them.
        // NaN has to be caught here, as it would pass every comparison that follows.
        if (!std::isfinite(v[0] + v[1] + v[2] + v[3]) || v[0] < 0 || v[1] < 0 || v[2] <= 0 || v[3] <= 0 ||
            v[0] + v[2] > width || v[1] + v[3] > height)
            return {};
        // In a region of 100 × 80 pixels, the box 10,20,30,40 becomes left 0.1, top 0.25, right
        // 0.4 and bottom 0.75.
        parts.push_back(Texture::Part{static_cast<float>(v[0] / width), static_cast<float>(v[1] / height),
                                      static_cast<float>((v[0] + v[2]) / width),
                                      static_cast<float>((v[1] + v[3]) / height)});
        while (*p == ' ') ++p;
    }
    return parts;
}

}  // namespace

TextureAtlas::TextureAtlas(std::shared_ptr<Texture> texture) : texture_(std::move(texture)) {}

std::shared_ptr<TextureAtlas> TextureAtlas::fromXml(std::shared_ptr<Texture> texture, std::string_view xml,
                                                    std::string* error) {
    if (!texture) {
        setError(error, "atlas: no texture");
        return nullptr;
    }
    pugi::xml_document doc;
    if (!parseXml(doc, xml, error)) return nullptr;
    pugi::xml_node root = doc.child("TextureAtlas");
    if (!root) {
        setError(error, "atlas XML: the root element is not TextureAtlas");
        return nullptr;
    }
    auto atlas = std::make_shared<TextureAtlas>(texture);
    const double scale = texture->scale();
    for (pugi::xml_node sub : root.children("SubTexture")) {
        std::string name = sub.attribute("name").as_string();
        if (name.empty()) {
            setError(error, "atlas XML: a SubTexture has no name");
            return nullptr;
        }
        double x = sub.attribute("x").as_double(), y = sub.attribute("y").as_double();
        double w = sub.attribute("width").as_double(), h = sub.attribute("height").as_double();
        // Written as !(w >= 0.0) so that NaN is refused too. A missing attribute reads as 0, so an
        // entry without a width gives an empty region, not an error.
        if (!(w >= 0.0) || !(h >= 0.0) || !std::isfinite(x + y + w + h)) {
            setError(error, "atlas XML: SubTexture \"" + name + "\" has a bad size");
            return nullptr;
        }
        // Texture::fromTexture() multiplies by the scale again: x 104 at scale 2 is 52 points here
        // and pixel 104 in the stored region.
        Rectangle region(x / scale, y / scale, w / scale, h / scale);
        std::optional<Rectangle> frame;
        pugi::xml_attribute fw = sub.attribute("frameWidth"), fh = sub.attribute("frameHeight");
        // A frame counts only when both its sizes are present and positive; a missing frameX or
        // frameY is then 0.
        if (fw && fh && fw.as_double() > 0.0 && fh.as_double() > 0.0) {
            frame = Rectangle(sub.attribute("frameX").as_double() / scale, sub.attribute("frameY").as_double() / scale,
                              fw.as_double() / scale, fh.as_double() / scale);
        }
        atlas->addRegion(name, region, frame, sub.attribute("opaque").as_bool());
        if (pugi::xml_attribute painted = sub.attribute("painted"); painted && w > 0.0 && h > 0.0) {
            // addRegion() has just stored a texture under this name, and the atlas texture was
            // checked above, so the lookup cannot give null. The boxes are in pixels, hence w and
            // h undivided.
            atlas->getTexture(name)->setPaintedParts(paintedParts(painted.as_string(), w, h));
        }
    }
    return atlas;
}

std::string TextureAtlas::imagePath(std::string_view xml) {
    pugi::xml_document doc;
    if (!parseXml(doc, xml, nullptr)) return {};
    // pugixml answers a missing element or attribute with an empty handle, whose string is empty,
    // so no checks are needed.
    return doc.child("TextureAtlas").attribute("imagePath").as_string();
}

std::shared_ptr<Texture> TextureAtlas::getTexture(const std::string& name) const {
    auto it = regions_.find(name);
    return it == regions_.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<Texture>> TextureAtlas::getTextures(const std::string& prefix) const {
    std::vector<std::shared_ptr<Texture>> out;
    // Names sharing a prefix are neighbours in the map, so the walk starts at the first candidate
    // and stops at the first mismatch. The order is by character: "coin10" comes before "coin2",
    // so numbered frames need leading zeros to come out in sequence.
    for (auto it = regions_.lower_bound(prefix); it != regions_.end() && it->first.starts_with(prefix); ++it) {
        out.push_back(it->second);
    }
    return out;
}

std::vector<std::string> TextureAtlas::getNames(const std::string& prefix) const {
    std::vector<std::string> out;
    for (auto it = regions_.lower_bound(prefix); it != regions_.end() && it->first.starts_with(prefix); ++it) {
        out.push_back(it->first);
    }
    return out;
}

void TextureAtlas::addRegion(const std::string& name, const Rectangle& region, std::optional<Rectangle> frame,
                             bool opaque) {
    auto texture = Texture::fromTexture(texture_, region, frame);
    // Passing false does not clear an opaque mark that the region inherited from the atlas
    // texture.
    if (texture && opaque) texture->setOpaqueRegion(true);
    regions_[name] = std::move(texture);
}

// Only the atlas lets go of the texture; whoever still holds it can go on using it.
void TextureAtlas::removeRegion(const std::string& name) { regions_.erase(name); }

}  // namespace quorvale::platform
