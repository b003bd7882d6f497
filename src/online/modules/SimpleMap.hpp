#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace quorvale {

// A small map from text keys to values in insertion order, on two parallel lists searched linearly.
// The module container keeps its modules and realizations in it, so that every walk over them goes in
// the order they came.
template <class V>
class SimpleMap {
public:
    // An existing key gets the new value in its place (true); a new key is appended (false).
    bool put(const std::string& key, V value) {
        if (auto i = find(key)) {
            values_[*i] = std::move(value);
            return true;
        }
        keys_.push_back(key);
        values_.push_back(std::move(value));
        return false;
    }
    // The value, or nullptr.
    const V* get(const std::string& key) const {
        auto i = find(key);
        return i ? &values_[*i] : nullptr;
    }
    V* get(const std::string& key) {
        auto i = find(key);
        return i ? &values_[*i] : nullptr;
    }
    // Later keys move up one place; false when the key is absent.
    bool remove(const std::string& key) {
        auto i = find(key);
        if (!i) return false;
        keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(*i));
        values_.erase(values_.begin() + static_cast<std::ptrdiff_t>(*i));
        return true;
    }
    std::size_t getKeysCount() const { return keys_.size(); }
    const std::string& getKeyAt(std::size_t position) const { return keys_.at(position); }
    const V& getValueAt(std::size_t position) const { return values_.at(position); }
    void clear() {
        keys_.clear();
        values_.clear();
    }

private:
    std::optional<std::size_t> find(const std::string& key) const {
        for (std::size_t i = 0; i < keys_.size(); ++i) {
            if (keys_[i] == key) return i;
        }
        return std::nullopt;
    }

    std::vector<std::string> keys_;
    std::vector<V> values_;
};

}  // namespace quorvale
