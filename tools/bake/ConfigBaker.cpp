/*
 * Copies the configuration folder into the bake's output under assets/config/, packing some XML
 * files on the way. The settings file is read first, because its file elements name what is to be
 * compressed. Each file is then read, checked if it is a floor file, compressed if its base name
 * is listed, and handed to the output. Bad input stops the bake with a BakeError.
 */
#include "ConfigBaker.hpp"

#include <zlib.h>

#include <cctype>
#include <charconv>
#include <pugixml.hpp>
#include <string>

#include "BakeError.hpp"
#include "Source.hpp"

namespace fs = std::filesystem;

namespace quorvale::bake {

namespace {

constexpr const char* kSettingsFile = "settings.xml";

bool nameCharacter(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == '-' || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' ||
           c == '\v';
}

// A whole number written with digits only (an optional leading '-'); false when it is anything else.
bool wholeNumber(const std::string& text, long long& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Both tests are needed: the error code refuses a number too large for long long, and stop ==
    // end refuses trailing text such as "12x".
    return error == std::errc() && stop == end;
}

}  // namespace

ConfigBaker::ConfigBaker(fs::path configFolder, Output& output) : folder_(std::move(configFolder)), output_(output) {}

std::string ConfigBaker::baseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::size_t at = slash == std::string::npos ? 0 : slash + 1;
    // The name ends at the first character outside the allowed set, a dot for instance, so
    // "floor/first.part.xml" gives "first".
    std::string name;
    while (at < path.size() && nameCharacter(path[at])) name += path[at++];
    return name;
}

// "floor=1::3" becomes floor1, floor2 and floor3. A name without "::" comes back unchanged, even
// if it holds '='.
std::set<std::string> ConfigBaker::expandName(const std::string& name, const std::string& where) {
    if (name.find("::") == std::string::npos) return {name};
    const std::size_t equals = name.find('=');
    const std::size_t colons = equals == std::string::npos ? std::string::npos : name.find("::", equals + 1);
    long long first = 0, last = 0;
    if (equals == std::string::npos || colons == std::string::npos ||
        !wholeNumber(name.substr(equals + 1, colons - equals - 1), first) ||
        !wholeNumber(name.substr(colons + 2), last)) {
        throw BakeError(where + ": file name \"" + name +
                        "\" holds \"::\" but is not a range of the form prefix=first::last");
    }
    // Both ends are included, so 1::10000 is accepted with a difference of 9999 and 0::10000 is
    // refused.
    if (first > last || last - first >= 10000) {
        throw BakeError(where + ": range \"" + name + "\" must run upwards over at most 10000 numbers");
    }
    const std::string prefix = name.substr(0, equals);
    std::set<std::string> names;
    // Numbers are written without leading zeros, so "a=01::03" gives a1, a2 and a3.
    for (long long n = first; n <= last; ++n) names.insert(prefix + std::to_string(n));
    return names;
}

std::string ConfigBaker::compress(const std::string& bytes, const std::string& where) {
    // On the way in, size is the room available, set to zlib's upper bound; compress2 replaces it
    // with the length written, and the string is cut to that.
    uLongf size = compressBound(static_cast<uLong>(bytes.size()));
    std::string packed(size, '\0');
    const int status =
        compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                  static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION);
    if (status != Z_OK) throw BakeError(where + ": cannot be compressed (zlib error " + std::to_string(status) + ")");
    packed.resize(size);
    std::string result;
    // Two marker bytes go in front of the zlib stream, so a reader has to skip them before
    // inflating.
    result += static_cast<char>(kCompressedMark);
    result += static_cast<char>(kZlibStream);
    return result + packed;
}

std::set<std::string> ConfigBaker::compressedNames(const fs::path& settingsPath) const {
    // The settings name is in the set from the start, so it is there even when no settings file
    // exists; a missing file is not an error.
    std::set<std::string> names = {kSettingsName};
    std::error_code ec;
    if (!fs::is_regular_file(settingsPath, ec)) return names;
    const std::string text = Source::read(settingsPath);
    pugi::xml_document document;
    Source::parseXml(settingsPath, text, document);
    const pugi::xml_node root = document.document_element();
    for (const pugi::xml_node file : root.children("file")) {
        const pugi::xml_attribute name = file.attribute("name");
        if (!name) throw BakeError(settingsPath.string() + ": a file element has no name attribute");
        for (const std::string& each : expandName(name.as_string(), settingsPath.string())) names.insert(each);
    }
    return names;
}

namespace {

// A level node draws its title with the digit pictures FloodStd_0..9 only: any other character would
// leave the node without its number, so a floor file that has one is refused here.
void checkLevelTitles(const std::string& bytes, const std::string& where) {
    pugi::xml_document floor;
    // A floor file that does not parse is not refused here and goes on unchecked.
    if (!floor.load_buffer(bytes.data(), bytes.size())) return;
    for (pugi::xml_node level : floor.child("floor").children("level")) {
        const std::string title = level.attribute("title").value();
        // The empty title needs its own test, since find_first_not_of finds nothing in it and
        // would let it pass.
        if (title.empty() || title.find_first_not_of("0123456789") != std::string::npos) {
            throw BakeError(where + ": level \"" + level.attribute("id").value() + "\" has the title \"" + title +
                            "\"; a node title is drawn with the digits 0-9 only");
        }
    }
}

}  // namespace

void ConfigBaker::bake() {
    const std::set<std::string> compressed = compressedNames(folder_ / kSettingsFile);
    for (const std::string& file : Source::listFiles(folder_)) {
        const fs::path source = folder_ / file;
        std::string bytes = Source::read(source);
        // The titles are checked before compression, because bytes is overwritten with packed data
        // below.
        if (file.rfind("floor/", 0) == 0 && Source::xmlName(file)) checkLevelTitles(bytes, source.string());
        // The game picks the compressed reading by base name, for XML files only.
        if (Source::xmlName(file) && compressed.count(baseName(file))) bytes = compress(bytes, source.string());
        output_.add("assets/config/" + file, std::move(bytes), source.string());
    }
}

}  // namespace quorvale::bake
