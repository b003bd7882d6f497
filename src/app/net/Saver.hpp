#pragma once

#include <filesystem>
#include <functional>
#include <pugixml.hpp>
#include <string>

#include "platform/Runtime.hpp"

namespace quorvale {

// Writes one file at a time into the storage folder. The file is written whole (a temporary file
// renamed over the target, missing folders created), and the caller hears about it on a later loop
// turn, never inside saveTo().
class Saver {
public:
    // Called once per accepted write: true when the file is written, false when writing failed.
    using Callback = std::function<void(bool written)>;

    explicit Saver(platform::Runtime& runtime = platform::Runtime::get());
    ~Saver();
    Saver(const Saver&) = delete;
    Saver& operator=(const Saver&) = delete;

    // Writes data into filename, a '/'-separated name relative to the storage folder. Returns false,
    // and calls nothing, when the write is refused: a write is under way, there is no data (an empty
    // XML node), or the name could leave the storage folder. An XML document is written as its UTF-8
    // markup without declaration, bytes as they are.
    bool saveTo(const std::string& filename, const std::string& data, Callback callback);
    bool saveTo(const std::string& filename, const pugi::xml_node& data, Callback callback);

    bool isBusy() const { return isBusy_; }
    // The file being written, or the last one.
    const std::filesystem::path& file() const { return appFile_; }

    // Forgets the callback of a write under way; nothing is called afterwards.
    void destroy();

    // The markup Saver writes for an XML document or element.
    static std::string xmlText(const pugi::xml_node& data);

private:
    platform::Runtime& runtime_;
    bool isBusy_ = false;
    Callback callback_;
    std::filesystem::path appFile_;
    platform::Runtime::TimerId report_ = 0;
};

}  // namespace quorvale
