/*
 * Runs the assets updater end to end against a local server and a storage folder on disk. A check
 * reads the version file, fetches the archive named there, unpacks it into update1/ or update2/
 * and then moves two stored keys, the version and the base path, to the new folder. Those keys say
 * which update is in force, so the failure tests check above all that they stay put. A typical
 * test offers an update, connects the network singleton, runs the updater and compares
 * completions, keys and files.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <pugixml.hpp>
#include <set>
#include <tuple>

#include "app/net/UpdateFixture.hpp"
#include "platform/Digest.hpp"
#include "platform/net/LoopbackServer.hpp"

namespace quorvale::test {
namespace {

using Update = UpdateFixture;

// An archive laid out like our content: scale folders, a picture beside its atlas, the same
// picture at 1x and 2x, folder entries and a file without extension.
std::string contentArchive(const std::string& tag) {
    // The tag goes into the config and both pictures, so archives made with different tags can be
    // told apart by content: "a" gives "png-2x-a", "b" gives "png-2x-b". LICENSE is expected to be
    // left out, and not for lying at the top level, since another test installs a top-level a.xml.
    return makeZip({{"assets/", ""},
                    {"assets/config/", ""},
                    {"assets/config/gameConfig.xml", "<gameConfig tag=\"" + tag + "\"/>"},
                    {"assets/1x/common/common.png", "png-1x-" + tag},
                    {"assets/2x/common/common.png", "png-2x-" + tag},
                    {"assets/2x/common/common.xml", "<TextureAtlas imagePath=\"common.png\"/>"},
                    {"LICENSE", "not a file of the update"}});
}

// The description's files as (name, path, entry), in document order.
std::vector<std::tuple<std::string, std::string, std::string>> describedFiles(const std::string& text,
                                                                              std::string* gameVersion = nullptr) {
    pugi::xml_document doc;
    EXPECT_TRUE(doc.load_string(text.c_str())) << text;
    EXPECT_STREQ(doc.document_element().name(), "updates");
    if (gameVersion != nullptr) *gameVersion = doc.document_element().attribute("gameversion").value();
    std::vector<std::tuple<std::string, std::string, std::string>> files;
    // pugixml reads a missing attribute as an empty string, so a gap in the description shows up
    // as an empty field of the tuple and fails the caller's comparison.
    for (auto file : doc.document_element().children("file"))
        files.emplace_back(file.attribute("name").value(), file.attribute("path").value(),
                           file.attribute("entry").value());
    return files;
}

// Three ways to start without a usable update server have to end alike: one completion from within
// initialize, nothing stored and no request for the version file. The status is left unset, which
// differs from false: false means that a check ran and installed nothing.
TEST_F(Update, OfflineStartsCompleteBeforeInitializeReturnsWithNoProgress) {
    offer("1", contentArchive("a"));
    // Stands before the cases because the second one captures it by reference and asks for its
    // address when it runs.
    ClosedPort closed;
    struct Case {
        const char* what;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"no update server configured",
         [&] {
             // The connection is made here, so what this case lacks is just the server setting.
             connect();
             setServerSetting("");
         }},
        {"probe answered unreachable",
         [&] {
             // Waiting for the answer keeps this case apart from a probe that is still under way.
             // ASSERT_TRUE leaves the lambda when it fails, not the test, so the run below would
             // still take place.
             auto& net = KivNetConnection::instance();
             net.initialize({.address = closed.url("/"), .timeoutMs = 2000, .intervalMs = 0}, runtime);
             ASSERT_TRUE(spinUntil(runtime,
                                   [&] { return net.monitor()->lastAnswer() == platform::Reachability::Unavailable; }));
         }},
        {"monitor never started", [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        UpdateRun r = run();
        EXPECT_TRUE(r.completedInsideInitialize);
        ASSERT_EQ(r.completions.size(), 1u);
        EXPECT_EQ(r.completions[0].ratio, std::optional<double>(1.0));
        EXPECT_FALSE(r.completions[0].status.has_value());
        EXPECT_TRUE(r.progress.empty());
        EXPECT_TRUE(storedNull(LocalStorageKey::ASSETS_UPDATE_VERSION));
        EXPECT_TRUE(storedNull(LocalStorageKey::ASSETS_UPDATE_BASE_PATH));
        EXPECT_FALSE(fs::exists(folder / "update1"));
        EXPECT_EQ(server.hits(AssetsUpdateManager::DEFAULT_VERSION_PATH), 0);
        // Ends the connection and restores the setting before the next row. A connection left over
        // from here would defeat the row that expects the monitor never to have started.
        KivNetConnection::instance().destroy();
        setServerSetting(server.base());
    }
}

TEST_F(Update, AnOfflineStartInstallsInTheBackgroundOnceConnected) {
    offer("1", contentArchive("a"));
    // Probing starts, but its first answer is not in when the update asks.
    KivNetConnection::instance().initialize({.address = server.url("/probe"), .timeoutMs = 2000, .intervalMs = 0},
                                            runtime);
    // Collects the completions of one manager over its whole life. Two are expected: one at once,
    // so that the start is not held up by the network, and one when the update has been installed
    // after the connection was announced.
    std::vector<UpdateCompleteData> completions;
    AssetsUpdateManager manager(fastOptions(), runtime);
    manager.addEventListener(AssetsUpdateManagerEvent::UPDATE_COMPLETE, this,
                             [&](platform::Event& e) { completions.push_back(*e.dataAs<UpdateCompleteData>()); });
    manager.initialize();
    ASSERT_EQ(completions.size(), 1u);
    EXPECT_EQ(completions[0].ratio, std::optional<double>(1.0));
    EXPECT_EQ(manager.state(), AssetsUpdateManager::State::Offline);

    ASSERT_TRUE(spinUntil(runtime, [&] { return completions.size() == 2; }));
    // Steps the loop a little longer, so that a surplus completion would have time to arrive
    // before the count is checked again.
    spinFor(runtime);
    ASSERT_EQ(completions.size(), 2u);
    EXPECT_EQ(completions[1].status, std::optional<bool>(true));
    EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_VERSION), "1");
    EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_BASE_PATH), "update1/");
    EXPECT_EQ(fileText("update1/assets/config/gameConfig.xml"), "<gameConfig tag=\"a\"/>");

    // Another "connected" later in the run (anyone may send one) starts nothing more.
    KivNetConnection::instance().dispatchEventWith(KivNetConnectionEvent::CONNECTED);
    spinFor(runtime);
    EXPECT_EQ(completions.size(), 2u);
    // The count covers the whole test, so one request means that neither the early start nor the
    // second announcement led to a check of its own.
    EXPECT_EQ(server.hits(AssetsUpdateManager::DEFAULT_VERSION_PATH), 1);
}

// The offered version equals the installed one, so the check ends after the version file. Status
// false here means that there was nothing to install, not that something failed; kept.xml, which
// no archive contains, shows that the folder was not filled again.
TEST_F(Update, TheSameUpdateInstalledCompletesWithoutWriting) {
    installFirstUpdateByHand();
    offer("1", contentArchive("a"));
    connect();
    UpdateRun r = run();
    ASSERT_EQ(r.completions.size(), 1u);
    EXPECT_EQ(r.completions[0].status, std::optional<bool>(false));
    EXPECT_EQ(server.hits("/update1.zip"), 0);
    EXPECT_FALSE(fs::exists(folder / "update2"));
    EXPECT_EQ(fileText("update1/kept.xml"), "<kept/>");
    EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_VERSION), "1");
    // After a restart the version comes back as text and still matches.
    reopenStorage();
    r = run();
    ASSERT_EQ(r.completions.size(), 1u);
    EXPECT_EQ(r.completions[0].status, std::optional<bool>(false));
    EXPECT_EQ(server.hits("/update1.zip"), 0);
}

// Three updates in a row go to update1/, update2/ and update1/ again. While one folder fills, the
// other stays in force, and the keys move when the new folder is complete.
TEST_F(Update, InstallsIntoTheFoldersInTurnSwitchingOnlyAtTheEnd) {
    connect();
    offer("1", contentArchive("a"));
    UpdateRun first = run();
    ASSERT_EQ(first.completions.size(), 1u);
    EXPECT_EQ(first.completions[0].status, std::optional<bool>(true));
    expectMonotonicEndingAtOne(first.progress);
    EXPECT_EQ(fileText("update1/assets/2x/common/common.png"), "png-2x-a");
    EXPECT_EQ(fileText("update1/assets/1x/common/common.png"), "png-1x-a");
    EXPECT_FALSE(fs::exists(folder / "update1/LICENSE"));

    std::string gameVersion;
    auto files = describedFiles(fileText("update1/updateDescription.xml"), &gameVersion);
    EXPECT_EQ(gameVersion, "2.0");
    // One element per file: the 1x and 2x pictures and the atlas beside its picture all stay apart.
    using F = std::tuple<std::string, std::string, std::string>;
    // The name is the file name without folder and extension, so three rows share "common" and
    // path and entry have to tell them apart. The path starts at the storage folder, the entry at
    // the root of the archive. Comparing whole vectors also checks the order and that folder
    // entries and LICENSE are absent.
    EXPECT_EQ(files, (std::vector<F>{
                         {"gameConfig", "update1/assets/config/gameConfig.xml", "assets/config/gameConfig.xml"},
                         {"common", "update1/assets/1x/common/common.png", "assets/1x/common/common.png"},
                         {"common", "update1/assets/2x/common/common.png", "assets/2x/common/common.png"},
                         {"common", "update1/assets/2x/common/common.xml", "assets/2x/common/common.xml"},
                     }));
    // Each path is a file of the storage folder holding the entry's bytes.
    for (const auto& [name, path, entry] : files) EXPECT_TRUE(fs::is_regular_file(folder / path)) << path;

    // A restart: the keys come back from the stored document.
    reopenStorage();
    EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_VERSION), "1");
    EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_BASE_PATH), "update1/");

    // Leftovers of an earlier attempt in update2/ go; update1/ stays as it is while update2/ fills.
    ASSERT_TRUE(platform::Files::writeAtomic(folder / "update2/stale.xml", "<stale/>"));
    offer("2", contentArchive("b"));
    // Counts the calls of the progress callback, because the checks inside it would also pass if
    // it never ran.
    int checked = 0;
    // The callback looks at the keys and the old picture in the middle of the install. Checks made
    // after the run could not tell a switch at the end from one made too early.
    UpdateRun second = run(fastOptions(), [&](double) {
        ++checked;
        EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_VERSION), "1");
        EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_BASE_PATH), "update1/");
        EXPECT_EQ(fileText("update1/assets/2x/common/common.png"), "png-2x-a");
    });
    EXPECT_GT(checked, 0);
    ASSERT_EQ(second.completions.size(), 1u);
    EXPECT_EQ(second.completions[0].status, std::optional<bool>(true));
    expectMonotonicEndingAtOne(second.progress);
    EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_VERSION), "2");
    EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_BASE_PATH), "update2/");
    EXPECT_FALSE(fs::exists(folder / "update2/stale.xml"));
    EXPECT_EQ(fileText("update2/assets/2x/common/common.png"), "png-2x-b");
    EXPECT_EQ(fileText("update1/assets/2x/common/common.png"), "png-2x-a");
    // The base folder is part of each described path, so the second description has to name
    // update2/ although the entries are the same as in the first.
    EXPECT_EQ(std::get<1>(describedFiles(fileText("update2/updateDescription.xml")).front()),
              "update2/assets/config/gameConfig.xml");

    // Written with a forced save: a restart sees the new keys. The next update wraps round to update1/.
    reopenStorage();
    EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_BASE_PATH), "update2/");
    // This archive holds a single file, so anything of the first update that survived in update1/
    // would show up below.
    offer("3", makeZip({{"assets/config/floors.xml", "<floors/>"}}));
    UpdateRun third = run();
    ASSERT_EQ(third.completions.size(), 1u);
    EXPECT_EQ(third.completions[0].status, std::optional<bool>(true));
    EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_BASE_PATH), "update1/");
    EXPECT_EQ(fileText("update1/assets/config/floors.xml"), "<floors/>");
    EXPECT_FALSE(fs::exists(folder / "update1/assets/2x/common/common.png"));  // updates are complete in themselves
    EXPECT_EQ(fileText("update2/assets/2x/common/common.png"), "png-2x-b");
}

TEST_F(Update, WorksOverHttpsWithATrustedCertificate) {
    ReplyServer secure(true);
    secure.set("/probe", {.body = "up"});
    secure.set(AssetsUpdateManager::DEFAULT_VERSION_PATH,
               {.body = "<v><build id=\"2.0\" update=\"5\" path=\"" + secure.url("/u.zip") + "\"/></v>"});
    secure.set("/u.zip", {.body = makeZip({{"assets/config/store.xml", "<store/>"}})});
    // A bare host means https.
    setServerSetting("127.0.0.1:" + secure.base().substr(secure.base().rfind(':') + 1));
    // The setting had no scheme, yet the address has to equal the one the secure server gives for
    // itself.
    EXPECT_EQ(AssetsUpdateManager::UPDATES_VERSION_FILE_URL(), secure.url("/vevad/updates/version.xml"));
    connect();

    // Without trusting the certificate the update fails; with it, it installs.
    UpdateRun untrusted = run();
    ASSERT_EQ(untrusted.completions.size(), 1u);
    EXPECT_EQ(untrusted.completions[0].status, std::optional<bool>(false));
    // The CA file is the one option that differs between the two runs, so the failure of the first
    // can be put down to the certificate.
    auto options = fastOptions();
    options.caFile = secure.caFile();
    UpdateRun trusted = run(options);
    ASSERT_EQ(trusted.completions.size(), 1u);
    EXPECT_EQ(trusted.completions[0].status, std::optional<bool>(true));
    EXPECT_EQ(fileText("update1/assets/config/store.xml"), "<store/>");
}

TEST_F(Update, TheVersionPathIsASetting) {
    // The variable is changed while the program runs, so the settings have to be reloaded before
    // the updater can see it. The value has no leading slash; the address built from it has one
    // between server and path.
    setenv("QUORVALE_UPDATE_VERSION_PATH", "other/version.xml", 1);
    platform::Settings::reload();
    EXPECT_EQ(AssetsUpdateManager::UPDATES_VERSION_FILE_URL(), server.url("/other/version.xml"));
    server.set("/other/version.xml",
               {.body = "<v><build id=\"2.0\" update=\"4\" path=\"" + server.url("/u.zip") + "\"/></v>"});
    server.set("/u.zip", {.body = makeZip({{"a.xml", "<a/>"}})});
    connect();
    UpdateRun r = run();
    ASSERT_EQ(r.completions.size(), 1u);
    EXPECT_EQ(r.completions[0].status, std::optional<bool>(true));
    EXPECT_EQ(fileText("update1/a.xml"), "<a/>");
}

// Every failure: one completion with status false, the update in force (keys and folder) unchanged,
// and progress, when reported, never going down and ending at 1.
TEST_F(Update, AFailureAtAnyStepLeavesTheUpdateInForce) {
    // Puts version 1 into update1/ as the update in force, so that every row below has something
    // to lose: the two keys and kept.xml.
    installFirstUpdateByHand();
    connect();
    const std::string version = AssetsUpdateManager::DEFAULT_VERSION_PATH;
    const std::string good = contentArchive("n");
    // Damages a good archive twice: some bits of its middle byte are flipped, and 30 bytes are cut
    // off the end. A zip file closes with an end record of at least 22 bytes, so the cut takes
    // that away too.
    std::string corrupt = good;
    corrupt[corrupt.size() / 2] ^= 0x5a;
    corrupt.resize(corrupt.size() - 30);
    struct Case {
        const char* what;
        std::function<void()> arrange;
        // The default changes nothing, so a row may leave it out. Members are filled in order,
        // though, so a row that sets warned has to write out an empty tune first.
        std::function<void(AssetsUpdateManager::Options&)> tune = [](AssetsUpdateManager::Options&) {};
        bool warned = true;  // a refusal is written as a warning; "no update for us" is not one
    };
    // The rows roughly follow the course of an update: version file, offer, download, unpacking.
    // Each arranges the server over what the row before left there, so a row has to set up all
    // that it depends on.
    const std::vector<Case> cases = {
        {"version file 404", [&] { server.set(version, {.status = 404, .body = "no"}); }},
        {"version file of garbage", [&] { server.set(version, {.body = "\x01\x02 not xml at all"}); }},
        {"version file malformed", [&] { server.set(version, {.body = "<versions><build id=\"2.0\""}); }},
        {"no build for this game version",
         [&] { server.set(version, {.body = "<v><build id=\"1.0\" update=\"9\" path=\"x\"/></v>"}); },
         [](AssetsUpdateManager::Options&) {}, false},
        {"offer without an update version",
         [&] {
             // The archive behind this offer is good, which leaves the absent update attribute as
             // the reason for the refusal.
             server.set(version, {.body = "<v><build id=\"2.0\" path=\"" + server.url("/u.zip") + "\"/></v>"});
             server.set("/u.zip", {.body = good});
         }},
        {"version file never answers", [&] { server.set(version, {.hang = true}); },
         [](AssetsUpdateManager::Options& o) { o.versionTotalTimeoutMs = kWaitedTimeoutMs; }},
        {"version file too large", [&] { server.set(version, {.body = "<v>" + std::string(4096, ' ') + "</v>"}); },
         [](AssetsUpdateManager::Options& o) { o.versionMaxBytes = 1024; }},
        {"archive 404",
         [&] {
             offer("2", good);
             // Set after offer, because it takes the place of the archive just published at the
             // same path.
             server.set("/update2.zip", {.status = 404, .body = "no"});
         }},
        {"archive at an address that is not http",
         [&] { server.set(version, {.body = "<v><build id=\"2.0\" update=\"2\" path=\"file:///etc/passwd\"/></v>"}); }},
        {"archive never answers",
         [&] {
             offer("2", good);
             server.set("/update2.zip", {.hang = true});
         },
         [](AssetsUpdateManager::Options& o) { o.archiveTotalTimeoutMs = kWaitedTimeoutMs; }},
        {"corrupt archive", [&] { offer("2", corrupt); }},
        {"archive over the size bound", [&] { offer("2", good); },
         [&](AssetsUpdateManager::Options& o) { o.limits.archiveBytes = good.size() - 1; }},
        {"entry over the size bound",
         [&] {
             // One entry of 5000 bytes against a limit of 4096: this single entry is 904 bytes
             // over.
             offer("2", makeZip({{"big.xml", std::string(5000, 'x')}}));
         },
         [](AssetsUpdateManager::Options& o) { o.limits.entryBytes = 4096; }},
        {"zip bomb: a few kilobytes unpacking to more than the archive may hold",
         [&] {
             // 3 << 20 is 3 MiB and the limit of 4 << 20 is 4 MiB. Neither entry passes the total
             // alone, but both together come to 6 MiB, so the sizes have to be added up across
             // entries.
             offer("2", makeZip({{"a.xml", std::string(3 << 20, '0')}, {"b.xml", std::string(3 << 20, '0')}}));
         },
         [](AssetsUpdateManager::Options& o) { o.limits.totalBytes = 4 << 20; }},
        {"archive without files",
         [&] {
             // A folder entry and a name without extension both yield no file, so nothing would be
             // left to install. That counts as a failure, not as an empty update.
             offer("2", makeZip({{"assets/", ""}, {"README", "text"}}));
         }},
        {"a file cannot be written",
         [&] {
             // The first entry makes x.xml a file and the second needs it as a folder, so the
             // second cannot be written. Neither name leaves the update folder, which makes this a
             // failure on disk and not a refused name.
             offer("2", makeZip({{"data/x.xml", "<x/>"}, {"data/x.xml/y.xml", "<y/>"}}));
         }},
        {"unsafe entry name",
         [&] {
             // The good entry comes first, so the archive has to be refused even though it begins
             // well.
             offer("2", makeZip({{"ok.xml", "<ok/>"}, {"../x.xml", "<x/>"}}));
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.arrange();
        // Each row starts from fresh options, so a limit or timeout tuned for one does not reach
        // the next.
        auto options = fastOptions();
        c.tune(options);
        ::testing::internal::CaptureStderr();
        UpdateRun r = run(options);
        // Fetched before the assertions: an ASSERT that left the test earlier would leave the
        // capture of stderr open.
        const std::string printed = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(printed.find("warning: ") != std::string::npos, c.warned) << printed;
        ASSERT_EQ(r.completions.size(), 1u);
        EXPECT_EQ(r.completions[0].status, std::optional<bool>(false));
        if (!r.progress.empty()) expectMonotonicEndingAtOne(r.progress);
        EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_VERSION), "1");
        EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_BASE_PATH), "update1/");
        EXPECT_EQ(fileText("update1/kept.xml"), "<kept/>");
        // The test asks for the absence of the description, not of the folder: a failed attempt
        // may leave files in update2/, but no description that would make it look finished.
        EXPECT_FALSE(fs::exists(folder / "update2/updateDescription.xml"));
        std::error_code ec;
        // Clears what the attempt may have left, so that the next row's check on update2/ speaks
        // for that row alone. With the error code, remove_all reports trouble there and does not
        // throw.
        fs::remove_all(folder / "update2", ec);
    }
    reopenStorage();
    EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_VERSION), "1");
    EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_BASE_PATH), "update1/");
}

// Serves version.xml with one build for 2.0: its path is /u.zip, serving archive, and attributes holds
// the rest (update, sha256).
void offerBuild(ReplyServer& server, const std::string& attributes, const std::string& archive) {
    // Each call replaces both the version file and the archive, since the paths stay the same.
    // Callers therefore take the hits on /u.zip as a difference before and after a run.
    server.set(AssetsUpdateManager::DEFAULT_VERSION_PATH,
               {.body = "<v><build id=\"2.0\" path=\"" + server.url("/u.zip") + "\" " + attributes + "/></v>"});
    server.set("/u.zip", {.body = archive});
}

TEST_F(Update, UpdateVersionsAreWholeNumbersComparedAsNumbers) {
    connect();
    const std::string archive = makeZip({{"assets/config/store.xml", "<store/>"}});
    // Compared as text, "01" would differ from "1" and be installed again; as numbers they are
    // equal. "0002" is stored as "2", so the key holds the number and not the offered spelling.
    // The long value has 19 digits and would still fit a signed 64-bit integer, so it is refused
    // by a bound tighter than overflow.
    const struct {
        std::string installed;  // "assetsUpdateVersion" before the check
        std::string offered;
        bool installs;
        std::string storedAfter;
        bool warned;
    } cases[] = {
        {"1", "seven", false, "1", true},
        {"1", "2.5", false, "1", true},
        {"1", "-3", false, "1", true},
        {"1", " 2", false, "1", true},
        {"1", "0x2", false, "1", true},
        {"1", "", false, "1", true},
        {"1", "1234567890123456789", false, "1", true},  // more digits than any version needs
        {"1", "01", false, "1", false},                  // the same number: nothing to do
        {"1", "0002", true, "2", false},
        {"10", "9", true, "9", false},     // the server may go back to an earlier update
        {"seven", "7", true, "7", false},  // a stored version that is no number is none
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("installed " + c.installed + ", offered '" + c.offered + "'");
        // Each row begins with update1/ in force, whatever the row before installed. The next line
        // then replaces the version alone; the base path stays, so a row that installs has to end
        // in update2/.
        installFirstUpdateByHand();
        storage->saveValue(LocalStorageKey::ASSETS_UPDATE_VERSION, c.installed, true);
        offerBuild(server, "update=\"" + c.offered + "\"", archive);
        const int fetched = server.hits("/u.zip");
        ::testing::internal::CaptureStderr();
        UpdateRun r = run();
        const std::string printed = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(r.completions.size(), 1u);
        EXPECT_EQ(r.completions[0].status, std::optional<bool>(c.installs));
        EXPECT_EQ(server.hits("/u.zip") - fetched, c.installs ? 1 : 0);
        EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_VERSION), c.storedAfter);
        EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_BASE_PATH), c.installs ? "update2/" : "update1/");
        // The warning belongs to an offer that is no number. A stored version that is no number,
        // as in the last row, is passed over without it.
        EXPECT_EQ(printed.find("is not a whole number") != std::string::npos, c.warned) << printed;
        std::error_code ec;
        fs::remove_all(folder / "update2", ec);
    }
}

TEST_F(Update, AnArchiveIsInstalledOnlyWhenItMatchesTheOfferedDigest) {
    connect();
    const std::string archive = contentArchive("d");
    // The digest covers the bytes of the archive as served, not the files unpacked from it.
    const std::string digest = platform::Digest::sha256Hex(archive);
    std::string upper = digest;
    // std::toupper is defined for the values of an unsigned char, and a plain char may be
    // negative, hence the cast.
    for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // The downloads field separates two refusals. A value that cannot be a digest is refused from
    // the version file alone, without fetching the archive; a well-formed but wrong one is found
    // out after the download. An empty attribute is not the same as none: without the attribute
    // the archive is installed, with an empty one it is refused.
    const struct {
        std::string what;
        std::string attribute;  // the sha256 attribute, or none
        bool installs;
        bool downloads;
        std::string warning;
    } cases[] = {
        {"matching digest", "sha256=\"" + digest + "\"", true, true, ""},
        {"matching digest in capitals", "sha256=\"" + upper + "\"", true, true, ""},
        {"no digest given (an older server)", "", true, true, ""},
        {"digest of other bytes", "sha256=\"" + platform::Digest::sha256Hex("other") + "\"", false, true,
         "does not match its sha256"},
        {"digest that is no digest", "sha256=\"abc\"", false, false, "is not 64 hexadecimal digits"},
        {"empty digest", "sha256=\"\"", false, false, "is not 64 hexadecimal digits"},
    };
    // Raised before each use, so the six rows offer versions 2 to 7 while the stored version is
    // put back to 0. The two always differ, so no row ends early as already installed.
    int version = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::error_code ec;
        // The base path is not reset between rows, so the next install may go to either folder.
        // Both are removed, or the checks that a refused archive unpacks nothing would find the
        // files of an earlier row.
        fs::remove_all(folder / "update1", ec);
        fs::remove_all(folder / "update2", ec);
        storage->saveValue(LocalStorageKey::ASSETS_UPDATE_VERSION, "0", true);
        const int fetched = server.hits("/u.zip");
        offerBuild(server, "update=\"" + std::to_string(++version) + "\" " + c.attribute, archive);
        ::testing::internal::CaptureStderr();
        UpdateRun r = run();
        const std::string printed = ::testing::internal::GetCapturedStderr();
        ASSERT_EQ(r.completions.size(), 1u);
        EXPECT_EQ(r.completions[0].status, std::optional<bool>(c.installs));
        EXPECT_EQ(server.hits("/u.zip") - fetched, c.downloads ? 1 : 0);
        if (!c.warning.empty()) {
            EXPECT_NE(printed.find("warning: "), std::string::npos) << printed;
            EXPECT_NE(printed.find(c.warning), std::string::npos) << printed;
        }
        if (!c.installs) {
            EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_VERSION), "0");
            EXPECT_FALSE(fs::exists(folder / "update1")) << "nothing of a refused archive is unpacked";
            EXPECT_FALSE(fs::exists(folder / "update2"));
        } else {
            EXPECT_EQ(stored(LocalStorageKey::ASSETS_UPDATE_VERSION), std::to_string(version));
        }
    }
}

TEST_F(Update, TheDescriptionGivesTheDigestOfEveryFileItInstalled) {
    connect();
    offer("1", contentArchive("s"));
    UpdateRun r = run();
    ASSERT_EQ(r.completions.size(), 1u);
    ASSERT_EQ(r.completions[0].status, std::optional<bool>(true));
    pugi::xml_document description;
    ASSERT_TRUE(description.load_string(fileText("update1/updateDescription.xml").c_str()));
    int files = 0;
    for (auto file : description.document_element().children("file")) {
        ++files;
        const std::string path = file.attribute("path").value();
        // The described path already contains update1/, so it is joined to the storage folder as
        // it is.
        const auto bytes = platform::Files::read(folder / path);
        ASSERT_TRUE(bytes.has_value()) << path;
        EXPECT_EQ(file.attribute("sha256").value(), platform::Digest::sha256Hex(*bytes)) << path;
    }
    // Guards the loop, which would also pass with no files at all. contentArchive has seven
    // entries; without the two folders and LICENSE, four remain.
    EXPECT_EQ(files, 4);
}

TEST_F(Update, AnArchiveWithAnEntryLeavingItsFolderIsRejectedWhole) {
    connect();
    // The name of the storage folder goes into both target names, so runs with different folders
    // look for different files.
    const fs::path outside = folder.parent_path() / ("quorvale-slip-" + folder.filename().string() + ".xml");
    const std::string absolute = "/etc/quorvale-slip-" + folder.filename().string() + ".xml";
    // Four forms of a bad name: a step up, an absolute path, a climb behind a harmless start,
    // where assets/../../ works out to ../, and a Windows drive prefix.
    for (const std::string& unsafe : {"../" + outside.filename().string(), absolute,
                                      "assets/../../" + outside.filename().string(), std::string("C:x.xml")}) {
        SCOPED_TRACE(unsafe);
        // The harmless entry comes first, so an unpacker that wrote each entry as it read it would
        // leave store.xml behind, and the check on update1 below would catch it.
        offer("1", makeZip({{"assets/config/store.xml", "<store/>"}, {unsafe, "<evil/>"}}));
        UpdateRun r = run();
        ASSERT_EQ(r.completions.size(), 1u);
        EXPECT_EQ(r.completions[0].status, std::optional<bool>(false));
        EXPECT_FALSE(fs::exists(outside));
        EXPECT_FALSE(fs::exists(absolute));
        EXPECT_FALSE(fs::exists(folder / "update1"));  // not even the safe entry
        EXPECT_TRUE(storedNull(LocalStorageKey::ASSETS_UPDATE_VERSION));
    }
}

}  // namespace
}  // namespace quorvale::test
