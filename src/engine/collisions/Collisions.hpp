#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Geometry.hpp"
#include "engine/core/InlineVector.hpp"
#include "engine/core/Vocabulary.hpp"
#include "engine/entities/Platform.hpp"

namespace quorvale::engine {

class WorldModel;

// One contact of a moving box with a platform or a door.
struct CollisionData {
    // The depth: the intersection's height for down, up and full contacts, its width for left and right.
    double collisionValue = 0;
    Contact collisionType = Contact::None;
    Platform* collisionPlatform = nullptr;
    // The intersection of the two boxes.
    Rect collisionBox;
};

// A member of a list that the moving box approaches: the member and the width of the overlap of its
// widened box with the moving box.
template <class T>
struct ApproachData {
    T* collisionPlatform = nullptr;
    double collisionValue = 0;
};

// The lists answers come in. They keep a few entries inline, so the caller's list lives on its stack
// and a query never shares storage with another one that is still being read.
inline constexpr std::size_t kInlineContacts = 8;
using ContactList = InlineVector<CollisionData, kInlineContacts>;
template <class T>
using HitList = InlineVector<T*, kInlineContacts>;
template <class T>
using ApproachList = InlineVector<ApproachData<T>, kInlineContacts>;

// Box questions about a moving entity (the ninja, or a probe box of it) and the world: which platforms
// and doors it touches and on which side, and which members of a list it overlaps, approaches or was
// tapped near. It holds nothing but the world model, whose collision grid gives the platform
// candidates, so a query costs the cells under the box and not the size of the level.
class Collisions {
public:
    static constexpr Contact TYPE_NONE = Contact::None;
    static constexpr Contact TYPE_DOWN = Contact::Down;
    static constexpr Contact TYPE_UP = Contact::Up;
    static constexpr Contact TYPE_LEFT = Contact::Left;
    static constexpr Contact TYPE_RIGHT = Contact::Right;
    static constexpr Contact TYPE_FULL = Contact::Full;
    static constexpr Contact TYPE_LANTERN = Contact::Lantern;

    explicit Collisions(WorldModel& model) : model_(model) {}

    // The contacts of a box with the platforms and doors of the grid cells under it, in the order they
    // were found; empty for none. Opening and opened doors (dying or dead) are not candidates. At most
    // one up, one left, one right and one full contact, and one down contact per platform: opposite
    // contacts from different platforms cancel each other.
    ContactList getCollisions(const Rect& box) const;
    ContactList getCollisions(const IWorldEntity& entity) const { return getCollisions(entity.bounds()); }

    // The members whose boxes intersect the entity's, in list order. With processProximity, every
    // member first gets its squared distance to the entity (from the positions, not the boxes).
    template <class T>
    HitList<T> getSimpleCollisions(const IWorldEntity& entity, const std::vector<T*>& entities,
                                   bool processProximity = false) const {
        HitList<T> hits;
        const Rect& box = entity.bounds();
        if (processProximity) {
            const Vec2& at = entity.position();
            for (T* member : entities) {
                const double dx = at.x - member->position().x;
                const double dy = at.y - member->position().y;
                member->setProximityToVevad(dx * dx + dy * dy);
            }
        }
        for (T* member : entities)
            if (box.intersects(member->bounds())) hits.push_back(member);
        return hits;
    }

    bool getSimpleCollision(const IWorldEntity& entity, const IWorldEntity& other) const {
        return entity.bounds().intersects(other.bounds());
    }

    // The members whose box, widened about its centre to five times its width, intersects the entity's.
    template <class T>
    ApproachList<T> getApproachingCollisions(const IWorldEntity& entity, const std::vector<T*>& entities) const {
        ApproachList<T> records;
        const Rect& box = entity.bounds();
        for (T* member : entities) {
            const Rect widened = approachBox(member->bounds());
            if (widened.intersects(box)) records.push_back({member, widened.intersection(box).width});
        }
        return records;
    }

    // The first member whose tap area holds the point (world units), or nullptr.
    template <class T>
    T* getTappedShadow(const Vec2& point, const std::vector<T*>& entities) const {
        for (T* member : entities)
            if (tapBox(member->bounds()).containsPoint(point.x, point.y)) return member;
        return nullptr;
    }

    // A box widened about its centre to five times its width; the height stays.
    static Rect approachBox(const Rect& box) { return {box.x - 2 * box.width, box.y, 5 * box.width, box.height}; }
    // A box grown about its centre to four times its width and three times its height.
    static Rect tapBox(const Rect& box) {
        return {box.x - 1.5 * box.width, box.y - box.height, 4 * box.width, 3 * box.height};
    }

private:
    using Candidates = InlineVector<Platform*, 16>;

    // The platforms and doors in play in the grid cells under the box, column by column and row by row,
    // each once.
    Candidates getAvailableThisFrameEntities(const Rect& box) const;
    // The contacts of one candidate that intersects the box.
    static ContactList processIntersection(const Rect& box, Platform& candidate);
    // Adds one contact to a list under the merge rule; global when a candidate's contacts go into the
    // overall result.
    static void addValue(ContactList& list, Contact type, double value, Platform& platform, const Rect& box,
                         bool global);

    WorldModel& model_;
};

}  // namespace quorvale::engine
