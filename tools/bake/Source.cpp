/*
 * Gives the bake its access to source files: whole files as bytes, JSON objects with checked keys,
 * parsed XML, name checks and sorted listings. Failures to read or parse become a BakeError that
 * starts with the path. The functions keep no state, so they can be called in any order.
 */
#include "Source.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include "BakeError.hpp"

namespace fs = std::filesystem;

namespace quorvale::bake {

namespace {

// Looks at the last part of the path only, so a file inside a hidden folder is not itself hidden;
// listFiles has to skip the folder.
bool hidden(const fs::path& name) {
    const std::string s = name.filename().string();
    return !s.empty() && s[0] == '.';
}

}  // namespace

std::string Source::read(const fs::path& path) {
    // Binary mode keeps line ends as they are, so byte offsets into the text match the file.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw BakeError(path.string() + ": cannot be read");
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // Only a real read error counts. An empty file sets the fail bit of bytes, not the bad bit of
    // in, and gives an empty string.
    if (in.bad()) throw BakeError(path.string() + ": read failed");
    return bytes.str();
}

nlohmann::json Source::readJsonObject(const fs::path& path, const std::vector<std::string>& allowed) {
    nlohmann::json value;
    try {
        value = nlohmann::json::parse(read(path));
    } catch (const nlohmann::json::exception& e) {
        throw BakeError(path.string() + ": not valid JSON: " + e.what());
    }
    if (!value.is_object()) throw BakeError(path.string() + ": must hold one JSON object");
    for (const auto& item : value.items()) {
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end()) {
            throw BakeError(path.string() + ": unknown setting \"" + item.key() + "\"");
        }
    }
    return value;
}

void Source::parseXml(const fs::path& path, const std::string& text, pugi::xml_document& document) {
    const pugi::xml_parse_result parsed = document.load_buffer(text.data(), text.size());
    if (!parsed) {
        throw BakeError(path.string() + ":" + std::to_string(lineAt(text, parsed.offset)) +
                        ": not valid XML: " + parsed.description());
    }
}

std::size_t Source::lineAt(const std::string& text, std::ptrdiff_t offset) {
    const std::size_t end = offset < 0 ? 0 : std::min(text.size(), static_cast<std::size_t>(offset));
    return 1 +
           static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

bool Source::xmlName(const std::string& path) {
    const std::size_t point = path.rfind('.');
    // A point inside a folder name is no extension: "a.xml/b" is refused because a slash follows
    // the last point.
    if (point == std::string::npos || path.find('/', point) != std::string::npos) return false;
    std::string extension = path.substr(point + 1);
    for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return extension == "xml";
}

bool Source::plainName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Explicit ranges keep the answer independent of the locale and refuse the bytes of non-ASCII
    // letters.
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.';
    });
}

std::vector<std::string> Source::listFiles(const fs::path& folder) {
    std::vector<std::string> files;
    std::error_code ec;
    // With ec a missing folder gives false instead of an exception. The iterators below take no ec
    // and do throw on failure.
    if (!fs::is_directory(folder, ec)) return files;
    for (auto it = fs::recursive_directory_iterator(folder); it != fs::recursive_directory_iterator(); ++it) {
        if (hidden(it->path())) {
            // Without this the walk would still go down into the hidden folder and list what it
            // holds.
            if (it->is_directory()) it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file()) files.push_back(it->path().lexically_relative(folder).generic_string());
    }
    // File systems return entries in no fixed order, and the order of atlas regions follows this
    // list.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<std::string> Source::listFolders(const fs::path& folder) {
    std::vector<std::string> folders;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return folders;
    for (const auto& entry : fs::directory_iterator(folder)) {
        if (entry.is_directory() && !hidden(entry.path())) folders.push_back(entry.path().filename().string());
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

}  // namespace quorvale::bake
