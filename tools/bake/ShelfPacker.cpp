/*
 * Arranges rectangles on shelves within a square limit. pack refuses oversized rectangles, sorts
 * the indices by height and then width, has shelves lay them out at one page width after another,
 * and keeps the best layout that is low enough.
 */
#include "ShelfPacker.hpp"

#include <algorithm>
#include <cstdint>
#include <numeric>

#include "BakeError.hpp"

namespace quorvale::bake {

namespace {

// Lays out the rectangles in the given order on shelves no wider than pageWidth.
ShelfPacker::Layout shelves(const std::vector<ShelfPacker::Size>& sizes, const std::vector<std::size_t>& order,
                            int padding, int pageWidth) {
    ShelfPacker::Layout layout;
    layout.placements.resize(sizes.size());
    int x = 0, y = 0, shelfHeight = 0;
    for (std::size_t index : order) {
        const auto& size = sizes[index];
        // With padding 1 and pageWidth 21, two 10x8 rectangles go to (0, 0) and (11, 0), since 11
        // + 10 is just 21. A 5x4 one then starts a shelf at (0, 9), and the page is 21x13.
        if (x > 0 && x + size.width > pageWidth) {
            y += shelfHeight + padding;
            x = 0;
            shelfHeight = 0;
        }
        // Stored under the original index, so the sorting doesn't show in the result.
        layout.placements[index] = {x, y};
        // Measured before padding is added to x, so the page has no empty strip at its right edge.
        layout.width = std::max(layout.width, x + size.width);
        shelfHeight = std::max(shelfHeight, size.height);
        x += size.width + padding;
    }
    layout.height = y + shelfHeight;
    layout.width = std::max(layout.width, 1);
    layout.height = std::max(layout.height, 1);
    return layout;
}

}  // namespace

ShelfPacker::Layout ShelfPacker::pack(const std::vector<Size>& sizes, int padding, int maxSide,
                                      const std::string& what) {
    int widest = 1;
    for (const auto& size : sizes) {
        if (size.width > maxSide || size.height > maxSide) {
            throw BakeError(what + ": a " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                            " picture is larger than the " + std::to_string(maxSide) + " px limit");
        }
        widest = std::max(widest, size.width);
    }

    std::vector<std::size_t> order(sizes.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // Stable, so rectangles of equal size keep their given order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
        return sizes[a].width > sizes[b].width;
    });

    bool found = false;
    Layout best;
    auto better = [](const Layout& a, const Layout& b) {
        // 64 bits, as the product of two sides can overflow an int.
        const std::int64_t areaA = std::int64_t{a.width} * a.height, areaB = std::int64_t{b.width} * b.height;
        if (areaA != areaB) return areaA < areaB;
        const int sideA = std::max(a.width, a.height), sideB = std::max(b.width, b.height);
        if (sideA != sideB) return sideA < sideB;
        return a.width < b.width;
    };
    // The last width is cut to the limit: from 100 with maxSide 110 it tries 100, 108 and 110. On
    // a full tie the earlier, narrower try stays.
    for (int pageWidth = widest;; pageWidth = std::min(pageWidth + 8, maxSide)) {
        Layout layout = shelves(sizes, order, padding, pageWidth);
        if (layout.height <= maxSide && (!found || better(layout, best))) {
            best = std::move(layout);
            found = true;
        }
        if (pageWidth >= maxSide) break;
    }
    if (!found) {
        throw BakeError(what + ": the pictures do not fit in " + std::to_string(maxSide) + "x" +
                        std::to_string(maxSide));
    }
    return best;
}

}  // namespace quorvale::bake
