/*
 * Checks how floors and levels are ordered, opened, validated and prepared for play. Preparing a
 * level queues its file, then the level objects folder and the in-level sounds, and ends in one
 * LEVEL_READY event that the tests collect in a list. Most tests use scripted assets and sounds
 * that hold their answers until finishQueue() and answer() are called, which lets a test look at
 * the state between two steps. Later tests repeat the path with the game's own asset manager,
 * follow the reports sent to analytics, and load the shipped content. The CommonManager registry
 * and the platform folders are shared by the whole process, so whoever sets them also puts them
 * back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

#include "analytics/AnalyticsManager.hpp"
#include "analytics/RecordingTelemetryClient.hpp"
#include "app/api/IAnalyticsCollector.hpp"
#include "app/assets/KivAssetManager.hpp"
#include "app/sound/SoundManagerEvent.hpp"
#include "app/storage/TEAEncryption.hpp"
#include "app/utils/Utils.hpp"
#include "engine/level/LevelConfig.hpp"
#include "platform/Clock.hpp"
#include "platform/Files.hpp"
#include "platform/Runtime.hpp"
#include "platform/display/DisplayTestSupport.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TextureAtlas.hpp"
#include "progress/ProgressTestSupport.hpp"
#include "progress/floors/FloorsManager.hpp"
#include "progress/inventory/CatalogItemKey.hpp"
#include "support/NullServices.hpp"
#include "support/TemporaryFolder.hpp"

namespace quorvale {
namespace {

using testing::ProgressFixture;

// Configuration documents by name. What is queued loads when the test says so, as the asset manager
// loads it: level files from the application folder, kept under their base names (the first document
// of a name stays), and the level objects folder, which gives the level atlas unless told otherwise.
class ScriptedAssets : public testing::NullAssetManager {
public:
    // Held by pointer, so an address given out by getConfigXML() stays good until that name is
    // added again.
    std::map<std::string, std::unique_ptr<pugi::xml_document>> documents;
    std::vector<std::string> enqueued;  // folders
    std::vector<std::string> files;     // single files, as queued
    std::vector<ProgressFunction> waiting;
    std::vector<std::string> restored;  // atlases whose picture was asked back
    std::vector<std::string> released;
    bool atlas = false;
    bool folderGivesAtlas = true;

    // Replaces a document already held under the name, unlike loadFile(), which keeps the first
    // one.
    void add(const std::string& name, const std::string& markup) {
        auto document = std::make_unique<pugi::xml_document>();
        // A failed ASSERT_TRUE leaves add() but not the calling test; the document is then not
        // stored.
        ASSERT_TRUE(document->load_string(markup.c_str())) << name;
        documents[name] = std::move(document);
    }
    const pugi::xml_document* getConfigXML(const std::string& name) const override {
        auto it = documents.find(name);
        return it == documents.end() ? nullptr : it->second.get();
    }
    // The folder is not read from disk. The flag makes the next pass of finishQueue() decide
    // whether the level atlas appears.
    void enqueue(const std::vector<std::string>& addresses) override {
        enqueued.insert(enqueued.end(), addresses.begin(), addresses.end());
        folderQueued_ = true;
    }
    void addToLoadQueue(const std::string& url) override {
        files.push_back(url);
        queuedFiles_.push_back(url);
    }
    // Several callbacks can wait at once, as when two floors load side by side; finishQueue()
    // answers them together.
    void loadQueue(ProgressFunction onProgress) override { waiting.push_back(std::move(onProgress)); }
    bool hasAtlas(const std::string& name) const override { return atlas && name == Floor::LEVEL_ATLAS; }
    // The atlas flag stays set: releasing gives up the picture, while the atlas itself is still
    // known.
    void releaseAtlasPicture(const std::string& name) override { released.push_back(name); }
    // Answered with the queue.
    void restoreAtlasPicture(const std::string& name, ProgressFunction onProgress) override {
        restored.push_back(name);
        waiting.push_back(std::move(onProgress));
    }
    // Loads everything queued, and what the callbacks queue in turn.
    void finishQueue() {
        while (!waiting.empty()) {
            // Taken out before they are called, because a callback may queue more and add to
            // waiting. The outer loop picks those up in its next pass.
            auto callbacks = std::move(waiting);
            waiting.clear();
            // A partial progress comes first, while the files are not yet there, so code that took
            // any callback for the end would find no document.
            for (auto& callback : callbacks) callback(0.5);
            for (const std::string& file : queuedFiles_) loadFile(file);
            // Emptied before the final callbacks, so that files queued by them are kept for the
            // next pass.
            queuedFiles_.clear();
            if (folderQueued_) atlas = folderGivesAtlas;
            // Reset before the final callbacks for the same reason: a floor queues the level
            // objects folder once its level file is in, and a later reset would lose that request
            // and the atlas with it.
            folderQueued_ = false;
            for (auto& callback : callbacks) callback(1.0);
        }
    }

private:
    void loadFile(const std::string& path) {
        const std::string name = Utils::getAssetNameFromUrl(path).value_or("");
        auto bytes = platform::Files::read(platform::Files::applicationFolder() / path);
        auto document = std::make_unique<pugi::xml_document>();
        // A file with no usable name, one that is missing or is not XML, and one whose name is
        // already held are dropped without a word. The floor notices a failed load by the document
        // not being there.
        if (name.empty() || documents.count(name) != 0 || !bytes ||
            !document->load_buffer(bytes->data(), bytes->size()))
            return;
        documents[name] = std::move(document);
    }

    std::vector<std::string> queuedFiles_;
    bool folderQueued_ = false;
};

// Answers a pack request at once once the pack has loaded; the first request waits for answer().
class ScriptedSounds : public testing::NullSoundManager {
public:
    std::vector<int> requested;
    bool loaded = false;
    // Before the pack has loaded, a request is only noted and its event comes from answer();
    // afterwards the event is sent from inside this call.
    void loadSoundsPack(int pack) override {
        requested.push_back(pack);
        if (loaded) send(pack);
    }
    // Sends one event however many requests are waiting, so every floor listening for the pack is
    // served by it.
    void answer() {
        loaded = true;
        send(Floor::LEVEL_SOUND_PACK);
    }

private:
    void send(int pack) { dispatchEventWith(SoundManagerEvent::SOUNDS_PACK_LOADED, false, SoundPackLoadedData{pack}); }
};

// With the two floor files below, the global order is 001, 002, 003, 004. The second floor opens
// when level 002 is finished or when its unlock key is owned; the third names a file that is never
// added.
constexpr const char* kFloors = R"(<floors>
  <Floor id="f1" xml="floorA"/>
  <Floor id="f2" xml="floorB" unlockKey="unlock-2">
    <Requirements><Requirement type="level" options='{"key":"002"}'/></Requirements>
  </Floor>
  <Floor id="f3" xml="notShipped" comingSoon="true"/>
</floors>)";

// Level 001 has neither scores nor a store of its own, and level 002 has a store but no scores and
// no position, so both the inherited and the kept values can be seen.
constexpr const char* kFloorA = R"(<floor>
  <commonSettings><settings>
    <scores><gem score="100"/></scores>
    <store pu="sword_a;sword_b"/>
  </settings></commonSettings>
  <level id="001" url="assets/levels/a/level.xml" title="1" position="12,40">
    <settings time="60"><stars><star score="10"/></stars></settings>
  </level>
  <level id="002" url="assets/levels/a/other.xml" title="2">
    <Requirements><Requirement type="level" options='{"key":"001"}'/></Requirements>
    <settings time="70"><store pu="sword_c"/></settings>
  </level>
</floor>)";

// The first url needs tidying before it names a file. The empty one passes loading and fails when
// level 004 is prepared.
constexpr const char* kFloorB = R"(<floor>
  <commonSettings><settings><scores><gem score="5"/></scores><store pu="sword_d"/></settings></commonSettings>
  <level id="003" url="./assets//levels/b/third.xml"><settings time="80"/></level>
  <level id="004" url=""><settings time="80"/></level>
</floor>)";

// A playable level whose start location id serves as a mark: startLocationId() of the finished
// configuration tells which file was read.
std::string levelFile(const std::string& start) {
    return "<level startLocationId=\"" + start + "\"><location id=\"" + start +
           "\"><physics width=\"1200\" height=\"480\" cameraW=\"640\" cameraH=\"360\"><vevad x=\"40\" "
           "y=\"352\"/>"
           "</physics></location></level>";
}

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    ASSERT_TRUE(platform::Files::writeAtomic(path, bytes)) << path;
}

// The shipped level "a" and its floor's level atlas (a 4x4 picture with one region) in the application folder.
void writeShippedLevel(const std::filesystem::path& app) {
    writeFile(app / "assets/levels/a/level.xml", levelFile("shipped"));
    writeFile(app / "assets/2x/levelObjects/levelAtlas.png", platform::testing::pngBytes(4, 4, 0xFF336699));
    writeFile(app / "assets/2x/levelObjects/levelAtlas.xml",
              "<TextureAtlas imagePath=\"levelAtlas.png\"><SubTexture name=\"crate\" x=\"0\" y=\"0\" "
              "width=\"4\" height=\"4\"/></TextureAtlas>");
}

class FloorsTest : public ::testing::Test, public ProgressFixture {
public:
    testing::TemporaryFolder app{"quorvale-floors"};
    ScriptedAssets assets;
    ScriptedSounds sounds;
    // Declared after assets and sounds, and so destroyed before them; it was given the address of
    // assets.
    FloorsManager floors;
    std::vector<LevelReadyData> ready;

    FloorsTest() {
        platform::Files::setApplicationFolder(app.path());
        write("assets/levels/a/level.xml", levelFile("alpha"));
        write("assets/levels/a/other.xml", levelFile("other"));
        write("assets/levels/b/third.xml", levelFile("beta"));
        // Registered before a level is prepared, since that is when the sound pack is asked for.
        CommonManager::instance().setSoundManager(&sounds);
        // The result is copied out of the event, so it can be examined after the dispatch is over.
        floors.addEventListener(FloorConfiguratorEvent::LEVEL_READY, this,
                                [this](platform::Event& event) { ready.push_back(*event.dataAs<LevelReadyData>()); });
    }
    ~FloorsTest() override {
        CommonManager::instance().setSoundManager(nullptr);
        platform::Files::setApplicationFolder({});
    }

    // Creates the folders on the way and replaces a file that is already there.
    void write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((app.path() / path).parent_path());
        std::ofstream(app.path() / path) << text;
    }
    void load(const char* list = kFloors, const char* floorA = kFloorA, const char* floorB = kFloorB) {
        assets.add("floors", list);
        assets.add("floorA", floorA);
        assets.add("floorB", floorB);
        // Comes before deserialize(), which finds the floor files by name among the assets; they
        // too must have been added by then.
        floors.initialize(&assets);
        floors.deserialize(*assets.getConfigXML("floors"));
    }
    // The level file, the level objects and the sounds come in.
    void finishLoading() {
        assets.finishQueue();
        // After the first answer the sounds reply inside the request, so a second event is not
        // needed.
        if (!sounds.loaded) sounds.answer();
    }
};

TEST_F(FloorsTest, LevelsFollowTheFloorsInOneGlobalOrder) {
    load();
    // The last two rows lie just outside the range: they give an empty level id and no floor.
    const struct {
        int index;
        std::string level;
        std::optional<std::string> floor;
    } order[] = {{0, "001", "f1"}, {1, "002", "f1"},      {2, "003", "f2"},
                 {3, "004", "f2"}, {4, "", std::nullopt}, {-1, "", std::nullopt}};
    for (const auto& row : order) {
        EXPECT_EQ(floors.getLevelIdByGlobalIndex(row.index), row.level) << row.index;
        EXPECT_EQ(floors.getFloorIdByGlobalIndex(row.index), row.floor) << row.index;
        if (!row.level.empty()) {
            EXPECT_EQ(floors.getGlobalLevelIndex(row.level), row.index);
        }
    }
    EXPECT_EQ(floors.getGlobalLevelIndex(""), -1);
    EXPECT_EQ(floors.getGlobalLevelIndex("999"), -1);
    // An index past the last level counts as locked.
    EXPECT_TRUE(floors.isFloorLocking(4));
    EXPECT_EQ(floors.lastLevel(), "004");
    EXPECT_TRUE(floors.isLastLevelOnFloor("f1", "002"));
    EXPECT_FALSE(floors.isLastLevelOnFloor("f1", "001"));
    // Level 004 is the last of all levels but belongs to f2, so it is not the last one on f3.
    EXPECT_FALSE(floors.isLastLevelOnFloor("f3", "004"));

    Floor* empty = floors.getFloorById("f3");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->floorIndex(), 2);
    EXPECT_TRUE(empty->isComingSoon());
    EXPECT_TRUE(empty->levels().levelIds().empty()) << "a floor without its file has no levels";
    // A floor without levels does not count as completed, although a plain "every level is
    // finished" would hold for it.
    EXPECT_FALSE(empty->allLevelsCompleted());
    // A coming-soon floor at the end may lack its file, so f3 raises no error.
    EXPECT_TRUE(floors.configurationErrors().empty());
}

TEST_F(FloorsTest, LevelEntriesTakeTheCommonScoresAndStoreOnlyWhereTheyLackThem) {
    load();
    const Levels* levels = floors.getLevelsByFloorId("f1");
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->getPositionLevel(0), (LevelPosition{12, 40}));
    EXPECT_EQ(levels->getPositionLevel(1), (LevelPosition{0, 0}));
    // The floor has two levels; an index beyond them gives an empty title.
    EXPECT_EQ(levels->getTitleLevel(5), "");
    const auto& settings = floors.levelSettings();
    EXPECT_STREQ(settings.at("001")->settings().child("store").attribute("pu").value(), "sword_a;sword_b");
    // A level's own store replaces the common one as a whole: sword_a and sword_b are not added to
    // it. Scores and store are settled separately, so the same level still takes the common
    // scores.
    EXPECT_STREQ(settings.at("002")->settings().child("store").attribute("pu").value(), "sword_c");
    EXPECT_STREQ(settings.at("002")->settings().child("scores").child("gem").attribute("score").value(), "100");
    EXPECT_STREQ(settings.at("003")->settings().child("scores").child("gem").attribute("score").value(), "5");

    // Two numbers with a comma between them, spaces allowed. Anything less gives the default point
    // as a whole, so "3," does not become 3 and 0.
    const struct {
        std::string text;
        LevelPosition point;
    } positions[] = {{"12,40", {12, 40}}, {" 1.5 , -2", {1.5, -2}}, {"", {}}, {"7", {}}, {"a,b", {}}, {"3,", {}}};
    for (const auto& row : positions) EXPECT_EQ(LevelSettings::parsePosition(row.text), row.point) << row.text;
}

TEST_F(FloorsTest, FloorsAndLevelsOpenByTheirRequirementsAgainstTheInventory) {
    load();
    EXPECT_FALSE(floors.checkRequirements(true)) << "nothing animates right after start-up";
    Floor& first = *floors.floors()[0];
    Floor& second = *floors.floors()[1];
    EXPECT_FALSE(first.locked());
    EXPECT_TRUE(first.animationUnlockPlayed());
    // Level 001 has no requirements and is open from the start, while 002 waits for it to be
    // finished.
    EXPECT_TRUE(first.levels().isLevelOpened(0));
    EXPECT_FALSE(first.levels().isLevelOpened(1));
    EXPECT_EQ(floors.numOpenedLevels(), 1);
    EXPECT_EQ(floors.lastLevelPlayed(), 0);
    EXPECT_TRUE(second.locked());
    EXPECT_FALSE(second.animationUnlockPlayed());
    EXPECT_TRUE(second.floorConfig().disableUnlockButton) << "the floor below is not completed";
    // Global index 2 is level 003, the first one on the locked second floor.
    EXPECT_TRUE(floors.isFloorLocking(2));

    // Having the entry is what counts as finished, even at quantity 0; the requirement for 002
    // names no quantity.
    inventory.addQuantity("star-001", 0);  // finished, without a star
    floors.setLastLevelPlayed(0);
    EXPECT_FALSE(floors.checkRequirements());
    EXPECT_TRUE(first.levels().isLevelOpened(1));
    EXPECT_FALSE(first.levels().isLevelOpenedWithAnimation(1)) << "only a floor's first level animates";
    // The check moves this on from 0 to the level that has just opened.
    EXPECT_EQ(floors.lastLevelPlayed(), 1);
    EXPECT_TRUE(second.locked());

    inventory.addQuantity("star-002", 1);
    EXPECT_FALSE(second.floorConfig().iUnlockButtonExist());
    EXPECT_TRUE(floors.checkRequirements()) << "the floor above opens";
    EXPECT_FALSE(second.locked());
    EXPECT_TRUE(second.animateFirstLevel());
    EXPECT_TRUE(second.levels().isLevelOpenedWithAnimation(0));
    // The two levels of the second floor have no requirements, so opening the floor opens both at
    // once: 2 + 2.
    EXPECT_EQ(floors.numOpenedLevels(), 4);
    // Nothing has changed since the last call. The answer stays true because the floor's first
    // level is still marked for its animation.
    EXPECT_TRUE(floors.checkRequirements()) << "until the floor tile has shown it";
    // Stands for the floor tile having played the animation; after that the check has nothing left
    // to show.
    second.setAnimateFirstLevel(false);
    EXPECT_FALSE(floors.checkRequirements());
    EXPECT_FALSE(floors.isFloorLocking(2));
}

TEST_F(FloorsTest, AnOwnedUnlockKeyOpensAFloorAtStartUpWithoutItsAnimation) {
    // Owned before load(), so the floor is found open at start-up and its animation counts as
    // played. In the test above it opens during play and has the animation still to come.
    inventory.addQuantity("unlock-2", 1);
    load();
    const Floor& second = *floors.floors()[1];
    EXPECT_FALSE(second.locked());
    EXPECT_TRUE(second.animationUnlockPlayed());
    EXPECT_FALSE(second.animateFirstLevel());
    // Levels 001, 003 and 004; the key opens the second floor but does nothing for 002, which
    // still waits for 001.
    EXPECT_EQ(floors.numOpenedLevels(), 3);
}

TEST_F(FloorsTest, ConfigurationErrorsAreReportedWhenTheFloorsLoad) {
    // One list holds several faults at once: an id used on two floors, an id repeated on one
    // floor, an id out of sequence, a requirement for 3 from level 001, which lists a single star,
    // and two paths ending in level.xml. The last matters because assets are kept under base
    // names, so both files would be "level" and the second would never be seen.
    load(R"(<floors>
      <Floor id="f1" xml="floorA"/>
      <Floor id="f2" xml="floorB">
        <Requirements><Requirement type="level" options='{"key":"001","quantity":3}'/></Requirements>
      </Floor>
    </floors>)",
         kFloorA,
         R"(<floor><level id="002" url="assets/levels/b/level.xml"><settings time="5"/></level>
                   <level id="7" url="assets/levels/b/level.xml"><settings time="5"/></level>
                   <level id="7" url="assets/levels/b/level.xml"><settings time="5"/></level></floor>)");
    const auto& errors = floors.configurationErrors();
    // Looks for a part of a message, so the wording around it can change without breaking the
    // test.
    auto reported = [&](const std::string& part) {
        return std::any_of(errors.begin(), errors.end(), [&](const std::string& e) { return e.find(part) != e.npos; });
    };
    EXPECT_TRUE(reported("level id \"002\" of floor f2 is already used by floor f1"))
        << ::testing::PrintToString(errors);
    EXPECT_TRUE(reported("level id \"7\" is repeated"));
    EXPECT_TRUE(reported("should be \"003\""));
    EXPECT_TRUE(reported("no finished level can ever give"));
    EXPECT_TRUE(
        reported("'assets/levels/b/level.xml' of level 7 has the name 'level' of the level file "
                 "'assets/levels/a/level.xml'"));
    EXPECT_EQ(floors.getFloorIdByGlobalIndex(1), "f1") << "the earlier floor keeps the repeated id";
    // The repeated entries take no place in the order: it is 001, 002, 7 and then nothing, so
    // index 3 is already past the end.
    EXPECT_EQ(floors.getLevelIdByGlobalIndex(2), "7");
    EXPECT_EQ(floors.getLevelIdByGlobalIndex(3), "");
}

// Both conditions are needed: f2 has to be marked coming soon and to stand last. Each of the other
// two rows breaks one of them and must be reported.
TEST(FloorsEmpty, OnlyTheLastComingSoonFloorMayHaveNoLevels) {
    struct Case {
        const char* what;
        const char* list;
        bool reported;
    } cases[] = {
        {"an empty coming-soon floor last",
         R"(<floors><Floor id="f1" xml="floorA"/><Floor id="f2" xml="floorB" comingSoon="true"/></floors>)", false},
        {"an empty floor last, not coming soon",
         R"(<floors><Floor id="f1" xml="floorA"/><Floor id="f2" xml="floorB"/></floors>)", true},
        {"an empty coming-soon floor in the middle",
         R"(<floors><Floor id="f2" xml="floorB" comingSoon="true"/><Floor id="f1" xml="floorA"/></floors>)", true},
    };
    for (const Case& c : cases) {
        ScriptedAssets assets;
        assets.add("floors", c.list);
        assets.add("floorA", kFloorA);
        assets.add("floorB", "<floor/>");
        FloorsManager floors;
        floors.initialize(&assets);
        floors.deserialize(*assets.getConfigXML("floors"));
        const auto& errors = floors.configurationErrors();
        bool reported = std::any_of(errors.begin(), errors.end(),
                                    [](const std::string& e) { return e.find("floor f2 has no levels") != e.npos; });
        EXPECT_EQ(reported, c.reported) << c.what << ": " << ::testing::PrintToString(errors);
    }
}

TEST_F(FloorsTest, LevelUrlsAreConfinedToTheAssetsFolder) {
    // "." parts and doubled slashes are dropped, and the tidied path must name a file below
    // assets/. A "..", an absolute path, a backslash, a drive letter or a bare folder gives no
    // path at all, and nothing is repaired.
    const struct {
        std::string url;
        std::optional<std::string> path;
    } cases[] = {{"assets/levels/floor1/test01.xml", "assets/levels/floor1/test01.xml"},
                 {"./assets//levels/./x.xml", "assets/levels/x.xml"},
                 {"", std::nullopt},
                 {"assets", std::nullopt},
                 {"assets/levels/", std::nullopt},
                 {"assets/../config/secret.xml", std::nullopt},
                 {"assets/levels/../../../etc/passwd", std::nullopt},
                 {"/etc/passwd", std::nullopt},
                 {"levels/x.xml", std::nullopt},
                 {"assets\\levels\\x.xml", std::nullopt},
                 {"C:/assets/x.xml", std::nullopt}};
    for (const auto& row : cases) EXPECT_EQ(FloorsManager::levelPath(row.url), row.path) << row.url;
}

TEST_F(FloorsTest, APreparedLevelIsReadyAfterTheLevelObjectsAndTheSounds) {
    load();
    floors.prepeareLevel(0);
    EXPECT_TRUE(ready.empty());
    EXPECT_TRUE(floors.floors()[0]->busy());
    EXPECT_EQ(assets.files, std::vector<std::string>{"assets/levels/a/level.xml"});
    EXPECT_TRUE(assets.enqueued.empty()) << "the level objects wait for the level file";
    // Runs two passes: the first brings the level file, whose callback queues the folder, and the
    // second loads that folder.
    assets.finishQueue();
    EXPECT_EQ(assets.enqueued, std::vector<std::string>{"assets/2x/levelObjects"});
    EXPECT_EQ(sounds.requested, std::vector<int>{Floor::LEVEL_SOUND_PACK});
    EXPECT_TRUE(ready.empty()) << "the in-level sounds are still loading";
    sounds.answer();
    ASSERT_EQ(ready.size(), 1u);
    // The error text is printed on failure, so a preparation that went wrong names its reason.
    EXPECT_TRUE(ready[0].ready) << ready[0].error;
    EXPECT_EQ(ready[0].globalIndex, 0);
    EXPECT_FALSE(floors.floors()[0]->busy());
    auto first = floors.getLevelConfig(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->startLocationId(), "alpha");
    EXPECT_EQ(first->globalIndex, 0);
    EXPECT_EQ(first->time(), 60);
    EXPECT_EQ(first->storeItems(), (std::vector<std::string>{"sword_a", "sword_b"}));
    EXPECT_EQ(floors.getLevelConfig(1), nullptr) << "never prepared";

    // Leaving the level frees the level atlas's picture.
    floors.floors()[0]->disposeAssets();
    // The picture is given up but the atlas stays known, which is why the next preparation
    // restores it and does not load the folder again.
    EXPECT_EQ(assets.released, std::vector<std::string>{Floor::LEVEL_ATLAS});

    // Again: the level file is queued again and the document read first serves, the folder is not
    // loaded again but the atlas's picture is asked back, the sounds answer at once.
    write("assets/levels/a/level.xml", "not xml");
    EXPECT_TRUE(assets.restored.empty());
    floors.prepeareLevel(0);
    // No answer() is needed this time: the pack has loaded, so the sounds reply inside the
    // request.
    assets.finishQueue();
    EXPECT_EQ(assets.restored, std::vector<std::string>{Floor::LEVEL_ATLAS});
    ASSERT_EQ(ready.size(), 2u);
    EXPECT_TRUE(ready[1].ready) << ready[1].error;
    EXPECT_NE(floors.getLevelConfig(0), first) << "every preparation builds its own configuration";
    // The level file is queued at every preparation, the folder just once.
    EXPECT_EQ(assets.files.size(), 2u);
    EXPECT_EQ(assets.enqueued.size(), 1u);
    // Each preparation of a level adds to its play count, while the session counts different
    // levels: level 0 prepared twice gives 2 and 1.
    EXPECT_EQ(floors.playCount(0), 2);
    EXPECT_EQ(floors.numberPlayedLevelsInSession(), 1);
}

TEST_F(FloorsTest, EveryFailedStepEndsThePreparationWithItsReasonAndFreesTheFloor) {
    load();
    // The rows share one set of assets, which keeps the first document read under a name. The row
    // with "<level/>" leaves a readable but unplayable "other" behind, so it has to come after the
    // rows in which other.xml cannot be read; put earlier, it would hide their failures.
    const struct {
        std::string what;
        int globalIndex;
        std::function<void(FloorsTest&)> arrange;
        std::string reason;
        int retry;  // a level of the same floor, prepared next
    } cases[] = {
        {"empty url", 3, [](FloorsTest&) {}, "the url \"\" is not a file under assets/", 2},
        {"missing level file", 1,
         [](FloorsTest& t) { std::filesystem::remove(t.app.path() / "assets/levels/a/other.xml"); },
         "cannot read the level file 'assets/levels/a/other.xml'", 0},
        {"level file not XML", 1, [](FloorsTest& t) { t.write("assets/levels/a/other.xml", "<level"); },
         "cannot read the level file", 0},
        {"level without a start", 1, [](FloorsTest& t) { t.write("assets/levels/a/other.xml", "<level/>"); },
         "cannot be played", 0},
        {"no level atlas in the folder", 0, [](FloorsTest& t) { t.assets.folderGivesAtlas = false; },
         "gave no atlas 'levelAtlas'", 0},
        {"no such level", 9, [](FloorsTest&) {}, "no level at global index 9", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new manager for each row, so no busy floor or prepared level is carried over.
        FloorsManager manager;
        manager.initialize(&assets);
        manager.deserialize(*assets.getConfigXML("floors"));
        std::vector<LevelReadyData> results;
        manager.addEventListener(FloorConfiguratorEvent::LEVEL_READY, this,
                                 [&](platform::Event& event) { results.push_back(*event.dataAs<LevelReadyData>()); });
        // Runs after the floors have loaded, so what it breaks is met during the preparation and
        // not while the configuration is read.
        c.arrange(*this);
        manager.prepeareLevel(c.globalIndex);
        finishLoading();
        // A failure is announced once and by the same event as a success; a caller waiting for
        // LEVEL_READY is not left hanging, even for an index that does not exist.
        ASSERT_EQ(results.size(), 1u);
        EXPECT_FALSE(results[0].ready);
        EXPECT_NE(results[0].error.find(c.reason), std::string::npos) << results[0].error;
        EXPECT_EQ(manager.getLevelConfig(c.globalIndex), nullptr);

        // Undoes the row without an atlas, so that the retry can succeed.
        assets.folderGivesAtlas = true;
        // The retry is on the same floor, where a preparation that never ended would keep it
        // waiting.
        manager.prepeareLevel(c.retry);
        finishLoading();
        ASSERT_EQ(results.size(), 2u) << "the floor is not left busy";
        EXPECT_TRUE(results[1].ready) << results[1].error;
        write("assets/levels/a/other.xml", levelFile("other"));
        // Makes the next row load the folder again. With the atlas still known, the row whose
        // folder gives none would find the old one and not fail.
        assets.atlas = false;
    }
}

TEST_F(FloorsTest, PreparationsAtOnceEachEndWithTheirOwnLevel) {
    load();
    floors.prepeareLevel(0);
    floors.prepeareLevel(1);  // same floor: waits for the first
    // The second floor is still locked here: preparing a level does not ask whether it is open.
    floors.prepeareLevel(2);  // another floor, at the same time
    finishLoading();
    // The first round ends levels 0 and 2. Level 1 starts when level 0 is done, after the queue
    // was worked through, so it needs a round of its own.
    finishLoading();
    ASSERT_EQ(ready.size(), 3u);
    // A set, because the order in which the floors finish is not part of what is checked.
    std::set<int> indexes;
    for (const auto& result : ready) {
        EXPECT_TRUE(result.ready) << result.error;
        indexes.insert(result.globalIndex);
    }
    EXPECT_EQ(indexes, (std::set<int>{0, 1, 2}));
    const struct {
        int index;
        std::string start;
    } files[] = {{0, "alpha"}, {1, "other"}, {2, "beta"}};
    for (const auto& row : files) {
        auto config = floors.getLevelConfig(row.index);
        ASSERT_NE(config, nullptr) << row.index;
        EXPECT_EQ(config->startLocationId(), row.start) << "each level reads its own file";
    }
    EXPECT_EQ(floors.numberPlayedLevelsInSession(), 3);
}

// The floor "floorA" configured over the game's own asset manager, and its "level ready" answers.
struct FloorsOverAssets {
    explicit FloorsOverAssets(KivAssetManager& assets) {
        // Each document is handed over to the asset manager, which owns it from then on.
        auto document = [](const char* markup) {
            auto xml = std::make_unique<pugi::xml_document>();
            EXPECT_TRUE(xml->load_string(markup));
            return xml;
        };
        assets.addConfigXML("floors", document(R"(<floors><Floor id="f1" xml="floorA"/></floors>)"));
        assets.addConfigXML("floorA", document(kFloorA));
        floors.initialize(&assets);
        floors.deserialize(*assets.getConfigXML("floors"));
        floors.addEventListener(FloorConfiguratorEvent::LEVEL_READY, this,
                                [this](platform::Event& event) { ready.push_back(*event.dataAs<LevelReadyData>()); });
    }
    // The listener holds the address of this object, so a copy would go on reporting into the
    // original.
    FloorsOverAssets(const FloorsOverAssets&) = delete;
    FloorsOverAssets& operator=(const FloorsOverAssets&) = delete;

    FloorsManager floors;
    std::vector<LevelReadyData> ready;
};

// With the game's own asset manager: a level file of the installed data update is the one prepared.
TEST(FloorsWithTheAssetManager, ALevelFileOfTheDataUpdateIsTheOnePlayed) {
    const struct {
        std::string what;
        bool updated;
        std::string start;
    } cases[] = {{"no update", false, "shipped"}, {"an update holding the level file", true, "updated"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ProgressFixture progress;
        // Queued work runs when the test advances the clock, so nothing loads before
        // runtime.advance().
        platform::Runtime runtime{std::make_shared<platform::ManualClock>()};
        testing::TemporaryFolder app{"quorvale-floors-app"};
        testing::TemporaryFolder storage{"quorvale-floors-storage"};
        platform::Files::setApplicationFolder(app.path());
        platform::Files::setStorageFolder(storage.path());
        writeShippedLevel(app.path());
        // Written in both cases. Without setUpdatedFiles() the file just lies in the storage
        // folder, and the shipped level has to be the one played.
        writeFile(storage.path() / "update1/assets/levels/a/level.xml", levelFile("updated"));
        ScriptedSounds sounds;
        sounds.loaded = true;
        CommonManager::instance().setSoundManager(&sounds);

        KivAssetManager assets(1.0);
        // Gives the asset's name, its shipped path and the path of its replacement inside the
        // storage folder.
        if (c.updated)
            assets.setUpdatedFiles({{"level", "assets/levels/a/level.xml", "update1/assets/levels/a/level.xml"}});
        FloorsOverAssets real(assets);
        FloorsManager& floors = real.floors;
        std::vector<LevelReadyData>& ready = real.ready;
        floors.prepeareLevel(0);
        runtime.advance(100);
        ASSERT_EQ(ready.size(), 1u);
        EXPECT_TRUE(ready[0].ready) << ready[0].error;
        auto config = floors.getLevelConfig(0);
        ASSERT_NE(config, nullptr);
        EXPECT_EQ(config->startLocationId(), c.start);
        EXPECT_TRUE(assets.lastErrors().empty()) << ::testing::PrintToString(assets.lastErrors());

        // The sounds are destroyed at the end of this round, so the registry must let go of them
        // first.
        CommonManager::instance().setSoundManager(nullptr);
        platform::Files::setApplicationFolder({});
        platform::Files::setStorageFolder({});
    }
}

// With the game's own asset manager: the level atlas's picture is freed when the level goes, and decoded
// again (the atlas itself stays, so the folder is not loaded twice) before the next level is ready.
TEST(FloorsWithTheAssetManager, TheLevelAtlasPictureIsFreedWhenTheLevelGoesAndBackForTheNext) {
    ProgressFixture progress;
    platform::Runtime runtime{std::make_shared<platform::ManualClock>()};
    testing::TemporaryFolder app{"quorvale-floors-app"};
    platform::Files::setApplicationFolder(app.path());
    writeShippedLevel(app.path());
    ScriptedSounds sounds;
    // The pack counts as loaded from the start, so the picture is the one thing that can delay the
    // level.
    sounds.loaded = true;
    CommonManager::instance().setSoundManager(&sounds);
    KivAssetManager assets(1.0);
    FloorsOverAssets real(assets);
    FloorsManager& floors = real.floors;
    std::vector<LevelReadyData>& ready = real.ready;
    // Gives null when the atlas or its texture is missing, so a failed load shows up in an
    // assertion and not as a crash.
    auto picture = [&assets] {
        auto atlas = assets.getTextureAtlas(Floor::LEVEL_ATLAS);
        return atlas && atlas->texture() ? atlas->texture()->source() : nullptr;
    };

    floors.prepeareLevel(0);
    runtime.advance(100);
    ASSERT_EQ(ready.size(), 1u);
    ASSERT_TRUE(ready[0].ready) << ready[0].error;
    auto source = picture();
    ASSERT_NE(source, nullptr);
    EXPECT_TRUE(source->hasPixels());

    floors.floors()[0]->disposeAssets();
    EXPECT_TRUE(source->isReleased()) << "the level's picture is freed when the level goes";
    // Only the pixels are gone. The atlas is what tells the next preparation that the folder need
    // not be loaded.
    EXPECT_TRUE(assets.hasAtlas(Floor::LEVEL_ATLAS));

    floors.prepeareLevel(0);
    runtime.advance(100);
    ASSERT_EQ(ready.size(), 2u);
    EXPECT_TRUE(ready[1].ready) << ready[1].error;
    // The same source object as before the release; loading the folder again would have put a new
    // one in its place.
    EXPECT_EQ(picture(), source) << "the same atlas, not loaded a second time";
    EXPECT_TRUE(source->hasPixels()) << "decoded again before the level is ready";
    // The shipped picture is filled with this one colour, so the pixel shows that the content was
    // decoded and not merely that memory was set aside.
    EXPECT_EQ(platform::testing::pixelAt(source->surface(), 2, 2), 0xFF336699u);
    EXPECT_TRUE(assets.lastErrors().empty()) << ::testing::PrintToString(assets.lastErrors());

    CommonManager::instance().setSoundManager(nullptr);
    platform::Files::setApplicationFolder({});
}

// What the floors report to analytics, through the real facade to a recording telemetry client.
class FloorsReports : public FloorsTest {
public:
    // Points into the facade, which takes ownership of the client in the constructor.
    testing::RecordingTelemetryClient* client = nullptr;
    std::unique_ptr<AnalyticsManager> facade;
    platform::Runtime runtime{std::make_shared<platform::ManualClock>()};

    FloorsReports() {
        auto recording = std::make_unique<testing::RecordingTelemetryClient>();
        client = recording.get();
        facade = std::make_unique<AnalyticsManager>(std::move(recording));
        // Takes the place of the fixture's own analytics, which the base class has registered by
        // now.
        CommonManager::instance().setAnalyticsManager(facade.get());
        CommonManager::instance().setFloorsManager(&floors);
        facade->initialize();
    }
    ~FloorsReports() override {
        CommonManager::instance().setFloorsManager(nullptr);
        // Gives the registry the fixture's analytics again before the facade is destroyed.
        CommonManager::instance().setAnalyticsManager(&analytics);
    }
    // The stage checks sent so far: stage, action, stars owned and needed, stage number.
    std::vector<std::string> stageChecks() const {
        std::vector<std::string> checks;
        for (const auto& sent : client->sent) {
            if (sent.name != "StageCheck") continue;
            const auto& p = sent.payload;
            // Makes one line per report, such as "StageFailed 2/3 #1" for two stars of three
            // needed on stage 1; a report without a stage number shows -1.
            checks.push_back(p["Action"].get<std::string>() + " " + std::to_string(p["TotalStarsEarned"].get<int>()) +
                             "/" + std::to_string(p["TotalStarsNeeded"].get<int>()) + " #" +
                             std::to_string(p.value("StageNumber", -1)));
        }
        return checks;
    }
};

// The second floor asks for a number of stars where kFloors asks for a finished level, so it can
// stay locked although the floor below is complete.
constexpr const char* kStarFloors = R"(<floors>
  <Floor id="f1" xml="floorA"/>
  <Floor id="f2" xml="floorB" unlockKey="unlock-2">
    <Requirements><Requirement type="stars" options='{"key":"stars","quantity":3}'/></Requirements>
  </Floor>
  <Floor id="f3" xml="notShipped" comingSoon="true">
    <Requirements><Requirement type="stars" options='{"key":"stars","quantity":9}'/></Requirements>
  </Floor>
</floors>)";

TEST_F(FloorsReports, AStageIsCheckedOnceAResultWhenTheFloorBelowItIsComplete) {
    load(kStarFloors);
    inventory.addQuantity("star-001", 1);
    floors.checkRequirements();
    EXPECT_TRUE(stageChecks().empty()) << "the first floor is not complete yet";
    inventory.addQuantity("star-002", 1);
    // Finishing a level and owning stars are separate entries: star-001 and star-002 complete the
    // first floor, and the requirement looks at this total.
    inventory.addQuantity(CatalogItemKey::STARS, 2);
    floors.checkRequirements();
    // Nothing changed since the call before, so no second report is sent.
    floors.checkRequirements();
    EXPECT_EQ(stageChecks(), std::vector<std::string>{"StageFailed 2/3 #1"}) << "each result goes once";
    inventory.addQuantity(CatalogItemKey::STARS, 1);
    floors.checkRequirements();
    // The third star turns the result from failed to passed, which is a new result and is sent.
    // The stage number is the floor's index, so the second floor is 1.
    EXPECT_EQ(stageChecks(), (std::vector<std::string>{"StageFailed 2/3 #1", "StagePassed 3/3 #1"}));
    // The second floor complete: the one above it is coming soon and is not checked.
    inventory.addQuantity("star-003", 1);
    inventory.addQuantity("star-004", 1);
    floors.checkRequirements();
    EXPECT_EQ(stageChecks().size(), 2u);
}

TEST_F(FloorsReports, TheLastFloorChecksItself) {
    // No floor follows f2 here, so its completion cannot lead to a check of the one above and it
    // is checked against its own requirement.
    load(R"(<floors>
      <Floor id="f1" xml="floorA"/>
      <Floor id="f2" xml="floorB" unlockKey="unlock-2">
        <Requirements><Requirement type="stars" options='{"key":"stars","quantity":5}'/></Requirements>
      </Floor>
    </floors>)");
    // Bought open and finished before the floor below.
    inventory.addQuantity("unlock-2", 1);
    inventory.addQuantity("star-003", 1);
    inventory.addQuantity("star-004", 1);
    inventory.addQuantity(CatalogItemKey::STARS, 2);
    floors.checkRequirements();
    // The key has already opened the floor, yet the result is a failure: the stars are compared on
    // their own, 2 against 5. The first floor is not complete and adds no report.
    EXPECT_EQ(stageChecks(), std::vector<std::string>{"StageFailed 2/5 #1"});
}

TEST_F(FloorsReports, PreparingALevelStartsTheLevelSummaryOverAndTimesTheLoading) {
    load();
    ILevelCompleteSummary& summary = facade->collector()->levelCompleteSummury();
    summary.score = 70;
    summary.numberPurchasedItems = 2;
    floors.prepeareLevel(0);
    // The scripted assets do not move with the clock, so this adds 2600 ms to the loading time
    // without finishing anything.
    runtime.advance(2600);
    EXPECT_EQ(summary.score, 70) << "the level file is still loading";
    finishLoading();
    // The old numbers are dropped when the level is ready, not when its preparation begins.
    EXPECT_EQ(summary.score, 0);
    EXPECT_EQ(summary.numberPurchasedItems, 0);
    ASSERT_EQ(ready.size(), 1u);
    EXPECT_EQ(summary.timeOfLevelLoading, 2) << "whole seconds, the fraction cut";
}

// The floors list and floor files as shipped: they load without faults and every level prepares from its
// baked file with store weapons the shipped store sells.
TEST(ShippedFloors, LoadAndEveryLevelPrepares) {
    ProgressFixture progress;
    const std::filesystem::path content = QUORVALE_BAKED_CONTENT;
    // A file starting with "<" is taken as plain XML and any other is unpacked first. A missing
    // file fails the test and gives an empty text.
    auto baked = [&](const std::string& path) {
        auto bytes = platform::Files::read(content / "assets/config" / path);
        EXPECT_TRUE(bytes.has_value()) << path;
        return bytes ? (bytes->front() == '<' ? *bytes : TEAEncryption::inflateXml(*bytes)) : std::string();
    };
    // Loaded for the last check of the test, which looks up every weapon the levels offer.
    progress.loadStore(baked("store/store.xml"));
    ScriptedAssets assets;
    assets.add("floors", baked("floors.xml"));
    for (int n = 1; n <= 7; ++n)
        assets.add("floor" + std::to_string(n), baked("floor/floor" + std::to_string(n) + ".xml"));
    ScriptedSounds sounds;
    sounds.loaded = true;
    CommonManager::instance().setSoundManager(&sounds);
    // Level files are read from the baked content itself, while the scripted assets stand in for
    // the level atlas.
    platform::Files::setApplicationFolder(content);
    FloorsManager floors;
    floors.initialize(&assets);
    floors.deserialize(*assets.getConfigXML("floors"));
    EXPECT_TRUE(floors.configurationErrors().empty()) << ::testing::PrintToString(floors.configurationErrors());
    EXPECT_TRUE(floors.getFloorById("floor7")->isComingSoon());
    EXPECT_EQ(floors.lastLevel(), "060");
    std::vector<LevelReadyData> ready;
    floors.addEventListener(FloorConfiguratorEvent::LEVEL_READY, &ready,
                            [&](platform::Event& event) { ready.push_back(*event.dataAs<LevelReadyData>()); });
    const int levels = static_cast<int>(floors.levelSettings().size());
    EXPECT_EQ(levels, 60);
    for (int index = 0; index < levels; ++index) {
        SCOPED_TRACE(index);
        // Each level is brought to its end before the next begins, so the result just added
        // belongs to this index.
        floors.prepeareLevel(index);
        assets.finishQueue();
        // Stops at the first level that gives no result, since the lines below read the last one.
        ASSERT_EQ(ready.size(), static_cast<std::size_t>(index + 1));
        EXPECT_TRUE(ready.back().ready) << ready.back().error;
        auto config = floors.getLevelConfig(index);
        ASSERT_NE(config, nullptr);
        EXPECT_GT(config->time(), 0);
        EXPECT_EQ(config->stars().size(), 3u);
        // A level may offer a weapon only if the shipped store has an entry for it.
        for (const std::string& key : config->storeItems()) EXPECT_NE(progress.store.getPuItem(key), nullptr) << key;
    }
    CommonManager::instance().setSoundManager(nullptr);
    platform::Files::setApplicationFolder({});
}

}  // namespace
}  // namespace quorvale
