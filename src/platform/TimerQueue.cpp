/*
 * Keeps scheduled calls in reusable slots and orders the slot numbers in a binary heap, so that
 * the earliest call sits at heap_[0]. schedule fills a slot and sifts it up; cancel and takeDue
 * both unlink a slot from the heap and then release it, one from wherever heapIndex points, the
 * other from the root. heapIndex must match the slot's position in heap_, which is why the sifts
 * move entries through place. Calls are handed out, not run here.
 */
#include "platform/TimerQueue.hpp"

#include <stdexcept>
#include <utility>

namespace quorvale::platform {

TimerQueue::TimerQueue() { makeRoom(kFirstSlots); }

// The free list and the heap never hold more than every slot: they get room with the slots, so that
// freeing a slot or scheduling into one never allocates.
void TimerQueue::makeRoom(std::size_t slots) {
    slots_.reserve(slots);
    free_.reserve(slots_.capacity());
    heap_.reserve(slots_.capacity());
}

TimerQueue::Id TimerQueue::schedule(std::uint64_t dueMs, std::function<void()> call) {
    std::uint32_t slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        if (slots_.size() > kSlotMask) throw std::length_error("TimerQueue: too many scheduled calls");
        slot = static_cast<std::uint32_t>(slots_.size());
        // Growing through makeRoom enlarges free_ and heap_ too; emplace_back alone would grow
        // only slots_.
        if (slots_.size() == slots_.capacity()) makeRoom(2 * slots_.size());
        slots_.emplace_back();
        slots_.back().use = 1;  // no id is 0
    }
    Slot& s = slots_[slot];
    s.call = std::move(call);
    s.due = dueMs;
    s.order = nextOrder_++;
    s.scheduled = true;
    heap_.push_back(slot);
    s.heapIndex = heap_.size() - 1;
    siftUp(s.heapIndex);
    // Slot 5 in its first use gives (1 << 24) | 5 = 16777221; after one release its next id is
    // 33554437.
    return (s.use << kSlotBits) | slot;
}

void TimerQueue::cancel(Id id) {
    Slot* s = find(id);
    if (s == nullptr) return;
    const auto slot = static_cast<std::uint32_t>(id & kSlotMask);
    removeFromHeap(s->heapIndex);
    // The call's captures go last: their destructors may schedule or cancel again.
    auto call = release(slot);
}

bool TimerQueue::isScheduled(Id id) const { return find(id) != nullptr; }

std::uint64_t TimerQueue::nextDue() const { return slots_[heap_.front()].due; }

bool TimerQueue::takeDue(std::uint64_t t, std::uint64_t& due, std::function<void()>& call) {
    if (heap_.empty() || slots_[heap_.front()].due > t) return false;
    const std::uint32_t slot = heap_.front();
    due = slots_[slot].due;
    removeFromHeap(0);
    call = release(slot);
    return true;
}

TimerQueue::Slot* TimerQueue::find(Id id) { return const_cast<Slot*>(std::as_const(*this).find(id)); }

const TimerQueue::Slot* TimerQueue::find(Id id) const {
    const Id slot = id & kSlotMask;
    if (slot >= slots_.size()) return nullptr;
    const Slot& s = slots_[slot];
    // Id 0 fails here because uses start at 1. The scheduled test turns away an id carrying the
    // use number that a free slot has yet to hand out.
    return s.scheduled && s.use == id >> kSlotBits ? &s : nullptr;
}

bool TimerQueue::earlier(std::uint32_t a, std::uint32_t b) const {
    const Slot& x = slots_[a];
    const Slot& y = slots_[b];
    return x.due != y.due ? x.due < y.due : x.order < y.order;
}

void TimerQueue::place(std::size_t index, std::uint32_t slot) {
    heap_[index] = slot;
    slots_[slot].heapIndex = index;
}

void TimerQueue::siftUp(std::size_t index) {
    const std::uint32_t slot = heap_[index];
    while (index > 0) {
        const std::size_t parent = (index - 1) / 2;
        if (!earlier(slot, heap_[parent])) break;
        place(index, heap_[parent]);
        index = parent;
    }
    place(index, slot);
}

void TimerQueue::siftDown(std::size_t index) {
    const std::uint32_t slot = heap_[index];
    const std::size_t n = heap_.size();
    while (true) {
        std::size_t child = 2 * index + 1;
        if (child >= n) break;
        if (child + 1 < n && earlier(heap_[child + 1], heap_[child])) ++child;
        if (!earlier(heap_[child], slot)) break;
        place(index, heap_[child]);
        index = child;
    }
    place(index, slot);
}

void TimerQueue::removeFromHeap(std::size_t index) {
    const std::uint32_t last = heap_.back();
    heap_.pop_back();
    // The removed entry was itself the last one, so no gap is left to fill.
    if (index == heap_.size()) return;
    place(index, last);
    // The last entry may come from another branch and belong higher or lower. With due times 1,
    // 10, 2, 11, 12, 3, removing the 11 puts the 3 below the 10, so it has to rise.
    siftDown(index);
    siftUp(slots_[last].heapIndex);
}

std::function<void()> TimerQueue::release(std::uint32_t slot) {
    Slot& s = slots_[slot];
    std::function<void()> call = std::move(s.call);
    // A moved-from std::function has an unspecified value; this makes it empty.
    s.call = nullptr;
    s.scheduled = false;
    ++s.use;
    free_.push_back(slot);
    return call;
}

}  // namespace quorvale::platform
