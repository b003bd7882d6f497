#pragma once

#include <string>

namespace pugi {
class xml_node;
}

namespace quorvale {

// A key and a whole-number value: a star reward, a coin pack's item and quantity, a listed reward.
class KeyValueEntity {
public:
    KeyValueEntity() = default;
    KeyValueEntity(std::string key, double value) : key_(std::move(key)) { setValue(value); }

    const std::string& key() const { return key_; }
    void setKey(std::string key) { key_ = std::move(key); }
    int value() const { return value_; }
    // Truncates toward zero; NaN gives 0 and values beyond the int range stop at its ends.
    void setValue(double value);

    // Reads the attributes "key" and "value" (a number, truncated; 0 when not a number).
    // An empty node changes nothing.
    void deserializeXML(const pugi::xml_node& xml);

private:
    std::string key_;
    int value_ = 0;
};

}  // namespace quorvale
