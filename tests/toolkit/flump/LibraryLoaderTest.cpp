// Loading library archives: entry order, every fault of an archive, the paused flag, the document
// cache, the executor and the futures the loads complete.
#include <gtest/gtest.h>

#include "FlumpTestSupport.hpp"
#include "platform/display/Image.hpp"
#include "toolkit/flump/Executor.hpp"
#include "toolkit/flump/FlumpError.hpp"
#include "toolkit/flump/Movie.hpp"

namespace quorvale::flumptest {
namespace {

using flump::Executor;
using flump::Future;
using flump::FutureTask;
using flump::LibraryLoader;

// One movie "walk" showing the red image, and the image "blue" unused.
json walkDocument(const std::string& atlasFile = "atlas0.png") {
    // Two keyframes of 3 and 2 frames make walk 5 frames long. Red covers x 0 to 20 of the atlas
    // with its pivot at (10, 10), and blue begins at x 20. Other tests check these numbers, so a
    // change here has to be carried into them.
    return document(
        {movie("walk", {layer("body", {key(0, 3, {{"ref", "red"}}), key(3, 2, {{"ref", "red"}, {"loc", {10, 0}}})})})},
        {texture("red", 0, 0, 20, 20, 10, 10), texture("blue", 20, 0, 20, 20)}, atlasFile);
}

class LibraryLoaderTest : public ::testing::Test {
protected:
    // The paused flag is static and outlives a fixture object, so it is cleared before and after a
    // test. A test that sets it and leaves early through an ASSERT still hands on a cleared flag.
    void SetUp() override { LibraryLoader::paused = false; }
    void TearDown() override { LibraryLoader::paused = false; }

    std::shared_ptr<Future> load(const std::string& bytes) {
        auto future = LibraryLoader::loadBytes(bytes);
        runUntilComplete(rt, future);
        return future;
    }
    // Expects the load to fail and returns its message. EXPECT is used because the ASSERT macros
    // return without a value and cannot stand in a function that returns a string.
    std::string failureOf(const std::string& bytes) {
        auto future = load(bytes);
        EXPECT_TRUE(future->isFailure());
        return future->error();
    }

