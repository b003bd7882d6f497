// The update description's and the settings file's lists, apart from the rest of the loader so that
// the fuzz programs can build them without the whole game.
#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <pugixml.hpp>

#include "app/core/Trace.hpp"
#include "platform/Digest.hpp"
#include "platform/Files.hpp"
#include "platform/files/FileSystem.hpp"
#include "play/StartUpLoader.hpp"

namespace quorvale {

std::vector<UpdatedFile> StartUpLoader::updatedFiles(const pugi::xml_node& root) {
    std::vector<UpdatedFile> files;
    for (auto file : root.children("file")) {
        std::string name = file.attribute("name").value();
        std::string path = file.attribute("path").value();
        // The downloaded files stay inside the storage folder; the asset manager checks again.
        auto inside = platform::FileSystem::inStorageFolder(path);
        if (!inside) {
            Trace::warning("StartUpLoader: the update entry '" + name +
                           "' lies outside the storage folder; it is not used");
            continue;
        }
        // A digest, where the description gives one, must match the downloaded file.
        if (auto digest = file.attribute("sha256")) {
            auto bytes = platform::Files::read(*inside);
            std::string expected = digest.value();
            std::transform(expected.begin(), expected.end(), expected.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            if (!bytes || platform::Digest::sha256Hex(*bytes) != expected) {
                Trace::warning("StartUpLoader: the update entry '" + name +
                               "' does not match its digest; the shipped file is kept");
                continue;
            }
        }
        std::string entry = file.attribute("entry").value();
        if (entry.empty()) {
            // Older descriptions hold only the storage path: the update folder, then the entry.
            auto slash = path.find('/');
            entry = slash == std::string::npos ? path : path.substr(slash + 1);
        }
        files.push_back(UpdatedFile{name, entry, path});
    }
    return files;
}

std::set<std::string> StartUpLoader::settingsNames(const pugi::xml_node& root) {
    std::set<std::string> names;
    for (auto file : root.children("file")) {
        std::string name = file.attribute("name").value();
        auto range = name.find("::");
        auto equals = name.find('=');
        if (range != std::string::npos && equals != std::string::npos && equals < range) {
            std::string prefix = name.substr(0, equals);
            char* end = nullptr;
            std::string firstText = name.substr(equals + 1, range - equals - 1);
            std::string lastText = name.substr(range + 2);
            long first = std::strtol(firstText.c_str(), &end, 10);
            bool firstOk = !firstText.empty() && *end == '\0';
            long last = std::strtol(lastText.c_str(), &end, 10);
            bool lastOk = !lastText.empty() && *end == '\0';
            if (!firstOk || !lastOk || last < first || last - first > 10000) {
                Trace::warning("Some problem with settings: bad range '" + name + "'");
                continue;
            }
            for (long n = first; n <= last; ++n) names.insert(prefix + std::to_string(n));
        } else if (!name.empty()) {
            names.insert(name);
        }
    }
    return names;
}

}  // namespace quorvale
