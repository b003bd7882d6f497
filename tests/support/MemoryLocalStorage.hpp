// A local store held in memory, for tests of what reads and writes stored values.
#pragma once

#include <map>
#include <string>

#include "app/api/ILocalStorage.hpp"

namespace quorvale::testing {

// Always ready; values live in the public map, a key never saved reads as an empty value.
class MemoryLocalStorage : public ILocalStorage {
public:
    std::map<std::string, LocalValue> values;

    void initialize() override {}
    bool isReady() const override { return true; }
    LocalValue getValue(const std::string& key) const override {
        auto it = values.find(key);
        return it == values.end() ? LocalValue() : it->second;
    }
    void saveValue(const std::string& key, const LocalValue& value, bool = false) override { values[key] = value; }
    void flush() override {}
    void destroy() override {}
};

}  // namespace quorvale::testing
