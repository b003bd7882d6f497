/*
 * Keeps the listeners of a dispatcher in one shared list and calls the matching ones for an event,
 * first here, then up the bubble chain or along a given path. Additions go to the end of the list
 * with a rising serial. Removals mark entries, and dropRemoved takes them out once no delivery is
 * walking the list. A delivery holds the list by shared pointer, so a listener may add, remove or
 * even destroy the dispatcher while it runs.
 */
#include "platform/EventDispatcher.hpp"

#include <algorithm>

namespace quorvale::platform {

// Starts at 1 because token 0 marks an entry registered by owner.
std::atomic<ListenerToken> EventDispatcher::nextToken_{1};

EventDispatcher::~EventDispatcher() {
    if (!listeners_) return;
    // A delivery under way still holds the list: the marks and dispatcherGone tell it to call
    // nothing more.
    for (auto& e : listeners_->entries) e->removed = true;
    listeners_->dispatcherGone = true;
}

EventDispatcher::Listeners& EventDispatcher::listeners() {
    if (!listeners_) listeners_ = std::make_shared<Listeners>();
    return *listeners_;
}

void EventDispatcher::add(const std::string& type, const void* owner, int tag, ListenerToken token, Listener listener) {
    Listeners& list = listeners();
    if (list.spareCount == 0) {
        list.entries.push_back(
            std::make_unique<Entry>(Entry{type, owner, tag, token, list.nextSerial++, std::move(listener)}));
        return;
    }
    // A spare entry still carries its previous listener's values, so each field has to be set
    // again; assign reuses the string's storage.
    std::unique_ptr<Entry> entry = std::move(list.spare[--list.spareCount]);
    entry->type.assign(type);
    entry->owner = owner;
    entry->tag = tag;
    entry->token = token;
    entry->serial = list.nextSerial++;
    entry->listener = std::move(listener);
    entry->removed = false;
    list.entries.push_back(std::move(entry));
}

bool EventDispatcher::addEventListener(const std::string& type, const void* owner, Listener listener, int tag) {
    if (listeners_) {
        for (const auto& e : listeners_->entries) {
            // Removed entries do not count, so an owner removed during a delivery can register
            // again before that delivery ends.
            if (!e->removed && e->token == 0 && e->type == type && e->owner == owner && e->tag == tag) return false;
        }
    }
    add(type, owner, tag, 0, std::move(listener));
    return true;
}

ListenerToken EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    // Tokens only have to be unique and order no other data between threads, so relaxed is enough.
    ListenerToken token = nextToken_.fetch_add(1, std::memory_order_relaxed);
    add(type, nullptr, 0, token, std::move(listener));
    return token;
}

void EventDispatcher::dropRemoved(Listeners& list) {
    // While a delivery runs, hasRemoved stays set, and the last delivery to end comes back here.
    if (!list.hasRemoved || list.deliveries > 0) return;
    list.hasRemoved = false;
    for (auto& e : list.entries) {
        if (!e->removed || list.spareCount == kSpareEntries) continue;
        e->listener = nullptr;  // what the handler holds goes now, as with an entry dropped
        list.spare[list.spareCount++] = std::move(e);
    }
    // Entries moved to the spares left null pointers behind. With six removed and no spares yet,
    // four are kept and two are destroyed here.
    std::erase_if(list.entries, [](const auto& e) { return !e || e->removed; });
}

// Marks the matching listeners removed; they leave the list at once unless a delivery is walking it.
template <class Match>
void EventDispatcher::remove(Match match) {
    if (!listeners_) return;
    Listeners& list = *listeners_;
    for (auto& e : list.entries) {
        if (e->removed || !match(*e)) continue;
        e->removed = true;
        list.hasRemoved = true;
    }
    dropRemoved(list);
}

void EventDispatcher::removeEventListener(const std::string& type, const void* owner, int tag) {
    // An owner registers a (type, tag) pair once, so at most one entry matches.
    remove([&](const Entry& e) { return e.token == 0 && e.type == type && e.owner == owner && e.tag == tag; });
}

void EventDispatcher::removeEventListener(ListenerToken token) {
    // Owner registrations all carry token 0, so matching it would remove every one of them.
    if (token == 0) return;
    remove([&](const Entry& e) { return e.token == token; });
}

void EventDispatcher::removeAllListeners(const void* owner) {
    if (owner == nullptr) return;
    remove([&](const Entry& e) { return e.token == 0 && e.owner == owner; });
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    remove([&](const Entry& e) { return type.empty() || e.type == type; });
}

bool EventDispatcher::hasEventListener(const std::string& type) const { return listenerCount(type) > 0; }

std::size_t EventDispatcher::listenerCount(const std::string& type) const {
    if (!listeners_) return 0;
    return static_cast<std::size_t>(std::count_if(listeners_->entries.begin(), listeners_->entries.end(),
                                                  [&](const auto& e) { return !e->removed && e->type == type; }));
}

bool EventDispatcher::deliver(Event& event) {
    event.currentTarget_ = this;
    if (!listeners_) return true;
    // Holding the list keeps it (and the listener being called) alive whatever the listeners do.
    std::shared_ptr<Listeners> hold = listeners_;
    Listeners& list = *hold;
    // Entries stay in registration order and none leaves while a delivery runs, so an index walk sees
    // every listener registered before this delivery began; later ones have a serial from `end` on.
    const std::uint64_t end = list.nextSerial;
    struct Delivering {  // also when a listener throws
        Listeners& list;
        // Deliveries nest when a listener dispatches again; dropping entries before the count is
        // back to 0 would shift the indexes of an outer walk.
        explicit Delivering(Listeners& l) : list(l) { ++list.deliveries; }
        ~Delivering() {
            --list.deliveries;
            dropRemoved(list);
        }
    } delivering(list);
    for (std::size_t i = 0; i < list.entries.size(); ++i) {
        // Entries are allocated singly, so a listener that makes the vector grow does not move the
        // one being called. With serials 0 to 2, end is 3; a listener added now gets 3 and ends
        // the walk.
        Entry& e = *list.entries[i];
        if (e.serial >= end) break;
        if (e.removed || e.type != event.type()) continue;
        e.listener(event);
        if (list.dispatcherGone || event.stopsImmediatePropagation()) break;
    }
    return !list.dispatcherGone;
}

void EventDispatcher::dispatchEvent(Event& event) {
    // A target already set is kept, so an event sent again needs rearm first.
    if (event.target_ == nullptr) event.target_ = this;
    // After a false result this object no longer exists, and bubbleParent must not be called on
    // it.
    if (!deliver(event) || !event.bubbles()) return;
    for (EventDispatcher* p = bubbleParent(); p != nullptr && !event.stopsPropagation(); p = p->bubbleParent()) {
        if (!p->deliver(event)) return;
    }
}

void EventDispatcher::dispatchEventAlong(Event& event, const std::vector<EventDispatcher*>& path) {
    if (event.target_ == nullptr) event.target_ = this;
    for (EventDispatcher* d : path) {
        if (d == nullptr) continue;
        d->deliver(event);
        // Checked between dispatchers: after stopPropagation the current one's remaining listeners
        // still run.
        if (event.stopsPropagation()) break;
    }
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

}  // namespace quorvale::platform
