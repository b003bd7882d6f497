/*
 * Keeps ciphered text fields in a map and mirrors them to one JSON file, which is rewritten whole
 * after a save or a clear while the object is persistent. initialize comes first: it picks the
 * file, loads the fields found there and tests that the folder takes writes; saveData refuses
 * until then. Values are encrypted on saving and decrypted on loading, so map and file hold the
 * same cipher texts. An unreadable file is copied aside before anything may replace it, and if
 * that fails the object stops writing.
 */
#include "app/storage/SharedObjectManager.hpp"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "app/api/IEncryption.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/utils/Log.hpp"
#include "platform/Files.hpp"

namespace quorvale {

namespace fs = std::filesystem;

namespace {

// Letters, digits, ".", "_" and "-" in at most 200 bytes. With separators, "." and ".." refused, a
// name stays one component of the path and cannot climb to a parent folder.
bool isPlainName(const std::string& name) {
    if (name.empty() || name.size() > 200 || name == "." || name == "..") return false;
    for (char c : name) {
        bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '.' || c == '_' ||
                  c == '-';
        if (!ok) return false;
    }
    return true;
}

// The folder below the storage folder that a path names; nothing when it would leave it.
std::optional<fs::path> subFolder(const std::string& path) {
    fs::path folder;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        std::string part = path.substr(start, end - start);
        // Empty parts are skipped, so "/a//b/" gives "a/b", and "/" gives an empty path, which
        // means the storage folder itself.
        if (!part.empty()) {
            if (!isPlainName(part)) return std::nullopt;
            folder /= part;
        }
        start = end + 1;
    }
    return folder;
}

// The stamp has digits and letters only, so it can be part of a file name, and stamps sort by
// time.
std::string utcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm utc{};
    gmtime_r(&now, &utc);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%dT%H%M%SZ", &utc);
    return buffer;
}

}  // namespace

void SharedObjectManager::initialize(const std::string& name, const std::string& path) {
    fields_.clear();
    damagedCopy_.reset();
    file_.clear();
    // Set before the name checks, so that an object that falls to memory mode still accepts
    // saveData.
    opened_ = true;
    persistent_ = false;
    if (encryption_ == nullptr) encryption_ = CommonManager::instance().encryption();
    if (encryption_ == nullptr) throw std::logic_error("SharedObjectManager needs the registry's encryption");

    auto folder = subFolder(path);
    // file_ is still empty on this exit, which tells keepDamagedCopy that there is no file to
    // lose.
    if (!isPlainName(name) || !folder) {
        fallToMemory("the local object '" + name + "' has no valid file name");
        return;
    }
    folder = platform::Files::storageFolder() / *folder;
    file_ = *folder / name;

    std::error_code ec;
    if (fs::exists(file_, ec)) {
        auto bytes = platform::Files::read(file_, kMaxObjectBytes);
        // Parsing without exceptions gives a discarded value for bad JSON, and a failed read gives
        // null. Neither is an object, so both take the unreadable branch below.
        nlohmann::json object = bytes ? nlohmann::json::parse(*bytes, nullptr, false) : nlohmann::json();
        // Every field is a ciphered text: an object with anything else in it is not one of ours.
        const bool readable = object.is_object() && std::all_of(object.begin(), object.end(),
                                                                [](const auto& value) { return value.is_string(); });
        if (readable) {
            // The texts stay ciphered here; a field that does not decrypt is noticed only when
            // loadData asks for it.
            for (auto& [field, value] : object.items()) fields_[field] = value.template get<std::string>();
        } else if (!copyAside("it cannot be read")) {
            fallToMemory("the unreadable local object could not be copied aside, so it is left as it is");
            return;
        }
    }

    // The write test: a folder that cannot take a file keeps the object in memory.
    fs::path probe = *folder / (name + ".probe");
    if (!platform::Files::writeAtomic(probe, "probe")) {
        fallToMemory("the storage folder " + folder->string() + " cannot be written");
        return;
    }
    // The result in ec is not looked at: a probe that stays behind does not stop the object from
    // being persistent.
    fs::remove(probe, ec);
    // Set last, so each early return above leaves the object in memory mode.
    persistent_ = true;
}

