#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quorvale {

// The decisions of the rage screen that depend only on numbers and stored texts.
namespace RageRules {

// The marks of one meter row, rows in display order (the first row is the last power).
struct RowMarks {
    bool justrecieved = false;
    bool showPointer = false;
};

struct RowsPlan {
    std::vector<RowMarks> rows;
    // The row the meter is first scrolled to: the row of the highest charged power.
    int scrollIndex = 0;
};

// The rows after a level: count powers, rage level R, obtained the rage levels the level just added
// (as the level run counts them), levelSucceed from the screen's input. The rows of the powers the
// level charged are marked new; the pointer marks the highest power charged before them after a
// success (or with nothing new), the lowest new one after a failure, and the bottom row when that
// falls below the first power. obtained is taken within 0..R, since a level cannot have charged more
// than is charged now.
RowsPlan planRows(int count, int rageLevel, int obtained, bool levelSucceed);

// The powers a purchase charged, as power indices: from the rage level before it up to the one after
// it (never beyond the last power), in ascending order.
std::vector<int> chargedPowers(int rageLevelBefore, int rageLevelAfter, int count);

// The rating prompt before the level of global index i (0-based): for i > 0 with (i + 1) a multiple
// of 13, while the stored rated version differs from the stored game version (an absent one
// differs), and only for an index above the one last offered (stored as decimal text; absent or
// unreadable counts as 0).
bool offerRatePrompt(int levelIndex, const std::optional<std::string>& gameVersion,
                     const std::optional<std::string>& ratedVersion, const std::optional<std::string>& triedInLevel);

enum class Advert { None, Interstitial, Video };

// The advert after Play, with plays the levels started in this run and opened the open levels: only
// with more than 8 open levels and plays a multiple of 3; an interstitial at plays mod 12 = 3 where
// interstitials are supported, otherwise the video when one is loaded.
Advert chooseAdvert(int plays, int opened, bool interstitialSupported, bool videoLoaded);

}  // namespace RageRules

}  // namespace quorvale
