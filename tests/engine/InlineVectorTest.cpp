// The collision lists' small vector: beyond its inline room it moves to the heap and keeps its order;
// copies and moves are independent of their source, wherever the elements live.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/InlineVector.hpp"

namespace {

using quorvale::engine::InlineVector;
using Small = InlineVector<int, 4>;

std::vector<int> items(const Small& list) { return {list.begin(), list.end()}; }

Small counting(int count) {
    Small list;
    for (int i = 0; i < count; ++i) list.push_back(i);
    return list;
}

TEST(InlineVector, GrowsPastItsInlineRoomKeepingOrder) {
    Small list = counting(4);
    EXPECT_FALSE(list.onHeap());
    list.push_back(list[0]);  // an element of its own, while it moves to the heap
    EXPECT_TRUE(list.onHeap());
    for (int i = 5; i < 8; ++i) list.push_back(i);
    list.push_back(list[1]);  // and while it moves to a larger heap block
    EXPECT_EQ(items(list), (std::vector<int>{0, 1, 2, 3, 0, 5, 6, 7, 1}));
    list.erase(list.begin() + 4);
    EXPECT_EQ(items(list), (std::vector<int>{0, 1, 2, 3, 5, 6, 7, 1}));
    list.clear();
    EXPECT_TRUE(list.empty());
}

TEST(InlineVector, CopiesAndMovesAreIndependentInlineOrOnTheHeap) {
    for (int count : {3, 9}) {
        SCOPED_TRACE(count);
        const std::vector<int> expected = items(counting(count));
        Small source = counting(count);
        Small copy = source;
        source[0] = 42;
        EXPECT_EQ(items(copy), expected);

        Small moved = std::move(copy);
        EXPECT_EQ(items(moved), expected);
        EXPECT_TRUE(copy.empty());
        copy.push_back(7);  // a moved-from list is usable
        EXPECT_EQ(items(copy), std::vector<int>{7});

        Small assigned = counting(6);
        assigned = moved;
        moved[0] = 42;
        EXPECT_EQ(items(assigned), expected);
        assigned = std::move(moved);
        EXPECT_EQ(assigned[0], 42);
        EXPECT_EQ(assigned.size(), expected.size());
    }
}

}  // namespace
