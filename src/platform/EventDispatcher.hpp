#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Event.hpp"

namespace quorvale::platform {

using Listener = std::function<void(Event&)>;
using ListenerToken = std::uint64_t;

// The listener contract every service and display object shares:
// - a listener is identified by its type and its owner (plus an optional tag, for an owner that
//   listens to one type with two different handlers), so adding the same pair twice registers it once;
//   the token form identifies each registration by the token it returns;
// - listeners run in the order they were added;
// - a listener may remove itself or others while it is being called;
// - one delivery goes over the listeners registered when it began: a listener added during a
//   delivery is first called by the next one. A listener removed during a delivery is not called by
//   the rest of it, since its owner may be gone by then.
//
// A delivery allocates nothing: it walks the listener list in place (removals during a delivery only
// mark their entries, which go when the last delivery under way ends) and calls each listener where
// it is stored. With an event built once and sent again (Event::rearm), a dispatch costs no allocation
// at all. Entries of removed listeners are kept (a few per dispatcher) for the next registrations, so
// an owner that listens and stops listening again and again (a sound channel played anew, a view's
// pop-up) allocates nothing once its type name and handler have fit.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher();

    // Owner identity. Returns false when (type, owner, tag) was already registered.
    bool addEventListener(const std::string& type, const void* owner, Listener listener, int tag = 0);
    // Token identity: every call registers a new listener.
    ListenerToken addEventListener(const std::string& type, Listener listener);

    void removeEventListener(const std::string& type, const void* owner, int tag = 0);
    void removeEventListener(ListenerToken token);
    // Every listener of the owner, of every type.
    void removeAllListeners(const void* owner);
    // Every listener of the type, or every listener at all when type is empty.
    void removeEventListeners(const std::string& type = {});

    bool hasEventListener(const std::string& type) const;
    std::size_t listenerCount(const std::string& type) const;

    // Delivers to this dispatcher's listeners and, when the event bubbles, to those of each
    // bubbleParent() in turn until a listener stops propagation.
    void dispatchEvent(Event& event);
    void dispatchEventWith(const std::string& type, bool bubbles = false, std::any data = {});
    // Sends the event from this dispatcher to each dispatcher of the path in turn (the path starts with
    // this one), until a listener stops propagation: bubbling along a route the caller chose.
    void dispatchEventAlong(Event& event, const std::vector<EventDispatcher*>& path);

protected:
    // The next dispatcher a bubbling event reaches (display containers override this).
    virtual EventDispatcher* bubbleParent() const { return nullptr; }

private:
    struct Entry {
        std::string type;
        const void* owner;
        int tag;
        ListenerToken token;
        std::uint64_t serial;  // registration order: a delivery calls only those older than itself
        Listener listener;
        bool removed = false;
    };
    // The listeners in the order they were added. Deliveries under way share it, so that a dispatcher
    // destroyed by one of its own listeners leaves them a valid list to finish on.
    static constexpr std::size_t kSpareEntries = 4;
    struct Listeners {
        std::vector<std::unique_ptr<Entry>> entries;
        // Entries of removed listeners, their handlers released, taken again by the next additions.
        std::array<std::unique_ptr<Entry>, kSpareEntries> spare;
        std::size_t spareCount = 0;
        std::uint64_t nextSerial = 0;
        int deliveries = 0;       // under way on this list
        bool hasRemoved = false;  // entries marked removed, dropped once no delivery runs
        bool dispatcherGone = false;
    };

    Listeners& listeners();
    void add(const std::string& type, const void* owner, int tag, ListenerToken token, Listener listener);
    template <class Match>
    void remove(Match match);
    static void dropRemoved(Listeners& list);
    // False when the dispatcher was destroyed by one of the listeners.
    bool deliver(Event& event);

    std::shared_ptr<Listeners> listeners_;  // made with the first listener
    // Shared by every dispatcher; engines on several threads (the solver) take tokens at once.
    static std::atomic<ListenerToken> nextToken_;
};

}  // namespace quorvale::platform
