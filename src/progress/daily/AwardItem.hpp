#pragma once

#include <cstdint>
#include <string>

namespace quorvale {

// One reward item: an inventory key and its quantity.
class AwardItem {
public:
    AwardItem(std::string key, std::int32_t value) : key_(std::move(key)), value_(value) {}
    const std::string& key() const { return key_; }
    std::int32_t value() const { return value_; }

private:
    std::string key_;
    std::int32_t value_;
};

}  // namespace quorvale
