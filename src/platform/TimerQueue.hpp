#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace quorvale::platform {

// The runtime's scheduled calls: each runs once at its due time, earliest first, and calls due at the
// same time run in the order they were scheduled.
//
// The calls live in slots that are used again once a call has run or been cancelled, ordered by a binary
// heap of slot numbers, so that scheduling, running and cancelling allocate nothing once the queue has
// been as full as it gets. An id names its slot and the slot's use: a slot used again answers to a new id,
// so an old id held by a caller never cancels somebody else's call.
class TimerQueue {
public:
    using Id = std::uint64_t;  // never 0

    TimerQueue();
    TimerQueue(const TimerQueue&) = delete;
    TimerQueue& operator=(const TimerQueue&) = delete;

    Id schedule(std::uint64_t dueMs, std::function<void()> call);
    // Does nothing for an id that has run, was cancelled or never was.
    void cancel(Id id);
    bool isScheduled(Id id) const;

    bool empty() const { return heap_.empty(); }
    std::size_t size() const { return heap_.size(); }
    // Slots made so far: the most calls that were ever scheduled at once.
    std::size_t slotCount() const { return slots_.size(); }
    // The earliest due time; only when not empty.
    std::uint64_t nextDue() const;
    // Takes the earliest call out when it is due at or before t (it is no longer scheduled when it runs).
    bool takeDue(std::uint64_t t, std::uint64_t& due, std::function<void()>& call);

private:
    static constexpr std::size_t kFirstSlots = 64;  // room made at once, before the first call
    static constexpr unsigned kSlotBits = 24;       // up to 16 million calls at once
    static constexpr Id kSlotMask = (Id{1} << kSlotBits) - 1;

    struct Slot {
        std::function<void()> call;
        std::uint64_t due = 0;
        std::uint64_t order = 0;  // scheduling order: breaks ties of due time
        Id use = 0;               // bumped each time the slot is freed; the high bits of the slot's ids
        std::size_t heapIndex = 0;
        bool scheduled = false;
    };

    void makeRoom(std::size_t slots);
    Slot* find(Id id);
    const Slot* find(Id id) const;
    bool earlier(std::uint32_t a, std::uint32_t b) const;
    void place(std::size_t index, std::uint32_t slot);
    void siftUp(std::size_t index);
    void siftDown(std::size_t index);
    void removeFromHeap(std::size_t index);
    // Frees the slot; its call is moved out to the caller, who lets it go after the queue is consistent.
    std::function<void()> release(std::uint32_t slot);

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
    std::vector<std::uint32_t> heap_;
    std::uint64_t nextOrder_ = 0;
};

}  // namespace quorvale::platform
