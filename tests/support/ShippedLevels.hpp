// Where a shipped level lies, as its floor file says, and its recorded run.
#pragma once

#include <filesystem>
#include <optional>
#include <pugixml.hpp>
#include <string>

#include "app/storage/TEAEncryption.hpp"
#include "engine/headless/RunFile.hpp"
#include "platform/Files.hpp"

namespace quorvale::testing {

// The url of a level ("assets/levels/floor1/level001.xml") in the baked floor file, or "" when the floor
// does not list it.
inline std::string shippedLevelUrl(const std::filesystem::path& content, const std::string& floor,
                                   const std::string& levelId) {
    auto bytes = platform::Files::read(content / "assets/config/floor" / (floor + ".xml"));
    if (!bytes) return "";
    pugi::xml_document doc;
    if (!doc.load_string(TEAEncryption::xmlText(*bytes).c_str())) return "";
    for (auto level : doc.document_element().children("level")) {
        if (levelId == level.attribute("id").value()) return level.attribute("url").value();
    }
    return "";
}

// The recorded run shipped beside that level.
inline std::optional<engine::RunFile> shippedRun(const std::filesystem::path& content, const std::string& url) {
    if (url.size() < 4) return std::nullopt;
    auto text = platform::Files::read(content / (url.substr(0, url.size() - 4) + ".run"));
    if (!text) return std::nullopt;
    std::string error;
    return engine::RunFile::parse(*text, error);
}

}  // namespace quorvale::testing
