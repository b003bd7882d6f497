/*
 * Pure calculations for the rage screen, which keep no state and get their input as plain numbers
 * and stored texts. Powers count upwards from 0 while meter rows run from the last power down, so
 * planRows converts between the two orders.
 */
#include "screens/rage/RageRules.hpp"

#include <algorithm>
#include <charconv>

namespace quorvale::RageRules {

RowsPlan planRows(int count, int rageLevel, int obtained, bool levelSucceed) {
    RowsPlan plan;
    if (count <= 0) return plan;
    const int R = std::max(0, rageLevel);
    const int n = std::clamp(obtained, 0, R);
    // With count 7, R 3 and n 2, powers 1 and 2 are new, so rows 5 and 4 are marked; after a
    // success the pointer goes to power 0 in row 6, and scrollIndex is 4.
    const int first = n > 0 ? R - n : R;
    const int last = n > 0 ? R - 1 : R;
    const int pointer = (levelSucceed || n == 0) ? first - 1 : first;
    plan.rows.resize(static_cast<std::size_t>(count));
    bool pointed = false;
    for (int i = 0; i < count; ++i) {
        RowMarks& row = plan.rows[static_cast<std::size_t>(count - 1 - i)];
        row.justrecieved = n > 0 && first <= i && i <= last;
        row.showPointer = i == pointer;
        pointed = pointed || row.showPointer;
    }
    // At R = 0 the pointer is -1, which matches no row.
    if (!pointed) plan.rows.back().showPointer = true;
    plan.scrollIndex = std::min(std::max(count - R, 0), count - 1);
    return plan;
}

std::vector<int> chargedPowers(int rageLevelBefore, int rageLevelAfter, int count) {
    std::vector<int> powers;
    for (int i = std::max(0, rageLevelBefore); i < std::min(rageLevelAfter, count); ++i) powers.push_back(i);
    return powers;
}

bool offerRatePrompt(int levelIndex, const std::optional<std::string>& gameVersion,
                     const std::optional<std::string>& ratedVersion, const std::optional<std::string>& triedInLevel) {
    if (levelIndex <= 0 || (levelIndex + 1) % 13 != 0) return false;
    if (ratedVersion.has_value() && gameVersion.has_value() && *ratedVersion == *gameVersion) return false;
    int tried = 0;
    if (triedInLevel.has_value()) {
        const std::string& text = *triedInLevel;
        int value = 0;
        // The whole text must parse: "12a" leaves tried at 0.
        auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        if (error == std::errc() && end == text.data() + text.size()) tried = value;
    }
    return levelIndex > tried;
}

Advert chooseAdvert(int plays, int opened, bool interstitialSupported, bool videoLoaded) {
    if (opened <= 8 || plays % 3 != 0) return Advert::None;
    // Plays 3 and 15 reach this; 6, 9 and 12 go to the video.
    if (plays % 12 == 3 && interstitialSupported) return Advert::Interstitial;
    return videoLoaded ? Advert::Video : Advert::None;
}

}  // namespace quorvale::RageRules