    ManualRuntime rt;
};

TEST_F(LibraryLoaderTest, LoadsWithEntriesInAnyOrder) {
    const std::string atlas = twoColourAtlas();
    // The document last, the version between the atlas and the md5, a stray file in the middle.
    const std::string bytes = test::makeZip({{"atlas0.png", atlas},
                                             {"version", "2"},
                                             {"notes.txt", "hello"},
                                             {"md5", "whatever"},
                                             {"library.json", walkDocument().dump()}});
    // The loader is made by hand so that the listener is connected before load() is called. Of the
    // five entries in the zip only notes.txt may be reported, not the atlas, version, md5 or
    // document.
    auto loader = LibraryLoader::make();
    std::vector<std::string> others;
    loader->fileLoaded.connect([&](const std::string& name, const std::string&) { others.push_back(name); });
    auto future = loader->load(bytes);
    EXPECT_FALSE(future->isComplete());  // on the executor's next tick, not inside the call
    runUntilComplete(rt, future);
    ASSERT_TRUE(future->isSuccessful()) << future->error();
    auto lib = resultLibrary(future);
    EXPECT_EQ(lib->movieSymbols(), std::vector<std::string>{"walk"});
    auto images = lib->imageSymbols();
    std::sort(images.begin(), images.end());
    EXPECT_EQ(images, (std::vector<std::string>{"blue", "red"}));
    EXPECT_EQ(others, std::vector<std::string>{"notes.txt"});

    auto image = lib->createImage("red");
    EXPECT_EQ(image->width(), 20);
    EXPECT_EQ(image->pivotX(), 10);
    EXPECT_EQ(image->name(), "red");
    auto movie = lib->createMovie("walk");
    EXPECT_EQ(movie->numFrames(), 5);
    EXPECT_EQ(lib->getImageTexture("blue")->region().x, 20);
}

TEST_F(LibraryLoaderTest, EachFaultOfAnArchiveFailsItsLoad) {
    const std::string atlas = twoColourAtlas();
    json atf = walkDocument();
    // The group's atlas still says atlas0.png while the archive of that row carries atlas0.atf.
    // The expected message is about the format, so the format has to be looked at before the atlas
    // is missed.
    atf["textureFormat"] = "atf";
    struct Row {
        std::string name;
        std::string bytes;
        std::string message;  // the start of the error
    };
    // After the atlases, archive takes the version text, whether to write the version entry and
    // whether to write the document. The version must match exactly, so a 2 followed by a line end
    // is refused. The region in the last row runs from x 30 to 30 + 20 = 50, past the edge of the
    // atlas.
    const std::vector<Row> rows = {
        {"no document", archive(walkDocument(), {{"atlas0.png", atlas}}, "2", true, false),
         "library.json missing from zip"},
        {"no version", archive(walkDocument(), {{"atlas0.png", atlas}}, "2", false), "version missing from zip"},
        {"version 3", archive(walkDocument(), {{"atlas0.png", atlas}}, "3"), "Zip is version 3 but the code needs 2"},
        {"version with a line end", archive(walkDocument(), {{"atlas0.png", atlas}}, "2\n"),
         "Zip is version 2\n but the code needs 2"},
        {"missing atlas", archive(walkDocument()), "Expected an atlas 'atlas0.png', but it wasn't in the zip"},
        {"atlas that is no image", archive(walkDocument(), {{"atlas0.png", "not a picture at all"}}),
         "Atlas 'atlas0.png' cannot be decoded"},
        {"not JSON", test::makeZip({{"library.json", "{oops"}, {"version", "2"}}), "[json.exception.parse_error"},
        {"required key missing", archive(json{{"frameRate", 24}, {"md5", ""}, {"movies", json::array()}}),
         "Required field 'textureGroups' not present"},
        {"not a zip", "PK but not really", ""},
        {"ATF atlases", archive(atf, {{"atlas0.atf", "ATF..."}}), "ATF texture atlases are not supported"},
        {"region outside its atlas", archive(document({}, {texture("big", 30, 0, 20, 20)}), {{"atlas0.png", atlas}}),
         "Texture 'big' lies outside its atlas 'atlas0.png'"},
    };
    for (const Row& row : rows) {
        const std::string error = failureOf(row.bytes);
        // The row for bytes that are not a zip has an empty message, which is a prefix of any
        // text, so this line is what demands an error text there.
        EXPECT_FALSE(error.empty()) << row.name;
        // With position 0, rfind matches at the very start alone, which makes this a prefix test.
        EXPECT_EQ(error.rfind(row.message, 0), 0u) << row.name << ": " << error;
    }
}

TEST_F(LibraryLoaderTest, EverySymbolAKeyframeShowsIsCheckedWhenTheLibraryLoads) {
    const std::string atlas = twoColourAtlas();
    const json red = texture("red", 0, 0, 20, 20);
    // "wave" shows an image of the 2x group only, which a load at scale 1 does not make.
    json otherGroup = document({movie("wave", {layer("hand", {key(0, 2, {{"ref", "red2x"}})})})}, {red});
    // The group is appended to the finished document, so red2x exists in the document but not
    // among the images the load makes. The check has to go by the symbols the library holds, not
    // by names found anywhere in the document.
    otherGroup["textureGroups"].push_back(
        {{"scaleFactor", 2},
         {"atlases", {{{"file", "atlas0@2x.png"}, {"textures", {texture("red2x", 0, 0, 20, 20)}}}}}});
    struct Row {
        std::string name;
        json document;
        std::string message;  // empty: the library loads and every movie of it can be made
    };
    // In the first row the bad symbol sits in the second keyframe, so looking at the opening
    // keyframe of a layer is not enough. The last row mixes a nested movie with an image and must
    // pass.
    const std::vector<Row> rows = {
        {"a missing image",
         document({movie("walk", {layer("body", {key(0, 2, {{"ref", "red"}}), key(2, 1, {{"ref", "ghost"}})})})},
                  {red}),
         "Movie 'walk' shows the symbol 'ghost', which the library does not hold"},
        {"a missing nested movie", document({movie("walk", {layer("body", {key(0, 2, {{"ref", "~legs"}})})})}, {red}),
         "Movie 'walk' shows the symbol '~legs'"},
        {"an image of another texture group", otherGroup, "Movie 'wave' shows the symbol 'red2x'"},
        {"an image and a nested movie that exist",
         document({movie("~legs", {layer("l", {key(0, 2, {{"ref", "red"}})})}),
                   movie("walk", {layer("body", {key(0, 2, {{"ref", "~legs"}})}),
                                  layer("top", {key(0, 2, {{"ref", "red"}})})})},
                  {red}),
         ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        auto future = load(archive(row.document, {{"atlas0.png", atlas}}));
        if (!row.message.empty()) {
            ASSERT_TRUE(future->isFailure());
            EXPECT_EQ(future->error().rfind(row.message, 0), 0u) << future->error();
            continue;
        }
        ASSERT_TRUE(future->isSuccessful()) << future->error();
        auto lib = resultLibrary(future);
        for (const std::string& symbol : lib->movieSymbols()) EXPECT_TRUE(lib->createMovie(symbol)) << symbol;
    }
}

TEST_F(LibraryLoaderTest, EntriesLargerThanTheLimitsAreRefusedBeforeTheyAreInflated) {
    auto loader = LibraryLoader::make();
    auto limits = LibraryLoader::defaultLimits();
    limits.entryBytes = 1000;
    loader->setLimits(limits);
    // The atlas is 5000 bytes long once inflated, five times the limit. It is no picture either,
    // but the error has to name the limit, so the size must be refused before any decoding.
    const std::string bytes = archive(walkDocument(), {{"atlas0.png", std::string(5000, 'x')}});
    auto future = loader->load(bytes);
    runUntilComplete(rt, future);
    ASSERT_TRUE(future->isFailure());
    EXPECT_NE(future->error().find("1000"), std::string::npos) << future->error();
}

TEST_F(LibraryLoaderTest, AnAtlasOfAnotherTextureGroupMayBeMissing) {
    json doc = walkDocument();
    // The added group has scale 2 and names an atlas the archive lacks. The load takes the scale 1
    // group, so the absent file is not asked for; a missing atlas of the chosen group is a
    // failure, as the table of faults above shows.
    doc["textureGroups"].push_back(
        {{"scaleFactor", 2}, {"atlases", {{{"file", "atlas0@2x.png"}, {"textures", json::array()}}}}});
    auto future = load(archive(doc, {{"atlas0.png", twoColourAtlas()}}));
    EXPECT_TRUE(future->isSuccessful()) << future->error();
}

TEST_F(LibraryLoaderTest, ALibraryWithoutAtlasesHoldsMoviesOnly) {
    auto future = load(archive(document({movie("empty", {layer("l", {key(0, 2)})})})));
    ASSERT_TRUE(future->isSuccessful()) << future->error();
    auto lib = resultLibrary(future);
    EXPECT_TRUE(lib->imageSymbols().empty());
    EXPECT_EQ(lib->createMovie("empty")->numFrames(), 2);
    EXPECT_FALSE(lib->atlasesSkipped());
}

TEST_F(LibraryLoaderTest, WhilePausedTheAtlasesAreSkipped) {
    LibraryLoader::paused = true;
    auto future = load(archive(walkDocument(), {{"atlas0.png", twoColourAtlas()}}));
    // The walk movie shows red, which this library does not hold, yet the load succeeds. The check
    // of keyframe symbols must let missing images through when the atlases were skipped, and the
    // fault appears at createMovie instead.
    ASSERT_TRUE(future->isSuccessful()) << future->error();
    auto lib = resultLibrary(future);
    EXPECT_TRUE(lib->atlasesSkipped());
    EXPECT_TRUE(lib->imageSymbols().empty());
    EXPECT_EQ(lib->movieSymbols(), std::vector<std::string>{"walk"});
    try {
        lib->createMovie("walk");
        FAIL() << "a movie of missing images was made";
    } catch (const flump::FlumpError& e) {
        EXPECT_STREQ(e.what(), "No such id 'red'");
    }
}

TEST_F(LibraryLoaderTest, TheSameArchiveTwiceIsParsedOnceAndOwnsSeparateTextures) {
    const std::string bytes = archive(walkDocument(), {{"atlas0.png", twoColourAtlas()}});
    std::vector<const flump::LibraryMold*> molds;
    auto loadObserved = [&] {
        auto loader = LibraryLoader::make();
        loader->libraryMoldLoaded.connect([&](const flump::LibraryMold& m) { molds.push_back(&m); });
        auto future = loader->load(bytes);
        runUntilComplete(rt, future);
        return resultLibrary(future);
    };
    auto first = loadObserved();
    auto second = loadObserved();
    ASSERT_EQ(molds.size(), 2u);
    EXPECT_EQ(molds[0], molds[1]);  // the cached document
    auto firstTexture = first->getImageTexture("red");
    auto secondTexture = second->getImageTexture("red");
    // The parsed document is shared, but each library has its own texture source. That is what
    // lets one library be disposed without taking the images of the other.
    EXPECT_NE(firstTexture->source(), secondTexture->source());

    // A weak pointer watches the source without keeping it alive. The test's own texture also
    // holds the source, so it is reset first; otherwise expired() would stay false after the
    // dispose.
    std::weak_ptr<platform::TextureSource> firstSource = firstTexture->source();
    firstTexture.reset();
    first->dispose();
    EXPECT_TRUE(firstSource.expired()) << "a disposed library lets its atlas go";
    EXPECT_EQ(second->createMovie("walk")->numFrames(), 5);
    EXPECT_EQ(second->createImage("red")->texture()->source(), secondTexture->source());
}

TEST_F(LibraryLoaderTest, TheCacheTellsArchivesWithTheSameEntryNamesApart) {
    // Both archives name their document "library.json" and their atlas "atlas0.png".
    const std::string atlas = twoColourAtlas();
    // The two documents differ in movie name and length while the entry names and the atlas bytes
    // are the same. A cache keyed by entry name would give the second load the movie alpha.
    auto a = load(archive(document({movie("alpha", {layer("l", {key(0, 2)})})}), {{"atlas0.png", atlas}}));
    auto b = load(archive(document({movie("beta", {layer("l", {key(0, 3)})})}), {{"atlas0.png", atlas}}));
    EXPECT_EQ(resultLibrary(a)->movieSymbols(), std::vector<std::string>{"alpha"});
    EXPECT_EQ(resultLibrary(b)->movieSymbols(), std::vector<std::string>{"beta"});
}

TEST_F(LibraryLoaderTest, ADisposedLibraryRefusesEverything) {
    auto lib = resultLibrary(load(archive(walkDocument(), {{"atlas0.png", twoColourAtlas()}})));
    lib->dispose();
    // dispose() itself is among the calls, so a second dispose is an error and not a silent
    // repeat.
    for (const auto& call :
         std::vector<std::function<void()>>{[&] { lib->dispose(); }, [&] { lib->createMovie("walk"); },
                                            [&] { lib->movieSymbols(); }, [&] { lib->getImageTexture("red"); }}) {
        try {
            call();
            ADD_FAILURE() << "no error";
        } catch (const flump::FlumpError& e) {
            EXPECT_STREQ(e.what(), "This Library has been disposed");
        }
    }
}

TEST_F(LibraryLoaderTest, SymbolLookupErrors) {
    auto lib = resultLibrary(load(archive(walkDocument(), {{"atlas0.png", twoColourAtlas()}})));
    // The return type is written out so that the message is copied into a string. Deduced from the
    // returns, it would be a plain pointer into an exception that is gone once the handler ends.
    auto errorOf = [](const std::function<void()>& f) -> std::string {
        try {
            f();
        } catch (const flump::FlumpError& e) {
            return e.what();
        }
        return "";
    };
    EXPECT_EQ(errorOf([&] { lib->createMovie("nope"); }), "No such id 'nope'");
    EXPECT_EQ(errorOf([&] { lib->createImage("walk"); }), "walk is not an Image");
    EXPECT_EQ(errorOf([&] { lib->getImageTexture("walk"); }), "walk is not an Image");
    EXPECT_EQ(errorOf([&] { lib->createMovie("red"); }), "red is not a Movie");
}

TEST_F(LibraryLoaderTest, AFailingListenerDoesNotStopTheLoadsThatFollow) {
    const std::string bytes = archive(walkDocument(), {{"atlas0.png", twoColourAtlas()}});
    // With a limit of 1 the second load waits for the first, so a listener error that kept the
    // slot taken would leave second incomplete.
    auto executor = Executor::create(1);
    auto first = LibraryLoader::loadBytes(bytes, executor);
    auto second = LibraryLoader::loadBytes(bytes, executor);
    int completions = 0;
    first->completed().connect([&](Future&) { ++completions; });
    first->succeeded().connect([](const std::any&) { throw std::runtime_error("listener fault"); });
    bool thrown = false;
    // The listener's error comes out of rt.advance(), so it is caught here and the loop steps
    // again. The bound of 100 steps ends the loop if the second load does not complete, and the
    // expectations below then fail.
    for (int i = 0; i < 100 && !second->isComplete(); ++i) {
        try {
            rt.advance(1);
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "listener fault");
            thrown = true;
        }
    }
    EXPECT_TRUE(thrown) << "the listener's error is not swallowed";
    EXPECT_TRUE(first->isSuccessful());
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(second->isSuccessful()) << "the executor moved on to the next load";
    EXPECT_TRUE(executor->isIdle());
}

TEST(FlumpExecutor, RunsTasksInOrderWithinItsLimit) {
    ManualRuntime rt;
    auto executor = Executor::create(1);
    std::vector<std::shared_ptr<FutureTask>> held;
    std::vector<int> started;
    std::vector<std::shared_ptr<FutureTask>> futures;
    for (int i = 0; i < 3; ++i) {
        // The task keeps its future and returns without completing it, so it holds the executor's
        // one slot until the test completes it. i is captured by value because a task may run
        // after the loop has ended.
        futures.push_back(executor->submit(Executor::Task([&, i](FutureTask& f) {
            started.push_back(i);
            held.push_back(std::static_pointer_cast<FutureTask>(f.shared_from_this()));
        })));
    }
    rt.advance(5);
    EXPECT_EQ(started, std::vector<int>{0});  // one at a time
    // Completing the first task starts the next within the same call, with no tick in between. The
    // text is wrapped in std::string because any_cast needs the exact stored type; a bare literal
    // would be stored as a const char* and the cast would throw.
    held[0]->succeed(std::string("done"));
    EXPECT_EQ(started, (std::vector<int>{0, 1}));
    EXPECT_EQ(std::any_cast<std::string>(futures[0]->result()), "done");
    // A failure frees the slot just as a success does, so the third task starts here too.
    held[1]->fail("bad");
    EXPECT_TRUE(futures[1]->isFailure());
    EXPECT_EQ(futures[1]->error(), "bad");
    EXPECT_EQ(started.size(), 3u);
    // A second completion of a complete future changes nothing.
    EXPECT_FALSE(held[0]->fail("late"));
    EXPECT_TRUE(futures[0]->isSuccessful());
}

TEST(FlumpExecutor, ATaskThatThrowsFailsItsFutureAndTheNextOneRuns) {
    ManualRuntime rt;
    auto executor = Executor::create(1);
    // An exception from a task ends in its future as the error text and does not come out of
    // rt.advance(), unlike a listener's exception.
    auto bad = executor->submit(Executor::Task([](FutureTask&) { throw std::runtime_error("task fault"); }));
    auto good = executor->submit(Executor::Task([](FutureTask& f) { f.succeed(); }));
    rt.advance(5);
    EXPECT_EQ(bad->error(), "task fault");
    EXPECT_TRUE(good->isSuccessful());
    EXPECT_TRUE(executor->isIdle());
}

TEST(FlumpExecutor, ShutdownAndShutdownNow) {
    ManualRuntime rt;
    auto executor = Executor::create(1);
    int terminated = 0;
    executor->terminated().connect([&](Executor&) { ++terminated; });
    std::shared_ptr<FutureTask> running;
    executor->submit(
        Executor::Task([&](FutureTask& f) { running = std::static_pointer_cast<FutureTask>(f.shared_from_this()); }));
    auto queued = executor->submit(Executor::Task([](FutureTask& f) { f.succeed(); }));
    rt.advance(2);
    // shutdownNow() cancels and returns the task that had not started and leaves the running one
    // alone. Termination waits for that one, so the signal comes with its completion and not with
    // the shutdown.
    auto dropped = executor->shutdownNow();
    EXPECT_EQ(dropped.size(), 1u);
    EXPECT_TRUE(queued->isCancelled());
    EXPECT_EQ(terminated, 0);  // one still runs
    EXPECT_THROW(executor->submit(Executor::Task([](FutureTask&) {})), flump::FlumpError);
    running->succeed();
    EXPECT_EQ(terminated, 1);
    EXPECT_TRUE(executor->isTerminated());
    executor->shutdown();
    EXPECT_EQ(terminated, 1);  // once
}

TEST(FlumpExecutor, CallbackTasksCompleteThroughTheirCallbacks) {
    ManualRuntime rt;
    auto executor = Executor::create();
    // Naming the type CallbackTask picks the form that gets two functions in place of the future.
    // The 7 is stored as an int and has to be read back as an int.
    auto ok = executor->submit(Executor::CallbackTask(
        [](std::function<void(std::any)> succeed, std::function<void(std::string)>) { succeed(7); }));
    auto bad = executor->submit(Executor::CallbackTask(
        [](std::function<void(std::any)>, std::function<void(std::string)> fail) { fail("no"); }));
    rt.advance(2);
    EXPECT_EQ(std::any_cast<int>(ok->result()), 7);
    EXPECT_EQ(bad->error(), "no");
}

}  // namespace
}  // namespace quorvale::flumptest
