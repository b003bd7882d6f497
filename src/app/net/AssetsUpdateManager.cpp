/*
 * Checks a server for newer game assets and installs them into a storage folder other code can
 * then be pointed at. A check runs through callbacks: the version file names an offer for this
 * game version, its archive is downloaded and verified, and the entries are written one after
 * another. state_ tells which step is under way and keeps a check from being started or finished
 * twice. The new version and folder are recorded only after the last write succeeds, so a failed
 * update leaves the earlier record in force.
 */
#include "app/net/AssetsUpdateManager.hpp"

#include <algorithm>
#include <cctype>
#include <pugixml.hpp>

#include "app/api/ILocalStorage.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Trace.hpp"
#include "app/net/KivNetConnection.hpp"
#include "app/storage/LocalStorageKey.hpp"
#include "app/utils/GameVersion.hpp"
#include "app/utils/Utils.hpp"
#include "platform/Digest.hpp"
#include "platform/Settings.hpp"
#include "platform/files/FileSystem.hpp"

namespace quorvale {

using platform::FileSystem;
using platform::HttpError;
using platform::HttpOptions;
using platform::HttpProgress;
using platform::HttpResponse;
using platform::Settings;

namespace {

// Keeps a missing key (nullopt) apart from a stored empty text, which comes back as "".
std::optional<std::string> storedText(ILocalStorage& storage, const std::string& key) {
    LocalValue value = storage.getValue(key);
    if (value.isNull()) return std::nullopt;
    return value.textForm();
}

// A digest as the version file may give it: 64 hexadecimal digits, either case; lower case out.
std::optional<std::string> sha256Text(std::string text) {
    if (text.size() != 64) return std::nullopt;
    for (char& c : text) {
        // The cast matters: a negative char passed to isxdigit or tolower is undefined behaviour.
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return text;
}

}  // namespace

// Reads decimal digits only, with the length checked before any arithmetic. "042" runs through 0,
// 4 and 42, so leading zeros do not change the number.
std::optional<std::uint64_t> AssetsUpdateManager::versionNumber(const std::string& text) {
    if (text.empty() || text.size() > kMaxVersionDigits) return std::nullopt;
    std::uint64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        number = number * 10 + static_cast<std::uint64_t>(c - '0');
    }
    return number;
}

std::string AssetsUpdateManager::UPDATES_VERSION_FILE_URL() {
    std::string server = Settings::get(SERVER_SETTING, "");
    if (server.empty()) return {};
    if (server.find("://") == std::string::npos) server = "https://" + server;
    while (!server.empty() && server.back() == '/') server.pop_back();
    std::string path = Settings::get(VERSION_PATH_SETTING, DEFAULT_VERSION_PATH);
    if (path.empty()) path = DEFAULT_VERSION_PATH;
    // front() needs a non-empty text, which is why the empty path is replaced first.
    if (path.front() != '/') path.insert(path.begin(), '/');
    return server + path;
}

AssetsUpdateManager::AssetsUpdateManager() : AssetsUpdateManager(Options{}) {}

AssetsUpdateManager::AssetsUpdateManager(Options options, platform::Runtime& runtime)
    : options_(std::move(options)),
      runtime_(runtime),
      client_(std::make_unique<platform::HttpClient>(runtime)),
      saver_(runtime) {}

AssetsUpdateManager::~AssetsUpdateManager() { destroy(); }

// Can be called more than once, as the destructor does after an explicit call: each step first
// checks what is still held. Without client_ a later initialize returns at once, so the object
// cannot be used for another check.
void AssetsUpdateManager::destroy() {
    if (listeningForConnection_) {
        KivNetConnection::instance().removeAllListeners(this);
        listeningForConnection_ = false;
    }
    stopTransfers();
    saver_.destroy();
    queue_.clear();
    if (client_) {
        // The client may be in the middle of one of its reports: release it after this loop turn.
        if (platform::Runtime::current() == &runtime_)
            runtime_.disposeLater(std::shared_ptr<platform::HttpClient>(std::move(client_)));
        // Frees the client at once when its runtime is not the current one; after a hand-over to
        // disposeLater the pointer is already null.
        client_.reset();
    }
    if (state_ != State::Created) state_ = State::Ended;
}

// Also reached from the handlers of these same requests, through complete, so a finished or failed
// request is dropped here too.
void AssetsUpdateManager::stopTransfers() {
    for (auto* request : {&loader_, &archive_}) {
        if (*request) {
            (*request)->cancel();
            request->reset();
        }
    }
}

// Clears the old values first, so nothing from an earlier check survives when storage is absent or
// a key is gone. The stored build version, if not empty, takes precedence over the built-in one
// when offers are matched.
void AssetsUpdateManager::readKeys() {
    currentVersion_.reset();
    updateBasePath_.reset();
    gameVersion_ = GameVersion::version(2);
    if (auto* storage = CommonManager::instance().localStorage()) {
        currentVersion_ = storedText(*storage, LocalStorageKey::ASSETS_UPDATE_VERSION);
        updateBasePath_ = storedText(*storage, LocalStorageKey::ASSETS_UPDATE_BASE_PATH);
        if (auto stored = storedText(*storage, LocalStorageKey::BUILD_VERSION); stored && !stored->empty())
            gameVersion_ = *stored;
    }
}

void AssetsUpdateManager::initialize() {
    if (state_ == State::Checking || state_ == State::Downloading || state_ == State::Writing) {
        Trace::line("AssetsUpdateManager :: an update check is under way");
        return;
    }
    if (!client_) return;  // destroyed
    readKeys();
    // Forgets the last ratio; otherwise report would drop everything up to the 1.0 of an earlier
    // check.
    progress_.reset();

    if (UPDATES_VERSION_FILE_URL().empty() || CommonManager::instance().localStorage() == nullptr) {
        Trace::line("AssetsUpdateManager :: no update server or local storage: nothing to check");
        state_ = State::Ended;
        // Here and when offline the event carries a ratio and no status, meaning that no check
        // took place; complete sends a status and no ratio.
        dispatchEventWith(AssetsUpdateManagerEvent::UPDATE_COMPLETE, false,
                          UpdateCompleteData{.status = std::nullopt, .ratio = 1.0});
        return;
    }

    auto& connection = KivNetConnection::instance();
    if (!connection.isConnected()) {
        Trace::line("AssetsUpdateManager :: Failed :: No internet conection");
        state_ = State::Offline;
        // Repeated calls while offline must not add a second listener, or one reconnection would
        // start two checks.
        if (!listeningForConnection_) {
            listeningForConnection_ = true;
            connection.addEventListener(KivNetConnectionEvent::CONNECTED, this, [this](platform::Event&) {
                KivNetConnection::instance().removeAllListeners(this);
                listeningForConnection_ = false;
                // Acts only if the manager is still waiting for a connection, so a check is not
                // restarted over another state.
                if (state_ != State::Offline) return;
                // The check serves the next start; its completion is heard by whoever still listens.
                readKeys();
                progress_.reset();
                startCheck();
            });
        }
        // Sent without waiting for the connection, so start-up can go on. A second UPDATE_COMPLETE
        // follows if the connection comes back and the check runs.
        dispatchEventWith(AssetsUpdateManagerEvent::UPDATE_COMPLETE, false,
                          UpdateCompleteData{.status = std::nullopt, .ratio = 1.0});
        return;
    }
    // The connection returned before its event was handled here: the listener goes, since the
    // check starts directly below.
    if (listeningForConnection_) {
        connection.removeAllListeners(this);
        listeningForConnection_ = false;
    }
    startCheck();
}

// Begins a check with empty lists and counters. Callers run readKeys first, because the reply is
// compared with the versions it loads, and client_ must exist.
void AssetsUpdateManager::startCheck() {
    state_ = State::Checking;
    updates_.clear();
    queue_.clear();
    written_ = 0;
    target_.clear();

    HttpOptions o;
    o.connectTimeoutMs = options_.versionConnectTimeoutMs;
    o.totalTimeoutMs = options_.versionTotalTimeoutMs;
    o.maxBodyBytes = options_.versionMaxBytes;
    o.caFile = options_.caFile;
    loader_ = client_->get(UPDATES_VERSION_FILE_URL(), o);
    // The version file fills the first tenth of the bar: half of it received reports 0.05.
    loader_->onProgress = [this](const HttpProgress& p) { report(0.1 * p.ratio()); };
    loader_->onError = [this](const HttpError& e) {
        Trace::warning(std::string("AssetsUpdateManager :: UPDATE VERSION FILE FAILED (") + platform::toString(e.kind) +
                       ": " + e.message + ")");
        complete(false);
    };
    loader_->onComplete = [this](const HttpResponse& r) { onVersionFile(r.body); };
}

void AssetsUpdateManager::onVersionFile(const std::string& text) {
    pugi::xml_document doc;
    pugi::xml_node offer;
    if (!doc.load_buffer(text.data(), text.size()) || !doc.document_element()) {
        Trace::warning("AssetsUpdateManager :: ERROR while parsing version.xml");
    } else {
        for (pugi::xml_node build : doc.document_element().children("build")) {
            // The id must equal the game version as text, and the first matching build wins. A
            // missing id reads as "".
            if (gameVersion_ == build.attribute("id").value()) {
                offer = build;
                break;
            }
        }
    }
    // A document that does not parse ends here as well, since offer is still empty.
    if (!offer) {
        Trace::line("AssetsUpdateManager :: NO UPDATES");
        complete(false);
        return;
    }
    // Versions are whole numbers, told apart as numbers ("07" is 7): anything else is no offer at all.
    const std::string update = offer.attribute("update").value();
    // A missing update attribute reads as "", which versionNumber refuses.
    const auto number = versionNumber(update);
    if (!number) {
        Trace::warning("AssetsUpdateManager :: refused the offer: the update version '" + update +
                       "' is not a whole number");
        complete(false);
        return;
    }
    // Only an equal number stops the update: with 7 stored, an offer of 5 is still fetched. A
    // stored text that is not a number counts as no version.
    const auto current = currentVersion_ ? versionNumber(*currentVersion_) : std::nullopt;
    if (current && *current == *number) {
        Trace::line("AssetsUpdateManager :: NO UPDATES");
        complete(false);
        return;
    }
    // Reset so that the digest of an earlier offer is not applied to this archive.
    expectedDigest_.reset();
    if (pugi::xml_attribute digest = offer.attribute("sha256")) {
        expectedDigest_ = sha256Text(digest.value());
        if (!expectedDigest_) {
            Trace::warning("AssetsUpdateManager :: refused the offer: its sha256 is not 64 hexadecimal digits");
            complete(false);
            return;
        }
    }
    // Stored in plain form, so an offer of "007" is recorded as "7".
    updateVersion_ = std::to_string(*number);
    state_ = State::Downloading;

    HttpOptions o;
    o.connectTimeoutMs = options_.archiveConnectTimeoutMs;
    o.totalTimeoutMs = options_.archiveTotalTimeoutMs;
    o.lowSpeedSeconds = options_.archiveLowSpeedSeconds;
    o.maxBodyBytes = options_.limits.archiveBytes;
    o.caFile = options_.caFile;
    archive_ = client_->get(offer.attribute("path").value(), o);
    // The archive takes the bar from 0.1 to 0.5: half of it received reports 0.3.
    archive_->onProgress = [this](const HttpProgress& p) { report(0.1 + 0.4 * p.ratio()); };
    archive_->onError = [this](const HttpError& e) {
        Trace::warning(std::string("AssetsUpdateManager :: UPDATE ZIP FAILED (") + platform::toString(e.kind) + ": " +
                       e.message + ")");
        complete(false);
    };
    archive_->onComplete = [this](const HttpResponse& r) { onArchive(r.body); };
}

// Rotates through the folder list so that an update goes to the folder after the recorded one.
// With folders A, B and C, a recorded B gives C and a recorded C wraps to A; no record, or one not
// in the list, gives A.
std::string AssetsUpdateManager::nextFolder() const {
    const auto& folders = UPDATES_BASE_PATHS;
    if (updateBasePath_) {
        auto it = std::find(folders.begin(), folders.end(), *updateBasePath_);
        if (it != folders.end()) {
            ++it;
            return it == folders.end() ? folders.front() : *it;
        }
    }
    return folders.front();
}

void AssetsUpdateManager::onArchive(const std::string& bytes) {
    // The digest is checked on the bytes as they came, before anything of them is unpacked.
    if (expectedDigest_ && platform::Digest::sha256Hex(bytes) != *expectedDigest_) {
        Trace::warning("AssetsUpdateManager :: update rejected: the archive does not match its sha256");
        complete(false);
        return;
    }
    platform::ZipReader reader(options_.limits);
    if (!reader.read(bytes)) {
        Trace::warning("AssetsUpdateManager :: UPDATE ZIP FAILED (" + reader.error() + ")");
        complete(false);
        return;
    }
    if (reader.hasUnsafeNames()) {
        // A name that could leave the target folder: the archive is not ours to trust at all.
        Trace::warning("AssetsUpdateManager :: update rejected: an entry name leaves its folder: " +
                       reader.unsafeNames().front());
        complete(false);
        return;
    }

    target_ = nextFolder();
    for (auto& entry : reader.takeEntries()) {
        // Skips names without a dot, such as a directory entry "img/".
        if (entry.name.find('.') == std::string::npos) continue;
        // The manager writes its own description under this name in the same folder, so an entry
        // must not take its place.
        if (entry.name == UPDATE_DESCRIPTION_FILE_NAME) {
            Trace::warning("AssetsUpdateManager :: skipped an entry named like the update description");
            continue;
        }
        // The digest has to be taken before the next statement moves the bytes out of the entry.
        updates_.push_back({Utils::getAssetNameFromUrl(entry.name).value_or(""), entry.name,
                            platform::Digest::sha256Hex(entry.bytes)});
        queue_.push_back({target_ + entry.name, std::move(entry.bytes)});
    }
    if (updates_.empty()) {
        Trace::warning("AssetsUpdateManager :: update failed ::some xmls are malformed ");
        complete(false);
        return;
    }

    pugi::xml_document description;
    pugi::xml_node root = description.append_child("updates");
    root.append_attribute("gameversion") = gameVersion_.c_str();
    for (const auto& file : updates_) {
        pugi::xml_node node = root.append_child("file");
        node.append_attribute("name") = file.name.c_str();
        // pugixml copies the value, so the joined temporary string may end with the statement.
        node.append_attribute("path") = (target_ + file.entry).c_str();
        node.append_attribute("entry") = file.entry.c_str();
        node.append_attribute("sha256") = file.sha256.c_str();
    }
    // Queued last, so the description is written only after every file it lists.
    queue_.push_back({target_ + UPDATE_DESCRIPTION_FILE_NAME, Saver::xmlText(description)});
    // Shares the second half of the bar among the queued files: three assets and the description
    // make 4, so 0.125 each. The description keeps the divisor above zero.
    ratioForSavingFile_ = 0.5 / static_cast<double>(queue_.size());

    state_ = State::Writing;
    std::string error;
    auto folder = FileSystem::inStorageFolder(target_);
    // Empties the target before the first write, so files left from an earlier update do not mix
    // with the new ones.
    if (!folder || !FileSystem::removeRecursive(*folder, &error)) {
        Trace::warning("ERROR " + error + " removeRecursive");
        complete(false);
        return;
    }
    writeNext();
}

// Writes one file per call and is called again from the saver's callback, so at most one write is
// pending. An empty queue means that every file was written.
void AssetsUpdateManager::writeNext() {
    if (queue_.empty()) {
        complete(true);
        return;
    }
    // Taken out of the queue before saving, because the callback may pop the next file or clear
    // the queue.
    QueuedFile file = std::move(queue_.front());
    queue_.pop_front();
    bool accepted = saver_.saveTo(file.path, file.content, [this](bool written) {
        if (!written) {
            Trace::warning("AssetsUpdateManager :: update failed: a file could not be written");
            complete(false);
            return;
        }
        ++written_;
        report(0.5 + ratioForSavingFile_ * static_cast<double>(written_));
        writeNext();
    });
    if (!accepted) {
        Trace::warning("AssetsUpdateManager :: cannot write " + file.path);
        complete(false);
    }
}

// Keeps the progress rising: a ratio not above the last one is dropped, while the first report
// passes even at 0. After 0.3, a second 0.3 sends no event.
void AssetsUpdateManager::report(double ratio) {
    ratio = std::clamp(ratio, 0.0, 1.0);
    if (progress_ && ratio <= *progress_) return;
    progress_ = ratio;
    dispatchEventWith(AssetsUpdateManagerEvent::UPDATE_PROGRESS, false, UpdateProgressData{ratio});
}

// The single end of a started check, for success and failure alike. The first outcome counts:
// later calls find the state Ended and return.
void AssetsUpdateManager::complete(bool status) {
    if (state_ == State::Ended || state_ == State::Created || state_ == State::Offline) return;
    stopTransfers();
    saver_.destroy();
    queue_.clear();
    // Fills the bar on failure too, but only if some progress was reported before.
    if (progress_ && *progress_ < 1.0) report(1.0);
    state_ = State::Ended;
    if (status) {
        // The members follow the stored values, so the next check in this run compares with the
        // new version and rotates from the new folder.
        currentVersion_ = updateVersion_;
        updateBasePath_ = target_;
        if (auto* storage = CommonManager::instance().localStorage()) {
            storage->saveValue(LocalStorageKey::ASSETS_UPDATE_VERSION, updateVersion_);
            storage->saveValue(LocalStorageKey::ASSETS_UPDATE_BASE_PATH, target_, true);
        }
    }
    Trace::line(std::string("AssetsUpdateManager :: complete updtae:: status ") + (status ? "true" : "false"));
    // The state is already Ended here, so a listener may call initialize again from within the
    // event.
    dispatchEventWith(AssetsUpdateManagerEvent::UPDATE_COMPLETE, false,
                      UpdateCompleteData{.status = status, .ratio = std::nullopt});
}

}  // namespace quorvale
