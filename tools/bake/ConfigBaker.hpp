#pragma once

#include <filesystem>
#include <set>
#include <string>

#include "Output.hpp"

namespace quorvale::bake {

// Bakes content/config/** into assets/config/** (same relative paths). settings.xml names the XML files
// the game reads in the compressed form; those, and settings.xml itself, are written compressed, every
// other file is copied unchanged.
class ConfigBaker {
public:
    // First byte of a compressed file (the reader ignores it) and the second, which says that a zlib
    // stream follows (1 would mean raw deflate).
    static constexpr unsigned char kCompressedMark = 0x51;
    static constexpr unsigned char kZlibStream = 0;
    // Base name of the settings file, always compressed.
    static constexpr const char* kSettingsName = "settings";

    ConfigBaker(std::filesystem::path configFolder, Output& output);
    void bake();

    // The name the game files a configuration file under: after the last "/", the run of letters,
    // digits, "_", "-" and white space up to the first other character ("floor/floor1.xml" gives
    // "floor1").
    static std::string baseName(const std::string& path);
    // The names one settings.xml `file` name stands for: a plain name stands for itself, and
    // "prefix=first::last" for prefix + N for every whole N from first to last. Throws BakeError
    // (naming where) for a malformed range.
    static std::set<std::string> expandName(const std::string& name, const std::string& where);
    // The compressed form of bytes: the two-byte header, then a zlib stream.
    static std::string compress(const std::string& bytes, const std::string& where);

private:
    std::set<std::string> compressedNames(const std::filesystem::path& settingsPath) const;

    std::filesystem::path folder_;
    Output& output_;
};

}  // namespace quorvale::bake
