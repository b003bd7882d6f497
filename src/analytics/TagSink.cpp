/*
 * Keeps a bounded history of tags in memory, oldest first.
 */
#include "analytics/TagSink.hpp"

namespace quorvale {

void TagSink::send(const std::string& name, const nlohmann::json& data) {
    // Making room before the push keeps the size from passing kKept.
    if (recent_.size() == kKept) recent_.erase(recent_.begin());
    recent_.push_back(Tag{name, data});
}

}  // namespace quorvale
