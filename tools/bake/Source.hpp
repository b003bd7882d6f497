#pragma once

#include <cstddef>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <string>
#include <vector>

namespace quorvale::bake {

// Reading the content folder: whole files, and folder listings in a fixed (sorted) order so that the
// bake never depends on the order the file system happens to return.
class Source {
public:
    // The whole file; throws BakeError when it cannot be read.
    static std::string read(const std::filesystem::path& path);
    // The file parsed as one JSON object; throws BakeError when it is not one. Keys outside allowed
    // are refused too, so that a misspelt setting is not silently ignored.
    static nlohmann::json readJsonObject(const std::filesystem::path& path, const std::vector<std::string>& allowed);
    // text parsed into document with pugixml's default options; throws BakeError naming path and the
    // line where the parser stopped when it is not well-formed XML with a root element.
    static void parseXml(const std::filesystem::path& path, const std::string& text, pugi::xml_document& document);
    // The line (from 1) on which byte offset of text lies.
    static std::size_t lineAt(const std::string& text, std::ptrdiff_t offset);
    // True for a path the game reads as XML: the lower-cased text after its last point is "xml".
    static bool xmlName(const std::string& path);
    // A file or folder name made only of letters, digits, "_", "-" and "." (and not "." or "..").
    static bool plainName(const std::string& name);
    // Every regular file under folder (recursively), as paths relative to folder with "/" separators,
    // sorted by byte value. Hidden files and folders (names starting with ".") are left out.
    // An absent folder gives an empty list.
    static std::vector<std::string> listFiles(const std::filesystem::path& folder);
    // Sub-folders directly inside folder, sorted, hidden ones left out.
    static std::vector<std::string> listFolders(const std::filesystem::path& folder);
};

}  // namespace quorvale::bake
