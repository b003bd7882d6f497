#include "platform/EventDispatcher.hpp"

#include <algorithm>

namespace quorvale::platform {

ListenerToken EventDispatcher::nextToken_ = 1;

EventDispatcher::~EventDispatcher() {
    for (auto& e : entries_) e->removed = true;
}

bool EventDispatcher::addEventListener(const std::string& type, const void* owner, Listener listener,
                                       int tag) {
    for (const auto& e : entries_) {
        if (e->token == 0 && e->type == type && e->owner == owner && e->tag == tag) return false;
    }
    entries_.push_back(std::make_shared<Entry>(Entry{type, owner, tag, 0, std::move(listener)}));
    return true;
}

ListenerToken EventDispatcher::addEventListener(const std::string& type, Listener listener) {
    ListenerToken token = nextToken_++;
    entries_.push_back(std::make_shared<Entry>(Entry{type, nullptr, 0, token, std::move(listener)}));
    return token;
}

void EventDispatcher::markRemoved(std::vector<std::shared_ptr<Entry>>::iterator it) {
    (*it)->removed = true;
}

void EventDispatcher::removeEventListener(const std::string& type, const void* owner, int tag) {
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) {
        return e->token == 0 && e->type == type && e->owner == owner && e->tag == tag;
    });
    if (it == entries_.end()) return;
    markRemoved(it);
    entries_.erase(it);
}

void EventDispatcher::removeEventListener(ListenerToken token) {
    if (token == 0) return;
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->token == token; });
    if (it == entries_.end()) return;
    markRemoved(it);
    entries_.erase(it);
}

void EventDispatcher::removeAllListeners(const void* owner) {
    if (owner == nullptr) return;
    std::erase_if(entries_, [&](const auto& e) {
        if (e->token != 0 || e->owner != owner) return false;
        e->removed = true;
        return true;
    });
}

void EventDispatcher::removeEventListeners(const std::string& type) {
    std::erase_if(entries_, [&](const auto& e) {
        if (!type.empty() && e->type != type) return false;
        e->removed = true;
        return true;
    });
}

bool EventDispatcher::hasEventListener(const std::string& type) const { return listenerCount(type) > 0; }

std::size_t EventDispatcher::listenerCount(const std::string& type) const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [&](const auto& e) { return e->type == type; }));
}

void EventDispatcher::deliver(Event& event) {
    // Snapshot of the listeners at the start of this delivery; each entry is kept alive by the copy.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (const auto& e : entries_) {
        if (e->type == event.type()) snapshot.push_back(e);
    }
    event.currentTarget_ = this;
    for (const auto& e : snapshot) {
        if (e->removed) continue;
        // The listener may remove itself, which would destroy the std::function it runs in: hold a copy.
        Listener call = e->listener;
        call(event);
        if (event.stopsImmediatePropagation()) break;
    }
}

void EventDispatcher::dispatchEvent(Event& event) {
    if (event.target_ == nullptr) event.target_ = this;
    deliver(event);
    if (!event.bubbles()) return;
    for (EventDispatcher* p = bubbleParent(); p != nullptr && !event.stopsPropagation(); p = p->bubbleParent()) {
        p->deliver(event);
    }
}

void EventDispatcher::dispatchEventAlong(Event& event, const std::vector<EventDispatcher*>& path) {
    if (event.target_ == nullptr) event.target_ = this;
    for (EventDispatcher* d : path) {
        if (d == nullptr) continue;
        d->deliver(event);
        if (event.stopsPropagation()) break;
    }
}

void EventDispatcher::dispatchEventWith(const std::string& type, bool bubbles, std::any data) {
    Event event(type, bubbles, std::move(data));
    dispatchEvent(event);
}

}  // namespace quorvale::platform
