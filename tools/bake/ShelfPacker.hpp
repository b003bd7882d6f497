#pragma once

#include <string>
#include <vector>

namespace quorvale::bake {

// Packs rectangles into one page with shelves: tallest first, each shelf filled left to right. It
// tries every page width from the widest rectangle up to the limit (in steps of 8) and keeps the
// layout of least area, so the result depends only on the sizes and their order, never on chance.
class ShelfPacker {
public:
    struct Placement {
        int x = 0;
        int y = 0;
    };
    struct Layout {
        int width = 0;  // smallest page holding every rectangle (at least 1x1)
        int height = 0;
        std::vector<Placement> placements;  // one per rectangle, in the order given
    };
    struct Size {
        int width = 0;
        int height = 0;
    };

    // padding: empty pixels kept between neighbouring rectangles. maxSide: the page's largest width
    // and height. Throws BakeError (prefixed by what) when the rectangles cannot fit.
    static Layout pack(const std::vector<Size>& sizes, int padding, int maxSide, const std::string& what);
};

}  // namespace quorvale::bake
