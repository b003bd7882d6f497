/*
 * Checks how swipe schemes are read from XML whose scheme attribute holds a JSON list of sectors,
 * and how faults in them are returned and logged. The catalogue of schemes is shared by all
 * SwipeSchemesStorage objects, while the reference density belongs to the single storage that read
 * it. A GestureController passes its gestures element to such a storage, and its detectors take
 * their sectors and density factor from there. Because the catalogue outlives a storage, the
 * fixture resets it around each test, and the table of faulty configurations also resets it for
 * each row.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "GestureTestSupport.hpp"
#include "app/utils/Log.hpp"
#include "toolkit/touch/GesturesConfig.hpp"
#include "toolkit/touch/SchemeData.hpp"
#include "toolkit/touch/SwipeGestureDetector.hpp"

namespace quorvale {
namespace {

using namespace quorvale::testing;

using Schemes = GestureFixture;

// The search resumes one character after the start of a match, so overlapping matches count too:
// "aa" occurs twice in "aaa".
int occurrences(const std::string& text, const std::string& part) {
    int n = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST_F(Schemes, ReadsIdsSectorsAndDensity) {
    SwipeSchemesStorage storage;
    // This holds only because the fixture has emptied the shared catalogue; a new storage would
    // otherwise see the schemes of an earlier test.
    EXPECT_EQ(storage.getScheme("default"), nullptr);  // nothing read yet
    auto faults = storage.deserialize(
        xml("<swipes dpi='240'>"
            "<swipe id='default' "
            "scheme='{\"json\":[{\"from\":10.9,\"to\":20.2,\"key\":\"top\",\"distance\":4.5,\"velocity\":3}]}'/>"
            "<swipe id='rageList' "
            "scheme='{\"json\":[{\"from\":0,\"to\":360,\"key\":\"bottom\",\"distance\":1}]}'/>"
            "<swipe id='default' scheme='{\"json\":[{\"from\":1,\"to\":2,\"key\":\"left\",\"distance\":2}]}'/>"
            "</swipes>"));
    EXPECT_TRUE(faults.empty());
    EXPECT_DOUBLE_EQ(storage.dpi(), 240);
    const SchemeData* rage = storage.getScheme("rageList");
    ASSERT_NE(rage, nullptr);
    ASSERT_EQ(rage->scheme().size(), 1u);
    // 360 is accepted as an upper end, although degree slots run from 0 to 359.
    EXPECT_EQ(rage->scheme()[0].to, 360);
    // The rageList entry gives no velocity, and that reads as 0 and is no fault.
    EXPECT_EQ(rage->scheme()[0].velocity, 0);
    // A later swipe of the same id replaces the earlier.
    const SchemeData* def = storage.getScheme("default");
    ASSERT_NE(def, nullptr);
    ASSERT_EQ(def->scheme().size(), 1u);
    EXPECT_EQ(def->scheme()[0].key, "left");
    EXPECT_EQ(storage.getScheme("midAir"), nullptr);

    // The first default scheme above was replaced, so its fractional degrees can't be checked
    // there. A separate SchemeData reads the same sector; a false result means that no fault was
    // found.
    SchemeData cut;
    EXPECT_FALSE(
        cut.deserialize(xml("<swipe id='x' "
                            "scheme='{\"json\":[{\"from\":10.9,\"to\":20.2,\"key\":\"top\",\"distance\":4.5,"
                            "\"velocity\":3}]}'/>")));
    EXPECT_EQ(cut.id(), "x");
    // Degrees are cut to whole numbers, not rounded: 10.9 becomes 10, where rounding would give
    // 11. Distance and velocity keep their fractions.
    EXPECT_EQ(cut.scheme()[0].from, 10);
    EXPECT_EQ(cut.scheme()[0].to, 20);
    EXPECT_DOUBLE_EQ(cut.scheme()[0].distance, 4.5);
    EXPECT_DOUBLE_EQ(cut.scheme()[0].velocity, 3);
    EXPECT_FALSE(cut.deserialize(pugi::xml_node()));  // a null element is ignored
    EXPECT_EQ(cut.id(), "x");
}

TEST_F(Schemes, TheCatalogueIsTheApplicationsAndTheDensityTheInstances) {
    SwipeSchemesStorage first;
    first.deserialize(xml("<swipes dpi='100'>" + swipeXml("a", {{0, 1, "left", 1}}) + "</swipes>"));
    SwipeSchemesStorage second;
    second.deserialize(xml("<swipes dpi='200'>" + swipeXml("b", {{0, 1, "left", 1}}) + "</swipes>"));
    // The second read replaced the shared catalogue as a whole, so "a" is gone even for the
    // storage that had read it.
    EXPECT_EQ(first.getScheme("a"), nullptr);
    EXPECT_NE(first.getScheme("b"), nullptr);
    EXPECT_DOUBLE_EQ(first.dpi(), 100);
    EXPECT_DOUBLE_EQ(second.dpi(), 200);
}

// One faulty configuration and the outcome expected of it. dpiKept is false where the density
// itself can't be read, and true where only a scheme is at fault and the density remains usable.
struct BadConfig {
    const char* name;
    std::string swipes;
    const char* fault;  // a part of the message
    bool dpiKept;
};

TEST_F(Schemes, FaultyConfigurationIsReportedAndNeverLeavesAnInfiniteThreshold) {
    // The density rows wrap this valid scheme, so the density is their only fault.
    const std::string good = swipeXml("default", {{0, 359, "right", 1}});
    const std::vector<BadConfig> table = {
        {"dpi missing", "<swipes>" + good + "</swipes>", "positive dpi", false},
        {"dpi zero", "<swipes dpi='0'>" + good + "</swipes>", "positive dpi", false},
        {"dpi negative", "<swipes dpi='-160'>" + good + "</swipes>", "positive dpi", false},
        {"dpi not a number", "<swipes dpi='high'>" + good + "</swipes>", "positive dpi", false},
        {"dpi with trailing text", "<swipes dpi='160dpi'>" + good + "</swipes>", "positive dpi", false},
        {"no swipes element", "<other/>", "no swipes element", false},
        {"scheme not JSON", "<swipes dpi='160'><swipe id='default' scheme='{json: [}'/></swipes>", "not valid JSON",
         true},
        {"no json array", "<swipes dpi='160'><swipe id='default' scheme='{\"list\":[]}'/></swipes>",
         "no \"json\" array", true},
        {"entry without a key",
         "<swipes dpi='160'><swipe id='default' "
         "scheme='{\"json\":[{\"from\":0,\"to\":9,\"distance\":1}]}'/></swipes>",
         "sector 0 has no text \"key\"", true},
        {"distance as text",
         "<swipes dpi='160'><swipe id='default' "
         "scheme='{\"json\":[{\"from\":0,\"to\":9,\"key\":\"top\",\"distance\":\"far\"}]}'/></swipes>",
         "no numeric \"distance\"", true},
        {"degrees out of range",
         "<swipes dpi='160'><swipe id='default' "
         "scheme='{\"json\":[{\"from\":300,\"to\":400,\"key\":\"top\",\"distance\":1}]}'/></swipes>",
         "outside 0..360", true},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.name);
        // The catalogue and the log are global. Clearing both keeps a scheme or message of the
        // previous row from satisfying the checks of this one.
        SwipeSchemesStorage::resetCatalogue();
        Log::clear();
        GestureController controller;
        std::vector<std::string> faults;
        // The vector is declared outside because EXPECT_NO_THROW runs its statement in a block of
        // its own, and the faults are needed afterwards.
        EXPECT_NO_THROW(faults = controller.deserialize(xml("<gestures>" + c.swipes + "</gestures>")));
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find(c.fault), std::string::npos) << faults[0];
        EXPECT_NE(Log::log().find("[Gestures] " + faults[0]), std::string::npos);
        EXPECT_EQ(controller.schemeStorage()->hasDpi(), c.dpiKept);

        auto detector = std::make_shared<SwipeGestureDetector>();
        controller.addDetector(detector);
        controller.initialize(area);
        // The factor is the device density divided by the reference density, so dividing by an
        // unreadable density taken as 0 would give infinity. The factor must stay finite in every
        // row.
        EXPECT_TRUE(std::isfinite(detector->dpiCoeff()));
        // The density rows do contain a valid default scheme, but without a usable reference
        // density it is not applied either.
        EXPECT_EQ(detector->sectorAt(0), nullptr);
        EventLog log;
        log.listen(controller);
        down(10, 10);
        move(60, 10);
        frame();
        up(60, 10);
        EXPECT_TRUE(log.seen.empty());
        // The area is shared by all rows, so this controller must let go of it before the next row
        // attaches its own.
        controller.destroy();
    }
}

TEST_F(Schemes, AFaultyLaterSchemeLeavesTheEarlierAndTheOthersInPlace) {
    SwipeSchemesStorage storage;
    auto faults = storage.deserialize(xml("<swipes dpi='160'>" + swipeXml("default", {{0, 359, "right", 1}}) +
                                          "<swipe id='default' scheme='not json'/>" +
                                          swipeXml("rageList", {{0, 359, "top", 1}}) + "</swipes>"));
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("swipe scheme 'default'"), std::string::npos);
    // Only a valid later entry replaces an earlier one of the same id. The faulty one is dropped,
    // and reading goes on to rageList.
    ASSERT_NE(storage.getScheme("default"), nullptr);
    EXPECT_EQ(storage.getScheme("default")->scheme()[0].key, "right");
    EXPECT_NE(storage.getScheme("rageList"), nullptr);
}

TEST_F(Schemes, AFaultIsLoggedOncePerRun) {
    Log::clear();
    const std::string text = "<gestures><swipes dpi='160'><swipe id='twice' scheme='[oops'/></swipes></gestures>";
    for (int i = 0; i < 3; ++i) {
        GestureController controller;  // every button and list reads the same element
        // Each reader gets the fault returned to it, including the second and third; only the log
        // entry is limited to one.
        EXPECT_EQ(controller.deserialize(xml(text)).size(), 1u);
    }
    EXPECT_EQ(occurrences(Log::log(), "swipe scheme 'twice'"), 1);
}

TEST_F(Schemes, StartUpCheckTakesTheGameConfigurationsElement) {
    auto root = xml("<gameConfig><swords/><gestures><swipes dpi='160'>" + swipeXml("default", {{0, 9, "right", 1}}) +
                    "</swipes></gestures></gameConfig>");
    // docs.back() is the document that xml() has just parsed. gesturesOf wants the document and
    // not its root element, and another xml() call would change what docs.back() refers to.
    EXPECT_TRUE(GesturesConfig::load(GesturesConfig::gesturesOf(docs.back().get())).empty());
    // A temporary storage that has read nothing is enough here, because load() filled the shared
    // catalogue.
    EXPECT_NE(SwipeSchemesStorage().getScheme("default"), nullptr);
    EXPECT_EQ(root.child("gestures"), GesturesConfig::gesturesOf(docs.back().get()));

    // A null document leads to an ordinary fault from load(), not to a crash.
    auto faults = GesturesConfig::load(GesturesConfig::gesturesOf(nullptr));
    ASSERT_EQ(faults.size(), 1u);
    EXPECT_NE(faults[0].find("no swipes element"), std::string::npos);

    // Through the registry's asset manager.
    EXPECT_FALSE(GesturesConfig::fromAssets());
    ConfigOnlyAssets assets;
    // operator[] creates the document inside the map, which is needed because pugi::xml_document
    // can't be copied.
    assets.docs["gameConfig"].load_string("<gameConfig><gestures><swipes dpi='1'/></gestures></gameConfig>");
    CommonManager::instance().setAssetManager(&assets);
    EXPECT_EQ(GesturesConfig::fromAssets().child("swipes").attribute("dpi").as_int(), 1);
    // The registry holds the address of a local object, so it is cleared before the end of the
    // scope. The check above is an EXPECT, which lets control reach this line even when it fails.
    CommonManager::instance().setAssetManager(nullptr);
}

}  // namespace
}  // namespace quorvale
