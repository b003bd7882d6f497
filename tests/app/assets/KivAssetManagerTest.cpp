/*
 * Checks the asset manager from outside: files are written to temporary folders, queued by folder
 * or by address and loaded on a manual clock, and the outcome is read back through getters,
 * events, callbacks and error texts. Time moves when a test advances it, so a test can stop
 * between two items of a batch to queue more, pause, purge or destroy the manager. Two rules
 * explain many expected values: the queue is served from its end, and a failing item leaves an
 * error text while the batch still runs on to ratio 1. Pictures are decoded on a worker, and the
 * AssetPictures tests stop while one is still there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <pugixml.hpp>

#include "app/assets/AssetTestSupport.hpp"
#include "app/assets/KivAssetManager.hpp"
#include "platform/LoopQueue.hpp"
#include "platform/audio/WavBytes.hpp"
#include "platform/display/TextField.hpp"
#include "platform/display/Texture.hpp"
#include "platform/display/TextureAtlas.hpp"

namespace quorvale {
namespace {

using test::complete;
using test::progress;
using test::Report;

class AssetManager : public test::AssetFixture {
protected:
    void TearDown() override {
        // Fonts are registered with TextField and not held by the manager, so "f" would outlive
        // the test that loaded it and be found by the next one.
        platform::TextField::unregisterBitmapFont("f");
        AssetFixture::TearDown();
    }

    std::string configValue(const std::string& name, const char* attribute = "v") const {
        const pugi::xml_document* doc = assets->getConfigXML(name);
        return doc == nullptr ? "<none>" : doc->document_element().attribute(attribute).value();
    }
};

// ---- Folder scans and what each file becomes ----

TEST_F(AssetManager, FolderScanMakesAtlasesFontsAndLooseTextures) {
    write("assets/2x/panel/a.png", test::png(4, 2));
    write("assets/2x/panel/a.xml", test::kAtlasXml);
    write("assets/2x/panel/f.fnt", test::fontXml("f.png"));
    write("assets/2x/panel/f.png", test::png(8, 8));
    write("assets/2x/panel/b.png", test::png(3, 5));
    write("assets/2x/panel/sub/c.png", test::png(1, 1));
    write("assets/2x/panel/data.json", R"({"k": 7})");
    write("assets/2x/panel/readme.txt", "not an asset");
    write("assets/2x/panel/.hidden.png", test::png(1, 1));
    write("assets/2x/panel/.cache/d.png", test::png(1, 1));

    // Six entries count: a.png, a.xml, f.fnt, f.png, b.png and sub/c.png. The last one shows that
    // the scan goes down into subfolders, while .cache shows that hidden ones are left out.
    assets->enqueue("assets/2x/panel");
    EXPECT_EQ(assets->queueLength(), 6u);  // JSON, text and hidden entries are not queued
    auto ratios = loadAll();
    EXPECT_EQ(ratios.back(), 1.0);

    ASSERT_TRUE(assets->hasAtlas("a"));
    // Once the atlas is made, its picture and its description are no longer held under "a" as a
    // loose texture or a configuration document.
    EXPECT_FALSE(assets->hasTexture("a"));
    EXPECT_EQ(assets->getTexture("a"), nullptr);
    EXPECT_EQ(assets->getConfigXML("a"), nullptr);
    auto region = assets->getTexture("a_2");
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(region->width(), 2);
    // The region shares the atlas's texture source, so both draw on the same pixels.
    EXPECT_EQ(region->source(), assets->getTextureAtlas("a")->texture()->source());

    auto font = platform::TextField::getBitmapFont("f");
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->getChar(65), nullptr);
    // As with the atlas, the font takes over its page picture and its description, and neither
    // stays behind under "f".
    EXPECT_FALSE(assets->hasTexture("f"));
    EXPECT_EQ(assets->getConfigXML("f"), nullptr);

    EXPECT_TRUE(assets->hasTexture("b"));
    EXPECT_EQ(assets->getTexture("b")->height(), 5);
    EXPECT_TRUE(assets->hasTexture("c"));
    EXPECT_FALSE(assets->hasTexture("hidden"));
    EXPECT_FALSE(assets->hasTexture("d"));
    EXPECT_EQ(assets->getConfigJson("data"), nullptr);
    EXPECT_TRUE(assets->lastErrors().empty()) << errors();

    // The same JSON file queued by address is loaded.
    assets->addToLoadQueue("assets/2x/panel/data.json");
    loadAll();
    ASSERT_NE(assets->getConfigJson("data"), nullptr);
    EXPECT_EQ((*assets->getConfigJson("data"))["k"], 7);
}

TEST_F(AssetManager, TexturesAreListedByNameIgnoringCaseWithACaseSensitivePrefix) {
    // The atlas regions and the loose textures added below are mixed on purpose: the listing has
    // to merge both into one order.
    auto sheet = platform::Texture::fromColor(64, 8);
    auto atlas = std::make_shared<platform::TextureAtlas>(sheet);
    for (std::string name : {"run10", "run2", "Run3", "run1"}) atlas->addRegion(name, {0, 0, 4, 4});
    assets->addTextureAtlas("hero", atlas);
    assets->addTexture("run11", platform::Texture::fromColor(2, 2));
    assets->addTexture("walk", platform::Texture::fromColor(2, 2));

    struct Case {
        std::string prefix;
        std::vector<std::string> names;
    };
    // Names are ordered character by character, not by number, so "run10" comes before "run2".
    // Case does not count in the order, which puts "Run3" between "run2" and "walk", but it does
    // count in the prefix, so "run" leaves "Run3" out.
    for (const Case& c : {Case{"run", {"run1", "run10", "run11", "run2"}}, Case{"Run", {"Run3"}},
                          Case{"", {"run1", "run10", "run11", "run2", "Run3", "walk"}}, Case{"jump", {}}}) {
        EXPECT_EQ(assets->getTextureNames(c.prefix), c.names) << c.prefix;
        auto textures = assets->getTextures(c.prefix);
        ASSERT_EQ(textures.size(), c.names.size()) << c.prefix;
        for (std::size_t i = 0; i < textures.size(); ++i) {
            // getTextures returns its textures in the order of getTextureNames, so index i means
            // the same entry in both.
            EXPECT_EQ(textures[i], assets->getTexture(c.names[i])) << c.prefix << " " << c.names[i];
        }
    }
    // A loose texture is found before an atlas region of the same name.
    auto loose = platform::Texture::fromColor(1, 1);
    assets->addTexture("run2", loose);
    EXPECT_EQ(assets->getTexture("run2"), loose);
    // A loose texture may share its name with an atlas region, as just shown, but a second loose
    // texture under that name is refused. The same goes for a second atlas named "hero".
    EXPECT_THROW(assets->addTexture("run2", loose), std::logic_error);
    EXPECT_THROW(assets->addTextureAtlas("hero", atlas), std::logic_error);
}

TEST_F(AssetManager, SoundsOfEveryKindGoToTheSoundManagerAndTheQueueIsServedLastInFirstOut) {
    write("assets/sounds/s1.wav", test::makeWavMs(50));
    write("assets/sounds/s2.wav", test::makeWavMs(50));
    write("assets/sounds/s3.wav", test::makeWavMs(50));
    // Queued as s1, s2, s3, so the reversed list below shows that the item at the end of the queue
    // is taken first.
    for (const char* name : {"s1", "s2", "s3"}) assets->addToLoadQueue(std::string("assets/sounds/") + name + ".wav");
    loadAll();
    EXPECT_EQ(sounds.added, (std::vector<std::string>{"s3", "s2", "s1"}));

    // Folder scans take wav, ogg and mp3; a file that is no sound ends with an error.
    sounds.added.clear();
    write("assets/more/tone.wav", test::makeWavMs(20));
    write("assets/more/broken.mp3", "this is not an MP3 file at all");
    assets->enqueue("assets/more");
    // Both files are queued: the scan picks broken.mp3 by its extension, and the bad content shows
    // up when the item is loaded.
    EXPECT_EQ(assets->queueLength(), 2u);
    EXPECT_EQ(loadAll().back(), 1.0);
    EXPECT_EQ(sounds.added, (std::vector<std::string>{"tone"}));
    EXPECT_TRUE(hasError("Cannot decode the sound")) << errors();
}

// ---- Batches: progress, completion and waiters ----

TEST_F(AssetManager, ABatchReportsEachItemOneMillisecondApartAndCompletesOnce) {
    for (const char* name : {"x", "y", "z"}) write(std::string("assets/config/") + name + ".xml", "<c/>");
    assets->enqueue("assets/config");
    std::vector<double> ratios;
    assets->loadQueue([&ratios](double r) { ratios.push_back(r); });
    // With items waiting, the first report, ratio 0, is sent from inside loadQueue before the
    // clock moves.
    EXPECT_EQ(reports, std::vector<Report>{progress(0)});
    EXPECT_EQ(ratios, std::vector<double>{0});

    // One millisecond serves one item, so the ratio goes to 1/3, and the next two turns bring 2/3
    // and 1.
    runtime.advance(1);
    EXPECT_EQ(reports, (std::vector<Report>{progress(0), progress(1.0 / 3)}));
    runtime.advance(1);
    runtime.advance(1);
    // The last item's turn sends both progress 1 and the completion, in that order.
    EXPECT_EQ(reports,
              (std::vector<Report>{progress(0), progress(1.0 / 3), progress(2.0 / 3), progress(1), complete()}));
    ASSERT_EQ(ratios.size(), 4u);
    EXPECT_DOUBLE_EQ(ratios[1], 1.0 / 3);
    EXPECT_DOUBLE_EQ(ratios[2], 2.0 / 3);
    EXPECT_EQ(ratios[3], 1.0);
    EXPECT_FALSE(assets->isLoading());

    // Much more time passes to show that a finished batch repeats neither its reports nor its
    // callbacks.
    runtime.advance(500);
    EXPECT_EQ(reports.size(), 5u);
    EXPECT_EQ(ratios.size(), 4u);
    for (const char* name : {"x", "y", "z"}) EXPECT_NE(assets->getConfigXML(name), nullptr) << name;
}

TEST_F(AssetManager, EveryCallerIsCalledBackOnceItsOwnItemsHaveLoaded) {
    write("assets/config/a.xml", "<a/>");
    write("assets/config/b.xml", "<b/>");
    write("assets/other/c.xml", "<c/>");
    assets->addToLoadQueue("assets/config/a.xml");
    assets->addToLoadQueue("assets/config/b.xml");
    std::vector<double> first, second;
    // This caller owns a and b. b was queued last and is served first, so after one millisecond
    // its ratio is 1/2.
    assets->loadQueue([&first](double r) { first.push_back(r); });
    runtime.advance(1);  // b
    EXPECT_EQ(first, (std::vector<double>{0, 0.5}));

    // A second caller during the batch: its item joins the batch and is served next.
    assets->addToLoadQueue("assets/other/c.xml");
    bool cSeen = false;
    assets->loadQueue([&](double r) {
        second.push_back(r);
        // The document has to be in place by the time its caller is told 1, because callers use
        // their assets from within that callback.
        if (r == 1.0) cSeen = assets->getConfigXML("c") != nullptr;
    });
    EXPECT_EQ(second, std::vector<double>{0});
    runtime.advance(1);  // c
    EXPECT_EQ(second, (std::vector<double>{0, 1}));
    EXPECT_TRUE(cSeen);
    // c belongs to the second caller, so the first caller hears nothing when it loads.
    EXPECT_EQ(first, (std::vector<double>{0, 0.5}));
    runtime.advance(1);  // a
    EXPECT_EQ(first, (std::vector<double>{0, 0.5, 1}));
    // The events count the whole batch while each callback counts its caller's own items. After b
    // the events say 1/2; c then raises the total to 3, so the next two are 2/3 and 1.
    EXPECT_EQ(reports, (std::vector<Report>{progress(0), progress(0.5), progress(2.0 / 3), progress(1), complete()}));

    // A caller that owns nothing while a batch runs gets 1 on the next turn; the batch still
    // completes once.
    assets->addToLoadQueue("assets/config/a.xml");
    assets->addToLoadQueue("assets/config/b.xml");
    std::vector<double> owner, idle;
    assets->loadQueue([&owner](double r) { owner.push_back(r); });
    // The call before this one took both queued items, which leaves nothing for this caller to
    // own.
    assets->loadQueue([&idle](double r) { idle.push_back(r); });
    EXPECT_TRUE(idle.empty());
    // Advancing by 0 runs what is due on the next turn without moving the clock, so none of the
    // batch's items is served yet.
    runtime.advance(0);
    EXPECT_EQ(idle, std::vector<double>{1});
    runtime.advance(100);
    EXPECT_EQ(owner, (std::vector<double>{0, 0.5, 1}));
    // One completion comes from the first batch and one from this batch; the caller without items
    // adds none.
    EXPECT_EQ(std::count(reports.begin(), reports.end(), complete()), 2);
}

TEST_F(AssetManager, AnEmptyQueueCompletesOnTheNextTurn) {
    std::vector<double> ratios;
    assets->loadQueue([&ratios](double r) { ratios.push_back(r); });
    // No ratio 0 is sent when there is nothing to load, and the single 1 is held back until
    // loadQueue has returned.
    EXPECT_TRUE(ratios.empty());
    EXPECT_TRUE(reports.empty());
    runtime.advance(0);
    EXPECT_EQ(ratios, std::vector<double>{1});
    EXPECT_EQ(reports, (std::vector<Report>{progress(1), complete()}));

    // A missing folder queues nothing, is reported, and never leaves its caller waiting.
    reports.clear();
    assets->enqueue("assets/2x/panels/missing");
    // The error is recorded by enqueue itself, before any loading is asked for.
    EXPECT_TRUE(hasError("File or directory not found: 'assets/2x/panels/missing'")) << errors();
    EXPECT_EQ(loadAll(), std::vector<double>{1});
    EXPECT_EQ(reports, (std::vector<Report>{progress(1), complete()}));
}

TEST_F(AssetManager, ItemsQueuedDuringABatchJoinItAndTheRatioStaysInRange) {
    for (const char* name : {"a", "b", "c"}) write(std::string("assets/config/") + name + ".xml", "<c/>");
    assets->addToLoadQueue("assets/config/a.xml");
    assets->addToLoadQueue("assets/config/b.xml");
    std::vector<double> ratios;
    assets->loadQueue([&ratios](double r) { ratios.push_back(r); });
    runtime.advance(1);
    // c is queued without another loadQueue call, so it has to be picked up by the batch that is
    // already running.
    assets->addToLoadQueue("assets/config/c.xml");
    runtime.advance(100);
    EXPECT_NE(assets->getConfigXML("c"), nullptr);
    EXPECT_EQ(ratios.back(), 1.0);
    // The total grows from 2 to 3 after 1/2 was already reported. The caller must still get 1
    // exactly once, so code that acts on 1 does not run twice.
    EXPECT_EQ(std::count(ratios.begin(), ratios.end(), 1.0), 1);
    for (const auto& r : reports) {
        EXPECT_GE(r.ratio, 0.0);
        EXPECT_LE(r.ratio, 1.0);
    }
    EXPECT_EQ(reports.back(), complete());
}

TEST_F(AssetManager, PauseHoldsTheBatchAndResumeReloadsTheItemFromTheStart) {
    write("assets/config/a.xml", "<c v=\"old\"/>");
    write("assets/config/b.xml", "<c v=\"b\"/>");
    assets->addToLoadQueue("assets/config/a.xml");
    assets->addToLoadQueue("assets/config/b.xml");
    std::vector<double> ratios;
    assets->loadQueue([&ratios](double r) { ratios.push_back(r); });
    runtime.advance(1);  // b
    assets->pause(true);
    // A whole second would be ample for the remaining item, so the unchanged ratios show that the
    // pause holds the batch.
    runtime.advance(1000);
    EXPECT_EQ(ratios, (std::vector<double>{0, 0.5}));
    EXPECT_EQ(configValue("a"), "<none>");

    // What was on the way is read again on resumption.
    write("assets/config/a.xml", "<c v=\"new\"/>");
    assets->pause(false);
    runtime.advance(100);
    // The file was rewritten during the pause, so "new" proves that it was read after the
    // resumption and not kept from before.
    EXPECT_EQ(configValue("a"), "new");
    EXPECT_EQ(ratios, (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(std::count(reports.begin(), reports.end(), complete()), 1);

    // With no batch running, a suspension and an activation report nothing.
    reports.clear();
    assets->pause(true);
    assets->pause(false);
    // A second resumption without a pause before it is allowed and changes nothing.
    assets->pause(false);
    runtime.advance(100);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(ratios.size(), 3u);
}

TEST_F(AssetManager, PurgeDuringABatchEmptiesTheQueueAndCompletesItsCallers) {
    for (const char* name : {"a", "b", "c"}) write(std::string("assets/p/") + name + ".png", test::png(2, 2));
    assets->enqueue("assets/p");
    std::vector<double> ratios;
    assets->loadQueue([&ratios](double r) { ratios.push_back(r); });
    runtime.advance(1);
    // The scan queued c last, so it is the one item loaded before the purge.
    EXPECT_TRUE(assets->hasTexture("c"));
    // The purge drops what is loaded as well as what is queued. The caller still has to get its
    // single 1, or it would wait forever for items that are gone.
    assets->purge();
    EXPECT_EQ(assets->queueLength(), 0u);
    EXPECT_FALSE(assets->hasTexture("c"));
    runtime.advance(100);
    EXPECT_EQ(ratios.back(), 1.0);
    EXPECT_EQ(std::count(ratios.begin(), ratios.end(), 1.0), 1);
    EXPECT_EQ(reports.back(), complete());
    EXPECT_FALSE(assets->hasTexture("a"));
}

// ---- Pictures decoded off the loop ----

class AssetPictures : public AssetManager {
protected:
    // Runs the batch's next step without waiting for what the worker hands back: the picture is on its way.
    void startNextItem() {
        // With waiting on, the loop would stay for the worker's result, and the picture could be
        // back before the test gets to act.
        platform::LoopQueue::forLoop().setWaitForWork(false);
        // Moves the clock by exactly one item pause, so the next item is due and the single step
        // below starts it.
        clock->set(clock->nowMs() + KivAssetManager::kItemPauseMs);
        runtime.step();
        // The setting belongs to the loop's queue and not to this fixture. It is turned back on so
        // that a later advance waits for the worker and does not depend on how fast it is.
        platform::LoopQueue::forLoop().setWaitForWork(true);
    }
    std::shared_ptr<platform::TextureSource> atlasPicture(const std::string& name) const {
        auto atlas = assets->getTextureAtlas(name);
        // Null stands for an unknown atlas as well as for one without a texture, so callers need a
        // single check.
        return atlas && atlas->texture() ? atlas->texture()->source() : nullptr;
    }
};

TEST_F(AssetPictures, AManagerGoneBeforeItsPictureComesBackCallsNobody) {
    write("assets/p/a.png", test::png(64, 64));
    assets->addToLoadQueue("assets/p/a.png");
    std::vector<double> ratios;
    assets->loadQueue([&ratios](double r) { ratios.push_back(r); });
    startNextItem();
    EXPECT_TRUE(assets->isLoading());
    EXPECT_FALSE(assets->hasTexture("a")) << "the picture is still on the worker";
    // The manager is destroyed while the worker still has its picture, so the result comes back
    // with no owner to hand it to.
    assets.reset();
    runtime.advance(100);
    // The 0 was sent from inside loadQueue; nothing may follow it once the manager is gone.
    EXPECT_EQ(ratios, std::vector<double>{0});
    // The result was still taken off the queue, so nothing stays counted as outstanding for the
    // next test.
    EXPECT_EQ(platform::LoopQueue::forLoop().outstanding(), 0u);
}

TEST_F(AssetPictures, APictureBackWhilePausedWaitsForTheResumption) {
    write("assets/p/a.png", test::png(4, 4, 0xFF102030));
    assets->addToLoadQueue("assets/p/a.png");
    std::vector<double> ratios;
    assets->loadQueue([&ratios](double r) { ratios.push_back(r); });
    startNextItem();
    assets->pause(true);
    // The picture has ample time to come back here, but while paused the manager neither stores it
    // nor tells the caller.
    runtime.advance(1000);
    EXPECT_FALSE(assets->hasTexture("a"));
    EXPECT_EQ(ratios, std::vector<double>{0});

    // The picture held back is stored inside this call. The checks follow directly, with no turn
    // of the loop in between.
    assets->pause(false);
    ASSERT_TRUE(assets->hasTexture("a"));
    EXPECT_EQ(platform::testing::pixelAt(assets->getTexture("a")->source()->surface(), 3, 3), 0xFF102030u);
    EXPECT_EQ(ratios, (std::vector<double>{0, 1}));
    EXPECT_EQ(std::count(reports.begin(), reports.end(), complete()), 1);
}

TEST_F(AssetPictures, APictureStillOnTheWorkerAtAPurgeIsDropped) {
    write("assets/p/a.png", test::png(4, 4));
    assets->addToLoadQueue("assets/p/a.png");
    std::vector<double> ratios;
    assets->loadQueue([&ratios](double r) { ratios.push_back(r); });
    startNextItem();
    // The worker cannot be relied on to stop, so its picture may still arrive after this. It must
    // not reappear as a texture in the emptied manager.
    assets->purge();
    runtime.advance(100);
    EXPECT_FALSE(assets->hasTexture("a"));
    // The caller gets its 1 although no texture was stored: after a purge, 1 means that the wait
    // is over.
    EXPECT_EQ(ratios, (std::vector<double>{0, 1}));
    EXPECT_TRUE(assets->lastErrors().empty()) << errors();
    EXPECT_FALSE(assets->isLoading());
}

TEST_F(AssetPictures, AReleasedAtlasPictureComesBackFromItsFileAndTheAtlasStays) {
    write("assets/at/a.png", test::png(4, 2, 0xFF445566));
    write("assets/at/a.xml", test::kAtlasXml);
    assets->enqueue("assets/at");
    loadAll();
    auto source = atlasPicture("a");
    ASSERT_NE(source, nullptr) << errors();
    // Compares the files and not the path texts, which may differ when the temporary folder is
    // reached through a symbolic link.
    EXPECT_TRUE(std::filesystem::equivalent(source->origin(), app / "assets/at/a.png")) << source->origin();

    assets->releaseAtlasPicture("a");
    // The test still holds the source, so it can see that the release empties this object and does
    // not swap in another one.
    EXPECT_TRUE(source->isReleased());
    EXPECT_TRUE(assets->hasAtlas("a"));
    EXPECT_NE(assets->getTexture("a_2"), nullptr) << "names and regions stay";

    std::vector<double> ratios;
    assets->restoreAtlasPicture("a", [&ratios](double r) { ratios.push_back(r); });
    EXPECT_TRUE(ratios.empty()) << "never called back from inside the call";
    runtime.advance(1);
    EXPECT_EQ(ratios, std::vector<double>{1});
    // The pixels return to the same source object, so whatever was using it can go on without a
    // new lookup.
    ASSERT_TRUE(source->hasPixels());
    // Pixel (3, 1) is the last one of the 4x2 picture, so the check reaches its far corner.
    EXPECT_EQ(platform::testing::pixelAt(source->surface(), 3, 1), 0xFF445566u);

    // Nothing to bring back: an atlas that holds its picture, or none of that name.
    for (const char* name : {"a", "none"}) {
        SCOPED_TRACE(name);
        ratios.clear();
        assets->restoreAtlasPicture(name, [&ratios](double r) { ratios.push_back(r); });
        EXPECT_TRUE(ratios.empty());
        runtime.advance(1);
        EXPECT_EQ(ratios, std::vector<double>{1});
    }
    assets->releaseAtlasPicture("none");
    EXPECT_TRUE(assets->lastErrors().empty()) << errors();
}

TEST(AssetManagerWithoutRuntime, LoadingNeedsARuntime) {
    // This test uses no fixture, and the check makes sure that no runtime is left over from an
    // earlier test.
    ASSERT_EQ(platform::Runtime::current(), nullptr);
    KivAssetManager manager;
    // Queueing works without a runtime; it is loadQueue that needs one and throws.
    manager.addToLoadQueue("assets/config/x.xml");
    EXPECT_THROW(manager.loadQueue({}), std::logic_error);
}

// ---- Configuration documents ----

TEST_F(AssetManager, TheFirstConfigurationStoredUnderANameStays) {
    write("assets/config/gameConfig.xml", "<c v=\"1\"/>");
    assets->addToLoadQueue("assets/config/gameConfig.xml");
    loadAll();
    const pugi::xml_document* first = assets->getConfigXML("gameConfig");
    ASSERT_NE(first, nullptr);
    write("assets/config/gameConfig.xml", "<c v=\"2\"/>");
    assets->addToLoadQueue("assets/config/gameConfig.xml");
    loadAll();
    // The pointers are compared, not just the values: a caller that kept the first document still
    // points to the one in use.
    EXPECT_EQ(assets->getConfigXML("gameConfig"), first);
    EXPECT_EQ(configValue("gameConfig"), "1");

    // Within one batch the document loaded last is the one kept; the queue is served from its end.
    write("assets/d1/cfg.xml", "<c v=\"d1\"/>");
    write("assets/d2/cfg.xml", "<c v=\"d2\"/>");
    // d2's file is at the end of the queue and loads first. d1's file loads after it, so "d1" is
    // the value kept.
    assets->enqueue({"assets/d1", "assets/d2"});
    loadAll();
    EXPECT_EQ(configValue("cfg"), "d1");
}

TEST_F(AssetManager, CompressedSettingsAreReadInBothHeaderForms) {
    const std::string settings = "<settings><file name=\"floor=1::7\"/><file name=\"gameConfig\"/></settings>";
    struct Case {
        bool rawDeflate;
        char byte0;
    };
    // Both deflate forms are tried, each with a zero and a non-zero byte0, and the document read
    // must be the same in all four cases.
    for (const Case& c : {Case{false, '\0'}, Case{true, '\0'}, Case{false, '\x5A'}, Case{true, '\x7F'}}) {
        // Each case needs its own manager: the first document stored under a name stays, so a
        // shared one would go on returning the first case's result.
        auto manager = makeManager();
        write("assets/config/settings.xml", test::compressedXml(settings, c.rawDeflate, c.byte0));
        // "settings" is read as compressed here without being listed through setEncryptedXMLNames.
        manager->addToLoadQueue("assets/config/settings.xml");
        loadAll(*manager);
        const pugi::xml_document* doc = manager->getConfigXML("settings");
        ASSERT_NE(doc, nullptr) << c.rawDeflate;
        EXPECT_STREQ(doc->document_element().first_child().attribute("name").value(), "floor=1::7");
        EXPECT_TRUE(manager->lastErrors().empty());
    }
}

TEST_F(AssetManager, ListedNamesAreReadCompressedAndFilesInTheWrongFormEndWithAnError) {
    write("assets/config/floor/floor1.xml", test::compressedXml("<floor v=\"1\"/>", false));
    write("assets/config/floor/floor2.xml", "<floor v=\"2\"/>");                     // listed, but plain
    write("assets/config/floor/floor3.xml", test::compressedXml("<floor/>", true));  // compressed, not listed
    write("assets/config/floor/floor4.xml", "<floor v=\"4\"/>");
    // The list decides how a file is read, not its content. floor2 is listed and fails to
    // decompress; floor3 is not listed, so its compressed bytes go to the XML parser and fail
    // there.
    assets->setEncryptedXMLNames({"floor1", "floor2"});
    assets->enqueue("assets/config/floor");
    EXPECT_EQ(loadAll().back(), 1.0);
    EXPECT_EQ(configValue("floor1"), "1");
    EXPECT_EQ(configValue("floor2"), "<none>");
    EXPECT_EQ(configValue("floor3"), "<none>");
    EXPECT_EQ(configValue("floor4"), "4");
    // An item found by a folder scan is named in its error by its full path; one queued by address
    // is named as it was queued.
    EXPECT_TRUE(hasError("Cannot decompress '" + (app / "assets/config/floor/floor2.xml").string() + "'")) << errors();
    EXPECT_TRUE(hasError("Malformed XML in")) << errors();
    EXPECT_EQ(reports.back(), complete());
}

TEST_F(AssetManager, BrokenFilesEndTheirItemsAndTheBatchGoesOn) {
    std::string truncated = test::png(16, 16);
    // Half of a real PNG keeps a valid beginning, so this file fails later in decoding than
    // bad.png, which has no PNG header at all.
    truncated.resize(truncated.size() / 2);
    write("assets/mix/bad.png", "definitely not a picture");
    write("assets/mix/half.png", truncated);
    write("assets/mix/broken.xml", "<a><b></a>");
    write("assets/mix/good.xml", "<c v=\"ok\"/>");
    write("assets/mix/good.png", test::png(2, 2));
    write("assets/mix/broken.json", "{\"k\": ");
    assets->enqueue("assets/mix");
    // Queued by address because a folder scan passes over JSON files.
    assets->addToLoadQueue("assets/mix/broken.json");
    assets->addToLoadQueue("assets/mix/absent.xml");
    auto ratios = loadAll();
    EXPECT_EQ(ratios.back(), 1.0);
    EXPECT_EQ(std::count(ratios.begin(), ratios.end(), 1.0), 1);
    EXPECT_EQ(reports.back(), complete());
    EXPECT_EQ(configValue("good"), "ok");
    // "good" names both a document and a texture. The two kinds are held apart, so neither counts
    // as a duplicate.
    EXPECT_TRUE(assets->hasTexture("good"));
    EXPECT_FALSE(assets->hasTexture("bad"));
    EXPECT_FALSE(assets->hasTexture("half"));
    EXPECT_EQ(assets->getConfigXML("broken"), nullptr);
    EXPECT_EQ(assets->getConfigJson("broken"), nullptr);
    for (const char* part : {"Cannot decode the picture", "bad.png", "half.png", "Malformed XML in",
                             "Malformed JSON in", "Cannot read 'assets/mix/absent.xml'"}) {
        EXPECT_TRUE(hasError(part)) << part << "\n" << errors();
    }
}

TEST_F(AssetManager, ZipArchivesAreKeptAsBytesUntilRemoved) {
    // The length is given because the text contains a zero byte, where a plain C string would end.
    // 31 is the 30 bytes written out plus the literal's closing zero.
    const std::string bytes("PK\x03\x04 archive bytes\0with a zero", 31);
    write("assets/2x/logo/logoAnim.zip", bytes);
    assets->enqueue("assets/2x/logo");
    loadAll();
    ASSERT_NE(assets->getZip("logoAnim"), nullptr);
    EXPECT_EQ(*assets->getZip("logoAnim"), bytes);
    assets->removeZip("logoAnim");
    EXPECT_EQ(assets->getZip("logoAnim"), nullptr);
}

// ---- Names held twice ----

TEST_F(AssetManager, DuplicateNamesAreReportedAndTheBatchStillCompletes) {
    // The two pictures differ in size, so the width tells which copy was kept: 2 for p1, 4 for p2.
    write("assets/p1/t.png", test::png(2, 2));
    write("assets/p2/t.png", test::png(4, 4));
    assets->enqueue({"assets/p1", "assets/p2"});
    EXPECT_EQ(loadAll().back(), 1.0);
    // p2's copy is loaded first (last in, first out) and kept.
    ASSERT_TRUE(assets->hasTexture("t"));
    EXPECT_EQ(assets->getTexture("t")->width(), 4);
    EXPECT_TRUE(hasError("Duplicate texture name: t")) << errors();

    // A folder holding an atlas loaded a second time.
    write("assets/atlas/a.png", test::png(4, 2));
    write("assets/atlas/a.xml", test::kAtlasXml);
    assets->enqueue("assets/atlas");
    loadAll();
    auto atlas = assets->getTextureAtlas("a");
    ASSERT_NE(atlas, nullptr);
    // Errors and reports are cleared so that the checks below see the second load alone.
    assets->clearErrors();
    reports.clear();
    assets->enqueue("assets/atlas");
    EXPECT_EQ(loadAll().back(), 1.0);
    EXPECT_EQ(reports.back(), complete());
    EXPECT_TRUE(hasError("Duplicate texture atlas name: a")) << errors();
    // The same object is still held, so regions handed out from the first atlas stay in use.
    EXPECT_EQ(assets->getTextureAtlas("a"), atlas);
    // The second copy of a.png finds no atlas to go to and must not be left behind as a loose
    // texture, which getTexture would find before any region.
    EXPECT_FALSE(assets->hasTexture("a"));
    EXPECT_NE(assets->getTexture("a_1"), nullptr);
}

TEST_F(AssetManager, AnAtlasWithoutItsPictureIsAnError) {
    write("assets/lone/a.xml", test::kAtlasXml);
    assets->enqueue("assets/lone");
    EXPECT_EQ(loadAll().back(), 1.0);
    EXPECT_FALSE(assets->hasAtlas("a"));
    // The error names the picture as the description's imagePath gives it.
    EXPECT_TRUE(hasError("needs the picture 'a.png'")) << errors();
}

TEST_F(AssetManager, AtlasAndPictureOwnedByDifferentCallersMeetAtTheEnd) {
    // The description's caller completes first (its item is served first), while the picture is
    // still queued for the other caller: the atlas is made once the picture is there.
    write("assets/pic/a.png", test::png(4, 2));
    write("assets/desc/a.xml", test::kAtlasXml);
    assets->enqueue("assets/pic");
    std::vector<double> picture;
    // This caller owns the picture alone; the description queued next belongs to the second caller
    // and is served before it.
    assets->loadQueue([&picture](double r) { picture.push_back(r); });
    assets->enqueue("assets/desc");
    std::vector<double> description;
    assets->loadQueue([&description](double r) { description.push_back(r); });
    runtime.advance(100);
    EXPECT_EQ(description.back(), 1.0);
    EXPECT_EQ(picture.back(), 1.0);
    EXPECT_TRUE(assets->hasAtlas("a")) << errors();
    // The description waits without an error because its picture is still in the queue. In the
    // test above nothing is left to wait for, and the same situation is an error.
    EXPECT_TRUE(assets->lastErrors().empty()) << errors();
}

// ---- Removal ----

TEST_F(AssetManager, ProtectedAtlasesAreNeverRemoved) {
    for (std::string name : {"levelAtlas", "gameObjects", "other"}) {
        assets->addTextureAtlas(name, std::make_shared<platform::TextureAtlas>(platform::Texture::fromColor(4, 4)));
    }
    assets->addTexture("other", platform::Texture::fromColor(1, 1));
    assets->removeTextureAtlas("levelAtlas");
    // Passing false as the second argument does not lift the protection.
    assets->removeTextureAtlas("gameObjects", false);
    // "other" is not protected. Its removal also takes the loose texture added under the same
    // name, as the check on hasTexture shows.
    assets->removeTextureAtlas("other");
    // Removing a name that was not added is allowed and does nothing.
    assets->removeTextureAtlas("never-held");
    EXPECT_TRUE(assets->hasAtlas("levelAtlas"));
    EXPECT_TRUE(assets->hasAtlas("gameObjects"));
    EXPECT_FALSE(assets->hasAtlas("other"));
    EXPECT_FALSE(assets->hasTexture("other"));

    assets->addTexture("loose", platform::Texture::fromColor(1, 1));
    // dispose clears everything, so the protection holds against removeTextureAtlas but not here.
    assets->dispose();
    EXPECT_FALSE(assets->hasAtlas("levelAtlas"));
    EXPECT_FALSE(assets->hasTexture("loose"));
}

// ---- Files of the data update ----

TEST_F(AssetManager, UpdatedFilesReplaceTheShippedFileAtTheSamePath) {
    // Each copy of hero.png has its own size, so the width shows where it came from: 2 is the 1x
    // file, 4 the shipped 2x file and 8 the update.
    write("assets/1x/p/hero.png", test::png(2, 2));
    write("assets/2x/p/hero.png", test::png(4, 4));
    write("assets/2x/p/levelAtlas.png", test::png(4, 2));
    write("assets/2x/p/levelAtlas.xml",
          "<TextureAtlas imagePath=\"levelAtlas.png\"><SubTexture name=\"old\" x=\"0\" y=\"0\" width=\"2\" "
          "height=\"2\"/></TextureAtlas>");
    writeStorage("update1/assets/2x/p/hero.png", test::png(8, 8));
    writeStorage("update1/assets/2x/p/levelAtlas.xml",
                 "<TextureAtlas imagePath=\"levelAtlas.png\"><SubTexture name=\"new\" x=\"0\" y=\"0\" width=\"4\" "
                 "height=\"2\"/></TextureAtlas>");
    // Each entry gives a base name, the shipped path it replaces and the file to use. That file
    // may be given relative to the storage folder or as a full path inside it; an address that
    // climbs out with ".." is refused.
    const std::vector<UpdatedFile> update = {
        {"hero", "assets/2x/p/hero.png", "update1/assets/2x/p/hero.png"},
        {"levelAtlas", "assets/2x/p/levelAtlas.xml", (storage / "update1/assets/2x/p/levelAtlas.xml").string()},
        {"evil", "assets/2x/p/evil.png", "../../outside.png"},
    };
    assets->setUpdatedFiles(update);
    EXPECT_TRUE(hasError("unsafe address '../../outside.png'")) << errors();
    // The refused entry has left its error, which is cleared so that the load below can be checked
    // for having none.
    assets->clearErrors();
    // The scan walks the shipped folder, and each file found there is swapped for its update, if
    // it has one.
    assets->enqueue("assets/2x/p");
    loadAll();
    EXPECT_TRUE(assets->lastErrors().empty()) << errors();
    ASSERT_TRUE(assets->hasTexture("hero"));
    EXPECT_EQ(assets->getTexture("hero")->width(), 8);
    // The atlas description comes from the update, its picture is still the shipped one.
    ASSERT_TRUE(assets->hasAtlas("levelAtlas"));
    EXPECT_NE(assets->getTexture("new"), nullptr);
    EXPECT_EQ(assets->getTexture("old"), nullptr);
    // The update brings no picture for this atlas, so the width of 4 is that of the shipped 4x2
    // file.
    EXPECT_EQ(assets->getTextureAtlas("levelAtlas")->texture()->width(), 4);

    // The 1x copy of the same base name is not replaced.
    auto other = makeManager();
    // The entry for hero names the 2x path, so the same base name under 1x does not match it.
    other->setUpdatedFiles(update);
    other->enqueue("assets/1x/p");
    loadAll(*other);
    ASSERT_TRUE(other->hasTexture("hero"));
    EXPECT_EQ(other->getTexture("hero")->width(), 2);
}

TEST_F(AssetManager, UpdatedFilesWithoutAPathReplaceByBaseNameAndKind) {
    write("assets/config/floor/floor1.xml", "<floor v=\"shipped\"/>");
    write("assets/config/floor/floor1.png", test::png(2, 2));
    writeStorage("update2/floor1.xml", "<floor v=\"updated\"/>");
    // Queued before the table is set: the shipped file is loaded.
    assets->addToLoadQueue("assets/config/floor/floor1.xml");
    // Which file to read was settled when the address was queued, so a table set afterwards does
    // not change it. Set the table before queueing.
    assets->setUpdatedFiles({{"floor1", "", "update2/floor1.xml"}});
    loadAll();
    EXPECT_EQ(configValue("floor1"), "shipped");

    auto later = makeManager();
    // The empty path leaves base name and kind to decide: floor1.xml is replaced, while floor1.png
    // shares the name but not the kind.
    later->setUpdatedFiles({{"floor1", "", "update2/floor1.xml"}});
    later->enqueue("assets/config/floor");
    loadAll(*later);
    // Read from the second manager directly, because configValue looks at the fixture's own
    // manager.
    const pugi::xml_document* doc = later->getConfigXML("floor1");
    ASSERT_NE(doc, nullptr);
    EXPECT_STREQ(doc->document_element().attribute("v").value(), "updated");
    EXPECT_TRUE(later->hasTexture("floor1"));  // the picture of that name is not redirected
    EXPECT_TRUE(later->lastErrors().empty());
}

// ---- Texture data this build cannot decode ----

TEST_F(AssetManager, AtfTextureDataIsRejected) {
    // The length 7 keeps the zero bytes in the header: three letters, three zeros and one last
    // byte. The 32 bytes after it are filler.
    write("assets/atf/tex.atf", std::string("ATF\0\0\0\x10", 7) + std::string(32, '\x01'));
    write("assets/atf/ok.png", test::png(2, 2));
    assets->enqueue("assets/atf");
    // The scan does take .atf files, so the rejection comes when the item is loaded and the
    // picture beside it still arrives.
    EXPECT_EQ(assets->queueLength(), 2u);
    EXPECT_EQ(loadAll().back(), 1.0);
    EXPECT_FALSE(assets->hasTexture("tex"));
    EXPECT_TRUE(assets->hasTexture("ok"));
    EXPECT_TRUE(hasError("ATF compressed texture data is not supported")) << errors();
}

// ---- The baked content ----

TEST_F(AssetManager, BakedDemoFoldersGiveTheirAtlasAndFont) {
    const std::filesystem::path baked = QUORVALE_BAKED_CONTENT;
    // The baked folder exists only where the content was built, so without it the test is skipped
    // and does not fail.
    if (!std::filesystem::is_directory(baked / "assets/2x/demo")) GTEST_SKIP() << "no baked content";
    // Replaces the temporary application folder for this test; the fixture's TearDown resets the
    // setting afterwards.
    platform::Files::setApplicationFolder(baked);
    assets->enqueue({"assets/2x/demo", "assets/2x/fonts"});
    EXPECT_EQ(loadAll().back(), 1.0);
    EXPECT_TRUE(assets->lastErrors().empty()) << errors();
    ASSERT_TRUE(assets->hasAtlas("demo_atlas"));
    // Asks only for some region and not for given names, so the demo content can change without
    // breaking the test.
    EXPECT_FALSE(assets->getTextureAtlas("demo_atlas")->getNames().empty());
    EXPECT_NE(platform::TextField::getBitmapFont("demo_font"), nullptr);
    // The fixture's TearDown unregisters "f" alone, so this font has to be removed here.
    platform::TextField::unregisterBitmapFont("demo_font");
}

}  // namespace
}  // namespace quorvale
