#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/net/AssetsUpdateManagerEvent.hpp"
#include "app/net/Saver.hpp"
#include "platform/EventDispatcher.hpp"
#include "platform/Runtime.hpp"
#include "platform/files/ZipReader.hpp"
#include "platform/net/HttpClient.hpp"

namespace quorvale {

// The start-up data update. It asks the update server which data update belongs to this build,
// downloads that update as a zip archive, unpacks it into the storage folder not in use
// ("update1/" and "update2/" in turn), writes "updateDescription.xml" beside the files and, only
// when everything is written, records the update under "assetsUpdateVersion" and
// "assetsUpdateBasePath". Every run ends with exactly one "assetsupdatemanagerevent.update_complete".
//
// Settings: "update_server" (the server's address, "https://host[:port]" or "http://..."; a bare
// host means https; default empty: no server, nothing is checked) and "update_version_path"
// (default "/vevad/updates/version.xml").
//
// The version file offers, per build, an update version (a whole number; offers of anything else are
// refused) and the archive's address, and may give the archive's sha256 (64 hexadecimal digits): an
// archive that does not match it is refused before anything is unpacked.
//   <versions><build id="2.0" update="7" path="https://host/u7.zip" sha256="..."/></versions>
//
// The update description:
//   <updates gameversion="2.0">
//     <file name="common" path="update2/assets/2x/common/common.png" entry="assets/2x/common/common.png"
//           sha256="..."/>
//   </updates>
// name is the base name, path the file relative to the storage folder, entry its path inside the
// archive, sha256 the digest of its bytes, checked again before the file is used. Every file of the
// archive has its own element, also when base names repeat.
//
// Every refusal of an offer or an archive is written as a warning.
//
// Do not destroy the manager from inside one of its own events; hand it to Runtime::disposeLater.
class AssetsUpdateManager : public platform::EventDispatcher {
public:
    static inline const std::string UPDATE_DESCRIPTION_FILE_NAME = "updateDescription.xml";
    static inline const std::vector<std::string> UPDATES_BASE_PATHS = {"update1/", "update2/"};

    static inline const std::string SERVER_SETTING = "update_server";
    static inline const std::string VERSION_PATH_SETTING = "update_version_path";
    static inline const std::string DEFAULT_VERSION_PATH = "/vevad/updates/version.xml";

    // The version file's address from the settings; empty when no update server is configured.
    static std::string UPDATES_VERSION_FILE_URL();

    // An update version as a number: decimal digits only, at most kMaxVersionDigits of them.
    static constexpr std::size_t kMaxVersionDigits = 18;
    static std::optional<std::uint64_t> versionNumber(const std::string& text);

    // Bounds of the transfers and of the archive.
    struct Options {
        std::uint32_t versionConnectTimeoutMs = 5'000;
        std::uint32_t versionTotalTimeoutMs = 15'000;
        std::uint64_t versionMaxBytes = 1024 * 1024;
        std::uint32_t archiveConnectTimeoutMs = 10'000;
        std::uint32_t archiveTotalTimeoutMs = 180'000;
        std::uint32_t archiveLowSpeedSeconds = 30;  // fewer than 1 byte/s for this long aborts
        platform::ZipLimits limits{.archiveBytes = 64ull * 1024 * 1024,
                                   .entryBytes = 32ull * 1024 * 1024,
                                   .totalBytes = 128ull * 1024 * 1024,
                                   .entries = 10'000};
        std::string caFile;  // certificates to trust instead of the system's (a private server)
    };

    enum class State { Created, Offline, Checking, Downloading, Writing, Ended };

    AssetsUpdateManager();
    explicit AssetsUpdateManager(Options options, platform::Runtime& runtime = platform::Runtime::get());
    ~AssetsUpdateManager() override;

    // Runs the update. Without an update server, local storage or a connection it completes at once,
    // before returning, with {ratio: 1}; offline it then waits for "kivnetconnectionevent.connected"
    // on the connectivity monitor and runs the check once in the background. Otherwise it reports
    // progress and completes later with {status}. A call while a check is under way does nothing.
    void initialize();

    // Stops every transfer and write and all listening; no event follows.
    void destroy();

    State state() const { return state_; }
    // The folder the last check unpacked into (or would have); empty before.
    const std::string& targetFolder() const { return target_; }

private:
    struct QueuedFile {
        std::string path;  // relative to the storage folder
        std::string content;
    };
    struct UpdateFile {
        std::string name;    // base name
        std::string entry;   // path inside the archive
        std::string sha256;  // of the entry's bytes
    };

    void readKeys();
    void startCheck();
    void onVersionFile(const std::string& text);
    void onArchive(const std::string& bytes);
    void writeNext();
    void report(double ratio);
    void complete(bool status);
    void stopTransfers();
    std::string nextFolder() const;

    Options options_;
    platform::Runtime& runtime_;
    std::unique_ptr<platform::HttpClient> client_;
    State state_ = State::Created;
    bool listeningForConnection_ = false;

    std::optional<std::string> currentVersion_;
    std::optional<std::string> updateBasePath_;
    std::string updateVersion_;
    std::optional<std::string> expectedDigest_;  // the offer's sha256 of the archive, lower case
    std::string gameVersion_;
    std::string target_;
    std::shared_ptr<platform::HttpRequest> loader_;
    std::shared_ptr<platform::HttpRequest> archive_;
    std::vector<UpdateFile> updates_;
    std::deque<QueuedFile> queue_;
    std::size_t written_ = 0;
    Saver saver_;
    std::optional<double> progress_;
    double ratioForSavingFile_ = 0.0;
};

}  // namespace quorvale
