/*
 * Decodes image bytes into a loaded atlas image as an executor task, turning away PNGs with too
 * long a side before they are decoded. An oversized or undecodable image fails the returned future
 * with an error text.
 */
#include "toolkit/flump/ImageLoader.hpp"

#include <cstring>

#include "platform/display/Texture.hpp"

namespace quorvale::flump {

namespace {

// The most significant byte comes first: 00 00 04 00 gives 4 << 8 = 1024.
std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// The size a PNG says it has, read from its header before anything is inflated.
bool pngTooLarge(const std::string& bytes, std::string& error) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    // A PNG has an 8-byte signature, then the header chunk's length and type at 4 bytes each, so
    // width starts at 16 and height at 20; 24 bytes cover both.
    if (bytes.size() < 24 || std::memcmp(p + 1, "PNG", 3) != 0) return false;  // the decoder says what it is
    const std::uint32_t w = bigEndian32(p + 16), h = bigEndian32(p + 20);
    // Compared unsigned, so a huge header value cannot turn negative and pass. A side of exactly
    // kMaxSide is accepted.
    if (w <= static_cast<std::uint32_t>(ImageLoader::kMaxSide) &&
        h <= static_cast<std::uint32_t>(ImageLoader::kMaxSide)) {
        return false;
    }
    error = "atlas image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is larger than " +
            std::to_string(ImageLoader::kMaxSide) + " on a side";
    return true;
}

}  // namespace

std::shared_ptr<Future> ImageLoader::loadFromBytes(std::shared_ptr<const std::string> bytes,
                                                   std::shared_ptr<Executor> executor) {
    // This executor needs no other owner: its pending tick holds it, and the task completes its
    // future before returning.
    if (!executor) executor = Executor::create(0);
    return executor->submit(Executor::Task([bytes = std::move(bytes)](FutureTask& future) {
        std::string error;
        if (pngTooLarge(*bytes, error)) {
            future.fail(error);
            return;
        }
        auto texture = platform::Texture::fromBytes(*bytes, 1.0, &error);
        if (!texture) {
            future.fail(error);
            return;
        }
        // The value is stored as a std::shared_ptr<LoadedImage>, and std::any_cast has to ask for
        // exactly that type.
        future.succeed(std::make_shared<LoadedImage>(texture->source()));
    }));
}

}  // namespace quorvale::flump
