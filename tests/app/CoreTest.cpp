/*
 * Tests the small core classes that the rest of the app leans on: the registry of managers, the
 * log categories, the in-memory depot and the frame-rate coefficient. The registry is one object
 * per process and holds plain pointers, so the tests empty the slots they fill. The timing tests
 * drive a Runtime with a manual clock, frame by frame, and read the coefficient that DeviceUtils
 * derives from the recent frame times.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/api/AdsManager.hpp"
#include "app/api/IAnalyticsManager.hpp"
#include "app/api/IConfigsManager.hpp"
#include "app/api/IDailyRewardsManager.hpp"
#include "app/api/IEnginePlayLogger.hpp"
#include "app/api/IFloorsManager.hpp"
#include "app/api/IInAppPurchaseManager.hpp"
#include "app/api/IKivAssetManager.hpp"
#include "app/api/IKivFlumpAnimationMaster.hpp"
#include "app/api/IKivPanelManager.hpp"
#include "app/api/ILogManagerConfig.hpp"
#include "app/api/IMBXAdsManager.hpp"
#include "app/api/INotificationManager.hpp"
#include "app/api/IObjectDeserializable.hpp"
#include "app/api/IObjectSerializable.hpp"
#include "app/api/IRageManager.hpp"
#include "app/api/ISocialManager.hpp"
#include "app/api/ISoundManager.hpp"
#include "app/api/IStandAloneNetworkManager.hpp"
#include "app/api/IStore.hpp"
#include "app/api/IUserData.hpp"
#include "app/api/IUserInventory.hpp"
#include "app/core/CommonConstants.hpp"
#include "app/core/CommonManager.hpp"
#include "app/core/Depot.hpp"
#include "app/core/DepotKey.hpp"
#include "app/core/DeviceUtils.hpp"
#include "app/core/LogCategory.hpp"
#include "platform/Runtime.hpp"

namespace quorvale {
namespace {

// ---- Registry ----

class OtherInterstitials : public IAdsManager {
public:
    // Does nothing; the class is needed only as an IAdsManager that is not an AdsManager.
    void initialize(platform::DisplayObjectContainer*) override {}
};
// A subclass must pass the slot's type check just as AdsManager itself does.
class TunedAdsManager : public AdsManager {};

TEST(CommonManager, SlotsStartEmptyAndKeepWhatIsSet) {
    auto& registry = CommonManager::instance();
    EXPECT_EQ(&registry, &CommonManager::instance());
    EXPECT_EQ(registry.network(), nullptr);
    EXPECT_EQ(registry.depot(), nullptr);

    Depot first;
    Depot second;
    registry.setDepot(&first);
    EXPECT_EQ(registry.depot(), &first);
    registry.setDepot(&second);
    EXPECT_EQ(registry.depot(), &second);
    // The depots are local objects, so the slot is emptied before they go out of scope.
    registry.setDepot(nullptr);
    EXPECT_EQ(registry.depot(), nullptr);
}

TEST(CommonManager, ChartboostSlotKeepsOnlyAnAdsManager) {
    auto& registry = CommonManager::instance();
    AdsManager ads;
    registry.setChartboostManager(&ads);
    EXPECT_EQ(registry.chartboostManager(), &ads);

    // Another implementation of the interface empties the slot, even over a kept AdsManager.
    OtherInterstitials other;
    registry.setChartboostManager(&other);
    EXPECT_EQ(registry.chartboostManager(), nullptr);

    TunedAdsManager derived;
    registry.setChartboostManager(&derived);
    // The cast compares both sides as pointers to the interface, the type in which the slot hands
    // the object out.
    EXPECT_EQ(registry.chartboostManager(), static_cast<IAdsManager*>(&derived));

    registry.setChartboostManager(nullptr);
    EXPECT_EQ(registry.chartboostManager(), nullptr);
}

TEST(CommonConstants, StartValues) {
    EXPECT_EQ(CommonConstants::ASSETS_SCALE_FACTOR, 2);
    EXPECT_EQ(CommonConstants::STAGE_WIDTH, 0);
    EXPECT_EQ(CommonConstants::SHOW_ADS, 1);
}

// ---- Log categories ----

TEST(LogCategory, NamesAreUnique) {
    EXPECT_EQ(LogCategory::forName("CHEAT"), &LogCategory::CHEAT);
    EXPECT_EQ(LogCategory::forName("DEFAULT")->name(), "DEFAULT");
    EXPECT_EQ(LogCategory::forName("PLAYTEST"), &LogCategory::PLAYTEST);
    EXPECT_EQ(LogCategory::forName("NEVER_MADE"), nullptr);

    try {
        // The constructor itself enters the name in the register, so the duplicate is refused by
        // an exception and no second object comes into being.
        LogCategory again("DEFAULT");
        FAIL() << "a second DEFAULT was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "PlayLogCategories must have unique names");
    }
    // The refused duplicate must not have pushed out or removed the first category.
    EXPECT_EQ(LogCategory::forName("DEFAULT"), &LogCategory::DEFAULT);

    {
        LogCategory balance("BALANCE");
        EXPECT_EQ(LogCategory::forName("BALANCE"), &balance);
        // The failed temporary must leave the name with balance, which gives it up only when the
        // block ends.
        EXPECT_THROW(LogCategory("BALANCE"), std::logic_error);
    }
    // A category that is gone frees its name.
    EXPECT_EQ(LogCategory::forName("BALANCE"), nullptr);
    LogCategory balanceAgain("BALANCE");
    EXPECT_EQ(LogCategory::forName("BALANCE"), &balanceAgain);
}

// ---- Depot ----

TEST(Depot, CountsLevelStartsForTheLaunch) {
    Depot depot;
    EXPECT_TRUE(depot.getData(DepotKey::NUM_PLAYS).is_null());
    // An unset key reads as null, and get<int>() on null throws, so the counter has to be set to 0
    // before it can be counted up.
    depot.setData(DepotKey::NUM_PLAYS, 0);
    EXPECT_EQ(depot.getData(DepotKey::NUM_PLAYS), 0);
    for (int i = 0; i < 3; ++i) depot.setData(DepotKey::NUM_PLAYS, depot.getData(DepotKey::NUM_PLAYS).get<int>() + 1);
    EXPECT_EQ(depot.getData(DepotKey::NUM_PLAYS), 3);
    depot.setData("anything", {{"a", 1}});
    EXPECT_EQ(depot.getData("anything")["a"], 1);
    depot.destroy();
    EXPECT_TRUE(depot.getData(DepotKey::NUM_PLAYS).is_null());
}

// ---- Frame timing ----

class DeviceUtilsTest : public ::testing::Test {
protected:
    // The clock moves before the frame runs, so each frame sees a span of intervalMs since the one
    // before.
    void frames(int count, std::uint64_t intervalMs) {
        for (int i = 0; i < count; ++i) {
            clock->advance(intervalMs);
            runtime.runFrame();
        }
    }

    // The order of these members matters: the runtime is built from the clock, and the sampler
    // from the runtime.
    std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>(0);
    platform::Runtime runtime{clock};
    // The target is 16 ms a frame, and the mean is taken over the last 40 frames.
    DeviceUtils utils{runtime, 16, 40};
};

TEST_F(DeviceUtilsTest, IsOneBeforeAnyFrame) {
    EXPECT_EQ(utils.fpsCoef(), 1.0);
    EXPECT_EQ(utils.targetTimeSpan(), 16);
}

TEST_F(DeviceUtilsTest, SteadyFrameRates) {
    struct Case {
        std::uint64_t interval;
        double coef;
    };
    // The coefficient is the mean frame time divided by 16, held between 1 and 2. So 20 ms gives
    // 1.25; 10 ms would give 0.625 and is raised to 1; 33 ms would give 2.0625 and is lowered to
    // 2.
    for (Case c : {Case{16, 1.0}, Case{17, 1.0625}, Case{20, 1.25}, Case{10, 1.0}, Case{33, 2.0}, Case{40, 2.0}}) {
        // Forty frames fill the ring, so nothing of the previous case is left in the mean.
        frames(40, c.interval);
        EXPECT_DOUBLE_EQ(utils.fpsCoef(), c.coef) << c.interval << " ms frames";
        // Reading must not change the result, as several callers may ask within one frame.
        EXPECT_DOUBLE_EQ(utils.fpsCoef(), c.coef) << "second read in the same frame";
    }
}

TEST_F(DeviceUtilsTest, MeanIsRoundedHalfUp) {
    frames(20, 16);
    frames(20, 17);  // mean 16.5 ms
    // The mean is rounded to whole milliseconds before the division: 16.5 becomes 17, and further
    // down 16.25 becomes 16.
    EXPECT_DOUBLE_EQ(utils.fpsCoef(), 17.0 / 16.0);
    frames(20, 16);
    frames(10, 16);
    frames(10, 17);  // 30 x 16 + 10 x 17: mean 16.25 ms
    EXPECT_DOUBLE_EQ(utils.fpsCoef(), 1.0);
}

TEST_F(DeviceUtilsTest, RealSixtyFramesASecondAlternates16And17) {
    // The runtime's own frame times at 60 frames a second: 16.67 ms on average, rounded to 17.
    clock->set(0);
    runtime.advance(2000);
    EXPECT_DOUBLE_EQ(utils.fpsCoef(), 1.0625);
}

TEST_F(DeviceUtilsTest, OneLongFrameDoesNotPinTheCoefficient) {
    frames(40, 16);
    // Counted in full, this frame would give a mean of (39 x 16 + 1300) / 40 = 48.1 ms and drive
    // the coefficient to its upper limit of 2.
    frames(1, 1300);  // a load hitch
    EXPECT_DOUBLE_EQ(utils.fpsCoef(), 1.0);
    // After 39 more frames the long one would still be the oldest of the last 40, so this checks
    // the whole time it could have an effect.
    frames(39, 16);
    EXPECT_DOUBLE_EQ(utils.fpsCoef(), 1.0);
    // A run of slow frames still reaches the clamp.
    frames(40, 50);
    EXPECT_DOUBLE_EQ(utils.fpsCoef(), 2.0);
}

// Measured from zero, the first frame would seem to last 5016 ms. The coefficient is checked after
// each of ten frames, while the ring is not yet full.
TEST(DeviceUtilsLaunch, FirstFrameLongAfterLaunch) {
    auto clock = std::make_shared<platform::ManualClock>(5000);  // the first frame comes 5 s after launch
    platform::Runtime runtime(clock);
    DeviceUtils utils(runtime, 16, 40);
    for (int i = 0; i < 10; ++i) {
        clock->advance(16);
        runtime.runFrame();
        EXPECT_DOUBLE_EQ(utils.fpsCoef(), 1.0) << "frame " << i;
    }
}

TEST_F(DeviceUtilsTest, ActivationStartsTheRingAfresh) {
    frames(40, 40);
    EXPECT_DOUBLE_EQ(utils.fpsCoef(), 2.0);

    runtime.deactivate();
    clock->advance(10 * 60 * 1000);  // suspended: no frames for ten minutes
    runtime.activate();
    // No frame has run since activation, so the 2.0 from the old samples must already be gone.
    EXPECT_DOUBLE_EQ(utils.fpsCoef(), 1.0);
    // Measured from the last frame before the suspension, this one would last more than ten
    // minutes.
    frames(1, 16);
    EXPECT_DOUBLE_EQ(utils.fpsCoef(), 1.0);
    frames(39, 16);
    EXPECT_DOUBLE_EQ(utils.fpsCoef(), 1.0);

    // The sampler goes on measuring after the fresh start.
    frames(40, 20);
    EXPECT_DOUBLE_EQ(utils.fpsCoef(), 1.25);
}

TEST_F(DeviceUtilsTest, DestroyStopsSampling) {
    frames(40, 20);
    utils.destroy();
    frames(40, 40);
    // The last value, 20 / 16, stays readable after destroy(); the 40 ms frames that followed did
    // not count.
    EXPECT_DOUBLE_EQ(utils.fpsCoef(), 1.25);
    EXPECT_FALSE(runtime.hasEventListener(platform::Runtime::ENTER_FRAME));
}

}  // namespace
}  // namespace quorvale
