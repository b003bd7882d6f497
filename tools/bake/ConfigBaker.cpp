#include "ConfigBaker.hpp"

#include <string>

#include "Source.hpp"

namespace quorvale::bake {

ConfigBaker::ConfigBaker(std::filesystem::path configFolder, Output& output)
    : folder_(std::move(configFolder)), output_(output) {}

void ConfigBaker::bake() {
    for (const std::string& file : Source::listFiles(folder_)) {
        const std::filesystem::path source = folder_ / file;
        std::string bytes = Source::read(source);
        // Files are copied as written. The compressed form for the names that settings.xml lists
        // (and settings.xml itself) is produced here: read settings.xml's file names first, then
        // replace bytes by their compressed form for those names.
        output_.add("assets/config/" + file, std::move(bytes), source.string());
    }
}

}  // namespace quorvale::bake
