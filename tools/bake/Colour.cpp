/*
 * Turns a "#rrggbb" or "#rrggbbaa" string into components from 0 to 1, throwing BakeError on
 * anything else.
 */
#include "Colour.hpp"

#include <cctype>

#include "BakeError.hpp"

namespace quorvale::bake {

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    // The cast to unsigned char comes first because std::tolower is undefined for negative values.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

}  // namespace

Colour Colour::parse(const std::string& text, const std::string& where) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        throw BakeError(where + ": colour '" + text + "' is not #rrggbb or #rrggbbaa");
    }
    // Alpha starts at 1 and stays so for six digits: "#ff8000" gives 1, about 0.502, 0 and 1.
    double component[4] = {0, 0, 0, 1};
    for (std::size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
        const int high = hexDigit(text[i]);
        const int low = hexDigit(text[i + 1]);
        if (high < 0 || low < 0) throw BakeError(where + ": colour '" + text + "' has a non-hex digit");
        component[c] = (high * 16 + low) / 255.0;
    }
    return Colour{component[0], component[1], component[2], component[3]};
}

}  // namespace quorvale::bake
