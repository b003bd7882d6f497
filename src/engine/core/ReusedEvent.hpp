#pragma once

#include <any>
#include <string>
#include <utility>

#include "platform/Event.hpp"
#include "platform/EventDispatcher.hpp"

namespace quorvale::engine {

// An event that one place sends again and again (a pick-up, a kill, the ninja's state): made once, so
// that a send allocates nothing. A send from inside the delivery under way gets an event of its own, so
// the outer delivery keeps its target and payload.
class ReusedEvent {
public:
    // Room to make in a payload's texts for the longest key, type or step id, so that no send grows them.
    static constexpr std::size_t kTextRoom = 64;

    explicit ReusedEvent(const std::string& type, std::any data = {}) : event_(type, false, std::move(data)) {}
    ReusedEvent(const ReusedEvent&) = delete;
    ReusedEvent& operator=(const ReusedEvent&) = delete;

    // The payload, for making room in it before the level starts.
    template <class T>
    T& data() {
        return *event_.dataAs<T>();
    }

    void send(platform::EventDispatcher& from) {
        deliver(from, [](std::any&) {});
    }

    // fill(T&) writes the payload before the send.
    template <class T, class Fill>
    void send(platform::EventDispatcher& from, Fill&& fill) {
        deliver(from, [&](std::any& data) { fill(*std::any_cast<T>(&data)); });
    }

private:
    template <class Fill>
    void deliver(platform::EventDispatcher& from, Fill&& fill) {
        if (sending_) {
            platform::Event fresh(event_.type(), false, event_.data());
            fill(fresh.data());
            from.dispatchEvent(fresh);
            return;
        }
        sending_ = true;
        struct Done {
            bool& sending;
            ~Done() { sending = false; }
        } done{sending_};
        event_.rearm();
        fill(event_.data());
        from.dispatchEvent(event_);
    }

    platform::Event event_;
    bool sending_ = false;
};

}  // namespace quorvale::engine
