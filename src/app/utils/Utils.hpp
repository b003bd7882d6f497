#pragma once

#include <functional>
#include <optional>
#include <string>

#include "app/utils/CurrencyEntity.hpp"

namespace quorvale {

// Shared static helpers, build switches and link settings.
class Utils {
public:
    // Build switches.
    static inline bool CHEAT_SHOW_LOGO = true;
    static inline bool CHEAT_UNLOCK_ALL_LEVELS = false;
    static inline bool SKIP_LOGO_IF_NOT_AT_FIRS = false;

    // The game's pages, opened from the level select.
    static inline const std::string FB_URL = "https://www.facebook.com/quorvale";
    static inline const std::string TW_URL = "https://twitter.com/quorvale";
    static inline const std::string MAIL_URL = "https://quorvale.org/support";

    // What getAssetNameFromUrl does with an address that holds no name.
    enum class MissingName {
        None,   // answers nothing
        Throw,  // throws std::invalid_argument "Could not extract name from String '<address>'"
    };

    // The base name of a file address, the one name every asset, sound, configuration and level
    // file is known by: each "%20" becomes a space, then the name is the run of ASCII letters,
    // digits, underscores, white space and "-" that starts right after the last "/" or "\", up to
    // the first other character. "assets/2x/common/foo.png" gives "foo", "level7 - Copy.xml" gives
    // "level7 - Copy", "a/b.c.d" gives "b".
    static std::optional<std::string> getAssetNameFromUrl(const std::string& url,
                                                          MissingName policy = MissingName::None);

    static CurrencyEntity parsePrice(const std::string& s);

    // A number floored to hundredths as display text: with its fraction when it has one (no
    // grouping), else its whole digits padded with "0" to iPrecision characters and grouped by three
    // with ",". 1265 gives "1,265", 5 with precision 4 gives "0,005", 1234.5 gives "1234.5".
    static std::string formatScore(double iScore, int iPrecision = -1);

    // Whole seconds as minutes ":" seconds, the seconds always two digits, the minutes padded to two
    // only withZero. 65 gives "01:05" or "1:05". Negative durations read as 0.
    static std::string secondsToTime(double seconds, bool withZero = true);

    // Opens an http, https or mailto address in the system browser; anything else, and any failure,
    // is ignored. The window name is not used on the desktop.
    static void openExternalURL(const std::string& url, const std::string& window = "_blank");
    // Whether openExternalURL would hand the address on.
    static bool isOpenableUrl(const std::string& url);
    // Replaces the way addresses are opened (tests); an empty function restores the system browser.
    static void setUrlOpener(std::function<void(const std::string&)> opener);

    // A number as decimal text, as the stored data writes it: whole numbers without a point,
    // others with the shortest digits that read back the same ("5", "0.5", "1234.56").
    static std::string numberToText(double value);
    // A text read as a decimal number, surrounding white space allowed; "" reads as 0 and anything
    // else that is not a number as NaN.
    static double textToNumber(const std::string& text);
};

}  // namespace quorvale
