#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <pugixml.hpp>

namespace quorvale::engine {

// A fault found while reading a level, its settings or the game configuration: what is wrong, and the
// element it was found at (its name, and its offset in the source text when known, for a line number).
struct LevelIssue {
    std::string message;
    std::string element;
    std::ptrdiff_t offset = -1;
};

// Faults gathered while loading; a load with any fault is refused as a whole.
class LevelIssues {
public:
    void add(std::string message, const pugi::xml_node& at = {});
    bool empty() const { return issues_.empty(); }
    std::size_t size() const { return issues_.size(); }
    const std::vector<LevelIssue>& all() const { return issues_; }
    // The first fault as one line ("" when there is none).
    std::string summary() const;
    void clear() { issues_.clear(); }

private:
    std::vector<LevelIssue> issues_;
};

}  // namespace quorvale::engine
