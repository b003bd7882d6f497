#include <gtest/gtest.h>

#include "screens/rage/RageRules.hpp"

namespace quorvale {
namespace {

using RageRules::Advert;

struct RowsCase {
    int rage;
    int obtained;
    bool succeeded;
    std::vector<int> newPowers;  // power indices, ascending
    int pointerPower;
    int scrollIndex;
};

TEST(RageRules, RowsMarkTheNewPowersThePointerAndTheFirstScroll) {
    constexpr int count = 13;
    const std::vector<RowsCase> cases{
        {5, 3, true, {2, 3, 4}, 1, 8},   // after a win: the pointer stays on the highest power charged before
        {2, 2, true, {0, 1}, 0, 11},     // the pointer would fall below power 0: the bottom row takes it
        {0, 0, true, {}, 0, 12},         // from the level select with nothing charged: bottom row, scrolled to it
        {4, 0, false, {}, 3, 9},         // after a fail: nothing new, the pointer on the highest charged power
        {5, 2, false, {3, 4}, 3, 8},     // new rows without a win: the pointer on the lowest of them
        {13, 1, true, {12}, 11, 0},      // every power charged: the top row is in view
        {3, 7, true, {0, 1, 2}, 0, 10},  // more reported than charged: only what is charged counts
        {2, -4, true, {}, 1, 11},        // a negative report counts as none
    };
    for (const RowsCase& c : cases) {
        const auto plan = RageRules::planRows(count, c.rage, c.obtained, c.succeeded);
        ASSERT_EQ(plan.rows.size(), static_cast<std::size_t>(count));
        std::vector<int> fresh;
        std::vector<int> pointers;
        for (int power = 0; power < count; ++power) {
            const auto& row = plan.rows[static_cast<std::size_t>(count - 1 - power)];
            if (row.justrecieved) fresh.push_back(power);
            if (row.showPointer) pointers.push_back(power);
        }
        const std::string label = "R=" + std::to_string(c.rage) + " n=" + std::to_string(c.obtained);
        EXPECT_EQ(fresh, c.newPowers) << label;
        EXPECT_EQ(pointers, std::vector<int>{c.pointerPower}) << label;
        EXPECT_EQ(plan.scrollIndex, c.scrollIndex) << label;
    }
    EXPECT_TRUE(RageRules::planRows(0, 3, 1, true).rows.empty());
}

TEST(RageRules, APurchaseChargesFromTheOldLevelUpToTheNewOneWithinThePowers) {
    EXPECT_EQ(RageRules::chargedPowers(3, 4, 13), (std::vector<int>{3}));
    EXPECT_EQ(RageRules::chargedPowers(3, 13, 13), (std::vector<int>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(RageRules::chargedPowers(12, 14, 13), (std::vector<int>{12}));
    EXPECT_TRUE(RageRules::chargedPowers(5, 5, 13).empty());
    EXPECT_TRUE(RageRules::chargedPowers(13, 14, 13).empty());
}

struct RateCase {
    int index;
    std::optional<std::string> rated;
    std::optional<std::string> tried;
    bool offered;
};

TEST(RageRules, TheRatingPromptComesBeforeEveryThirteenthLevelOnceAndNotAfterARating) {
    const std::optional<std::string> version = "2.0";
    const std::vector<RateCase> cases{
        {11, std::nullopt, std::nullopt, false},
        {13, std::nullopt, std::nullopt, false},
        {12, std::nullopt, std::nullopt, true},
        {12, std::nullopt, "11", true},
        {12, std::nullopt, "12", false},
        {12, std::nullopt, "25", false},
        {25, std::nullopt, "12", true},
        {12, "2.0", std::nullopt, false},
        {12, "1.9", "0", true},
        {12, std::nullopt, "not a number", true},
        {0, std::nullopt, std::nullopt, false},
        {-1, std::nullopt, std::nullopt, false},
    };
    for (const RateCase& c : cases) {
        EXPECT_EQ(RageRules::offerRatePrompt(c.index, version, c.rated, c.tried), c.offered)
            << "index " << c.index << " rated " << c.rated.value_or("-") << " tried " << c.tried.value_or("-");
    }
    // A rated version with no stored game version still differs.
    EXPECT_TRUE(RageRules::offerRatePrompt(12, std::nullopt, "2.0", std::nullopt));
}

struct AdsCase {
    int plays;
    int opened;
    bool supported;
    bool loaded;
    Advert advert;
};

TEST(RageRules, TheAdvertAfterPlayFollowsTheRunsPlays) {
    const std::vector<AdsCase> cases{
        {0, 9, true, true, Advert::Video},         {6, 9, true, true, Advert::Video},
        {9, 9, true, true, Advert::Video},         {12, 9, true, true, Advert::Video},
        {18, 9, false, true, Advert::Video},       {0, 9, true, false, Advert::None},
        {3, 9, true, false, Advert::Interstitial}, {15, 9, true, true, Advert::Interstitial},
        {27, 9, true, true, Advert::Interstitial}, {3, 9, false, true, Advert::Video},
        {3, 9, false, false, Advert::None},        {1, 9, true, true, Advert::None},
        {2, 9, true, true, Advert::None},          {4, 9, true, true, Advert::None},
        {5, 9, true, true, Advert::None},          {0, 8, true, true, Advert::None},
        {3, 8, true, true, Advert::None},
    };
    for (const AdsCase& c : cases) {
        EXPECT_EQ(RageRules::chooseAdvert(c.plays, c.opened, c.supported, c.loaded), c.advert)
            << "plays " << c.plays << " opened " << c.opened << " supported " << c.supported << " loaded " << c.loaded;
    }
}

}  // namespace
}  // namespace quorvale
