#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quorvale::flump {

// A list of listeners called, in the order they were connected, with each emitted value.
// A listener may connect or disconnect listeners while it runs: one emission goes over the listeners
// connected when it began, skipping those disconnected since.
template <class... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;
    using Connection = std::uint64_t;

    Connection connect(Slot slot) {
        auto entry = std::make_shared<Entry>(Entry{next_++, std::move(slot), false});
        entries_.push_back(entry);
        return entry->id;
    }

    void disconnect(Connection id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->id == id) {
                (*it)->removed = true;
                entries_.erase(it);
                return;
            }
        }
    }

    void disconnectAll() {
        for (auto& e : entries_) e->removed = true;
        entries_.clear();
    }

    std::size_t size() const { return entries_.size(); }

    void emit(Args... values) const {
        const auto snapshot = entries_;
        for (const auto& e : snapshot) {
            if (!e->removed) e->slot(values...);
        }
    }

private:
    struct Entry {
        Connection id;
        Slot slot;
        bool removed;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Connection next_ = 1;
};

}  // namespace quorvale::flump
