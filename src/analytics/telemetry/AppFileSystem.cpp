/*
 * Keeps telemetry events and ids on disk, one JSON file per value. Saving checks the name, wraps
 * the value with an alias for its kind and writes the file; loading reverses this and checks the
 * shape before trusting the content. At start loadStorage walks the folder, collects the events
 * and moves unreadable files aside. Without a folder, nothing is read or written. File trouble
 * goes to the diagnostics, and callers see at most an empty result.
 */
#include "analytics/telemetry/AppFileSystem.hpp"

#include <algorithm>
#include <system_error>

#include "analytics/telemetry/Diagnostics.hpp"
#include "platform/Files.hpp"

namespace quorvale::telemetry {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

const std::string kPrefix = "AppFileSystem => ";

// Names are ids and fixed words: nothing that could leave the folder.
bool isSafeName(const std::string& name) {
    // The unsigned char parameter matters, since isalnum on a negative char is undefined. Dots are
    // refused as well, so a name cannot bring its own extension.
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '-' || c == '_';
    });
}

}  // namespace

AppFileSystem::AppFileSystem(std::optional<fs::path> workingFolder) : folder_(std::move(workingFolder)) {}

void AppFileSystem::initialize(const fs::path& folder) {
    // A folder given to the constructor wins over this one.
    if (!folder_) folder_ = folder;
}

// The one step from a name to a path for saving, loading, clearing and setting aside: "id1"
// becomes "id1.txt" in the folder. Nullopt means no folder is set or the name is refused, and the
// callers then leave the disk alone.
std::optional<fs::path> AppFileSystem::fileOf(const std::string& name) const {
    if (!folder_ || !isSafeName(name)) return std::nullopt;
    return *folder_ / (name + EXTENSION);
}

std::string AppFileSystem::serialize(const StoredValue& value) {
    // The alias records which alternative of the variant was stored; deserialize needs it to
    // rebuild the same one.
    if (const auto* text = std::get_if<std::string>(&value)) return toJsonText({{"alias", "String"}, {"value", *text}});
    return toJsonText({{"alias", "EventMessage"}, {"value", std::get<EventMessage>(value).toJson()}});
}

std::optional<StoredValue> AppFileSystem::deserialize(const std::string& bytes) {
    // With the last argument false, broken JSON gives a discarded value instead of an exception.
    // That value is not an object, so a file cut short ends at the next test.
    json parsed = json::parse(bytes, nullptr, false);
    if (!parsed.is_object()) return std::nullopt;
    auto alias = parsed.find("alias");
    auto value = parsed.find("value");
    if (alias == parsed.end() || value == parsed.end() || !alias->is_string()) return std::nullopt;
    // Alias and value type must agree: a "String" whose value is the number 5 falls through to
    // nullopt.
    if (*alias == "String" && value->is_string()) return StoredValue{value->get<std::string>()};
    if (*alias == "EventMessage") {
        if (auto message = EventMessage::fromJson(*value)) return StoredValue{std::move(*message)};
    }
    return std::nullopt;
}

std::vector<EventMessage> AppFileSystem::loadStorage() {
    std::vector<EventMessage> out;
    if (!folder_) return out;
    std::error_code ec;
    // A folder that does not exist yet counts as an empty queue, not as an error.
    if (!fs::is_directory(*folder_, ec)) {
        Diagnostics::write(kPrefix + "loadStorage :: 0 messages loaded");
        return out;
    }
    int unreadable = 0;
    // The error_code forms keep the walk from throwing. An error ends the loop, and the events
    // read so far are still returned.
    for (fs::directory_iterator it(*folder_, ec), end; !ec && it != end; it.increment(ec)) {
        const fs::path& path = it->path();
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        // A temporary file is a write that never finished: its event was never queued.
        if (path.extension() == ".tmp") {
            fs::remove(path, fileError);
            continue;
        }
        // This also passes over files set aside earlier, including one renamed during this very
        // walk should the iterator meet it again.
        if (path.extension() != EXTENSION) continue;
        // The file name without its extension, so "id1.txt" gives "id1"; it is compared with the
        // event's own id below.
        std::string name = path.stem().string();
        auto bytes = platform::Files::read(path, kMaxFileBytes);
        // A failed read and bad content both end as nullopt and are treated alike.
        auto value = bytes ? deserialize(*bytes) : std::nullopt;
        if (!value) {
            ++unreadable;
            setAside(name);
            continue;
        }
        auto* message = std::get_if<EventMessage>(&*value);
        if (message == nullptr) continue;  // a stored id
        if (message->eventId != name) {
            // Its delivery would delete another file, or none: it would come back at every start.
            ++unreadable;
            setAside(name);
            continue;
        }
        out.push_back(std::move(*message));
    }
    if (ec) Diagnostics::write(kPrefix + "loadStorage :: " + ec.message());
    Diagnostics::write(kPrefix + "loadStorage :: " + std::to_string(out.size()) + " messages loaded" +
                       (unreadable > 0 ? ", " + std::to_string(unreadable) + " unreadable files set aside" : ""));
    return out;
}

void AppFileSystem::saveData(const std::string& name, const StoredValue& value) {
    auto path = fileOf(name);
    if (!path) {
        Diagnostics::write(kPrefix + "saveData :: not a storable name");
        return;
    }
    // The function returns nothing, so a failed write shows only in the diagnostics.
    if (!platform::Files::writeAtomic(*path, serialize(value)))
        Diagnostics::write(kPrefix + "saveData :: the file cannot be written");
}

// A missing file is an ordinary nullopt without a message; a file that exists but cannot be used
// is logged. Unlike loadStorage, this leaves such a file where it is.
std::optional<StoredValue> AppFileSystem::loadData(const std::string& name) {
    auto path = fileOf(name);
    std::error_code ec;
    if (!path || !fs::exists(*path, ec)) return std::nullopt;
    auto bytes = platform::Files::read(*path, kMaxFileBytes);
    auto value = bytes ? deserialize(*bytes) : std::nullopt;
    if (!value) Diagnostics::write(kPrefix + "loadData :: the file cannot be read");
    return value;
}

// Without a name the whole folder goes, including stored ids and files set aside. With a name only
// that file goes, and a file that is already missing is no error.
void AppFileSystem::clearData(const std::optional<std::string>& name) {
    std::error_code ec;
    if (!name) {
        if (folder_ && fs::is_directory(*folder_, ec)) fs::remove_all(*folder_, ec);
    } else if (auto path = fileOf(*name)) {
        fs::remove(*path, ec);
    }
    if (ec) Diagnostics::write(kPrefix + "clearData :: " + ec.message());
}

StoredValue AppFileSystem::loadOrSetDefaultData(const std::string& name, const StoredValue& defaultValue) {
    // The index test compares the kinds held by the two variants, so the caller gets the same kind
    // as the default. A stored value of the other kind is overwritten below.
    if (auto value = loadData(name); value && value->index() == defaultValue.index()) return *value;
    saveData(name, defaultValue);
    // Returned even when the save failed; the next call then finds no usable file and falls back
    // to its default again.
    return defaultValue;
}

void AppFileSystem::setAside(const std::string& name) {
    auto path = fileOf(name);
    if (!path) return;
    std::error_code ec;
    fs::path aside = *path;
    aside.replace_extension(ASIDE_EXTENSION);
    // The new name lies in the same folder: "id1.txt" becomes "id1.unreadable". An older file of
    // that name is replaced on POSIX systems.
    fs::rename(*path, aside, ec);
    if (ec) Diagnostics::write(kPrefix + "setAside :: " + ec.message());
}

}  // namespace quorvale::telemetry
