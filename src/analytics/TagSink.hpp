#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace quorvale {

// Where tag events go. The mobile analytics service does not exist on the desktop, so the sink
// forwards nothing; it keeps the last tags for the diagnostic log and for tests.
class TagSink {
public:
    struct Tag {
        std::string name;
        nlohmann::json data;
    };
    static constexpr std::size_t kKept = 256;

    void send(const std::string& name, const nlohmann::json& data);
    const std::vector<Tag>& recent() const { return recent_; }
    void clear() { recent_.clear(); }

private:
    std::vector<Tag> recent_;
};

}  // namespace quorvale
