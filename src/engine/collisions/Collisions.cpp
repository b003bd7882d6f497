/*
 * Finds which platforms a box touches and from which side. getCollisions takes candidates from the
 * world model's grid, keeps those whose bounds really intersect the box, lets processIntersection
 * classify each overlap, and merges the contacts through addValue. Opposite contacts cancel during
 * the merge, so the order in which candidates are found can affect the result. Apart from the
 * returned lists, a query writes only the stamp on the platforms it meets.
 */
#include "engine/collisions/Collisions.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/world/WorldModel.hpp"

namespace quorvale::engine {

namespace {

// Every grid query takes a new stamp, so a platform met in several cells is taken once without a set.
// One counter for all queries: two collision objects over the same model never mistake each other's
// stamps.
std::atomic<std::uint64_t> nextQueryStamp{0};

// Cell index of a coordinate, truncated toward zero, then clamped to 0..count - 1.
int cellIndex(double coordinate, int size, int count) {
    const double cell = std::trunc(coordinate / size);
    if (!(cell >= 0)) return 0;  // also NaN
    // Compared as a double before the cast, so a coordinate far outside the grid cannot overflow
    // int; it lands in the border cell.
    if (cell >= count) return count - 1;
    return static_cast<int>(cell);
}

// Sides and depths are compared as whole numbers.
bool sameInt(double a, double b) { return std::trunc(a) == std::trunc(b); }

// Gives the first match as a pointer into the list, to be used before the list changes again.
template <class Predicate>
CollisionData* findContact(ContactList& list, Predicate predicate) {
    for (CollisionData& contact : list)
        if (predicate(contact)) return &contact;
    return nullptr;
}

CollisionData* findType(ContactList& list, Contact type) {
    return findContact(list, [type](const CollisionData& c) { return c.collisionType == type; });
}

}  // namespace

Collisions::Candidates Collisions::getAvailableThisFrameEntities(const Rect& box) const {
    Candidates candidates;
    const int cols = model_.collisionsMatrixCols();
    const int rows = model_.collisionsMatrixRows();
    // Without a grid there is no valid index to clamp to, so the query ends with no candidates.
    if (cols < 1 || rows < 1) return candidates;
    const int cellWidth = model_.MATRIX_CELL_WIDTH();
    const int cellHeight = model_.MATRIX_CELL_HEIGHT();
    const int firstCol = cellIndex(box.left(), cellWidth, cols);
    const int lastCol = cellIndex(box.right(), cellWidth, cols);
    const int firstRow = cellIndex(box.top(), cellHeight, rows);
    const int lastRow = cellIndex(box.bottom(), cellHeight, rows);
    // Relaxed order is enough because only the uniqueness of the number matters. The added 1 makes
    // the first stamp 1, so 0 is not handed out.
    const std::uint64_t stamp = nextQueryStamp.fetch_add(1, std::memory_order_relaxed) + 1;
    for (int col = firstCol; col <= lastCol; ++col)
        for (int row = firstRow; row <= lastRow; ++row)
            for (Platform* platform : model_.collisionsMatrix(col, row)) {
                if (platform->queryStamp == stamp) continue;
                // Stamped before the state test, so a dying or dead platform is also looked at
                // only once per query.
                platform->queryStamp = stamp;
                if (platform->dying() || platform->dead()) continue;
                candidates.push_back(platform);
            }
    return candidates;
}

ContactList Collisions::getCollisions(const Rect& box) const {
    ContactList result;
    for (Platform* candidate : getAvailableThisFrameEntities(box)) {
        // Sharing a grid cell does not mean touching, so the real boxes decide.
        if (!box.intersects(candidate->bounds())) continue;
        for (const CollisionData& contact : processIntersection(box, *candidate))
            addValue(result, contact.collisionType, contact.collisionValue, *contact.collisionPlatform,
                     contact.collisionBox, true);
    }
    return result;
}

ContactList Collisions::processIntersection(const Rect& b, Platform& candidate) {
    ContactList list;
    const Rect& o = candidate.bounds();
    const Rect i = b.intersection(o);
    // Containment is settled first, because the edge tests below could otherwise report a side for
    // a platform that lies inside the box and shares one of its edges.
    if (b.containsRect(o) || o.containsRect(b)) {
        addValue(list, Contact::Full, i.height, candidate, i, false);
        return list;
    }
    // A side is touched when the overlap reaches the box's edge there but not the opposite one.
    // For a box from y 0 to 10 and a platform starting at 8, the overlap runs from 8 to 10, which
    // gives a down contact of depth 2.
    if (sameInt(i.bottom(), b.bottom()) && !sameInt(i.top(), b.top()))
        addValue(list, Contact::Down, i.height, candidate, i, false);
    if (sameInt(i.left(), b.left()) && !sameInt(i.right(), b.right()))
        addValue(list, Contact::Left, i.width, candidate, i, false);
    if (sameInt(i.right(), b.right()) && !sameInt(i.left(), b.left()))
        addValue(list, Contact::Right, i.width, candidate, i, false);
    if (sameInt(i.top(), b.top()) && !sameInt(i.bottom(), b.bottom()))
        addValue(list, Contact::Up, i.height, candidate, i, false);
    // No side stands out when, for example, a thin platform crosses the middle of the box from
    // left to right: the overlap meets both side edges and neither the top nor the bottom.
    if (list.empty()) addValue(list, Contact::Full, i.height, candidate, i, false);

    // At most one vertical and one side contact: a narrow overlap is a side, a flat one a floor or ceiling.
    CollisionData* vertical = findContact(list, [](const CollisionData& c) {
        return c.collisionType == Contact::Down || c.collisionType == Contact::Up;
    });
    CollisionData* side = findContact(list, [](const CollisionData& c) {
        return c.collisionType == Contact::Left || c.collisionType == Contact::Right;
    });
    // An overlap 2 wide and 6 high drops the vertical contact and keeps the side; at equal width
    // and height the side is dropped.
    if (vertical && side) list.erase(i.width < i.height ? vertical : side);
    return list;
}

void Collisions::addValue(ContactList& list, Contact type, double value, Platform& platform, const Rect& box,
                          bool global) {
    // Platforms of type 1 give only down and full contacts. Their up, left and right contacts are
    // dropped before they can cancel an opposite one.
    const bool oneWay = platform.type == 1;
    const auto add = [&] { list.push_back({value, type, &platform, box}); };
    switch (type) {
        case Contact::Down: {
            // Cancelling removes the stored contact and does not add the new one, so a further
            // down contact from a third platform is added again.
            if (CollisionData* up = findType(list, Contact::Up)) {
                list.erase(up);
                return;
            }
            const bool samePlatform =
                findContact(list, [&](const CollisionData& c) { return c.collisionPlatform == &platform; });
            // A platform that already has a contact in the list gets no down contact. In the
            // overall result several platforms may each add one, so a box standing across two
            // keeps both.
            if (!samePlatform && (!findType(list, Contact::Down) || global)) add();
            return;
        }
        case Contact::Up:
            if (oneWay) return;
            if (CollisionData* down = findType(list, Contact::Down)) {
                list.erase(down);
                return;
            }
            // The first up contact stays with its own depth and platform; later ones are ignored
            // even when deeper.
            if (!findType(list, Contact::Up)) add();
            return;
        case Contact::Left:
        case Contact::Right: {
            if (oneWay) return;
            // Left and right share one path: each cancels a stored opposite, otherwise the first
            // of its kind is kept.
            const Contact opposite = type == Contact::Left ? Contact::Right : Contact::Left;
            if (CollisionData* other = findType(list, opposite)) {
                list.erase(other);
                return;
            }
            if (!findType(list, type)) add();
            return;
        }
        case Contact::Full:
            // Full contacts have no opposite, so they cancel nothing and the first one found
            // stands.
            if (!findType(list, Contact::Full)) add();
            return;
        default:
            return;
    }
}

}  // namespace quorvale::engine