// In memory mode true means the field is in the map; in persistent mode it means the file was
// replaced too. After a failed write the field stays in the map and persistent_ stays set, so the
// next save tries again with all fields.
bool SharedObjectManager::saveData(const std::string& name, const std::string& value) {
    if (!opened_) return false;
    fields_[name] = encryption_->encrypt(value);
    if (!persistent_) return true;
    if (writeObject()) {
        Trace::line("Saving data successful");
        return true;
    }
    Trace::warning("Error saving shared object data.");
    return false;
}

// A missing field and an empty stored text both give "". No value at all means the stored text did
// not decrypt, which a caller can answer with keepDamagedCopy.
std::optional<std::string> SharedObjectManager::loadData(const std::string& name) {
    auto it = fields_.find(name);
    if (it == fields_.end() || it->second.empty()) return std::string();
    try {
        return encryption_->decrypt(it->second);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<std::string> SharedObjectManager::loadOrSetDefaultData(const std::string& name,
                                                                     const std::string& /*defaultValue*/) {
    return loadData(name);
}

// The file is not removed but replaced by an empty JSON object.
void SharedObjectManager::clearData() {
    fields_.clear();
    if (persistent_ && !writeObject()) Trace::warning("Error saving shared object data.");
}

// True means nothing would be lost by writing on: a copy exists already, there is no file, or the
// copy was made now. After a failed copy the object is in memory mode, so the file stays
// untouched.
bool SharedObjectManager::keepDamagedCopy() {
    if (!opened_) return false;
    if (damagedCopy_) return true;
    std::error_code ec;
    if (file_.empty() || !fs::exists(file_, ec)) return true;
    if (copyAside("a field of it cannot be read")) return true;
    fallToMemory("the unreadable local object could not be copied aside, so it is left as it is");
    return false;
}

// Leaves the file on disk as it is. saveData fails from here until the next initialize.
void SharedObjectManager::destroy() {
    fields_.clear();
    opened_ = false;
    persistent_ = false;
}

bool SharedObjectManager::writeObject() {
    nlohmann::json object = nlohmann::json::object();
    for (const auto& [field, value] : fields_) object[field] = value;
    return platform::Files::writeAtomic(file_, object.dump());
}

bool SharedObjectManager::copyAside(const std::string& reason) {
    std::error_code ec;
    std::string base = file_.filename().string() + ".unreadable-" + utcStamp();
    fs::path copy = file_.parent_path() / base;
    // The stamp counts whole seconds, so a second copy within the same second gets "-1" and the
    // next one "-2".
    for (int n = 1; fs::exists(copy, ec) && n < 1000; ++n)
        copy = file_.parent_path() / (base + "-" + std::to_string(n));
    fs::path temp = copy;
    temp += ".tmp";
    // Copied under a temporary name and then renamed, so the final name appears only once all
    // bytes are there. Overwriting lets a temporary file left by an interrupted attempt be
    // replaced.
    bool ok = fs::copy_file(file_, temp, fs::copy_options::overwrite_existing, ec) && !ec;
    if (ok) {
        fs::rename(temp, copy, ec);
        ok = !ec;
    }
    if (!ok) {
        fs::remove(temp, ec);
        Trace::warning("local store " + file_.string() + ": " + reason + ", and no copy of it could be made");
        return false;
    }
    damagedCopy_ = copy;
    Trace::warning("local store " + file_.string() + ": " + reason + "; kept a copy as " + copy.string() +
                   " and started with an empty store");
    Log::add("Local store unreadable; kept a copy as " + copy.filename().string() + ", started empty");
    return true;
}

// The fields in the map are kept and can still be read; only the writing stops, until initialize
// runs again.
void SharedObjectManager::fallToMemory(const std::string& reason) {
    persistent_ = false;
    Trace::warning("local store: " + reason + "; progress of this run is kept in memory only");
    Log::add("Local store in memory only: " + reason);
}

}  // namespace quorvale
