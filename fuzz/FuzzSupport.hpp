// What the fuzz programs share: the input as a string, XML parsed the way the asset manager parses
// it, and a temporary folder the program may write in (nothing else is written).
#pragma once

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <pugixml.hpp>
#include <stdexcept>
#include <string>
#include <system_error>

#include "platform/Files.hpp"

namespace quorvale::fuzz {

inline std::string bytesOf(const std::uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// pugixml with its default options, as KivAssetManager::loadXml and the other loaders call it.
inline bool parseXml(pugi::xml_document& doc, const std::string& text) {
    return doc.load_buffer(text.data(), text.size()) && doc.document_element();
}

// One folder under the system's temporary folder for the whole run, removed at exit; the storage
// folder points at it so that nothing a loader writes lands anywhere else.
class ScratchFolder {
public:
    static ScratchFolder& instance() {
        static ScratchFolder folder;
        return folder;
    }
    const std::filesystem::path& path() const { return path_; }
    // Empties the folder between inputs.
    void clear() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) std::filesystem::remove_all(entry, ec);
    }

private:
    ScratchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvale-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        path_ = pattern;
        platform::Files::setStorageFolder(path_);
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    std::filesystem::path path_;
};

}  // namespace quorvale::fuzz
