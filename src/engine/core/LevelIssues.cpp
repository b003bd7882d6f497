/*
 * Gathers load faults with the element each was found at, and condenses them into one line.
 */
#include "engine/core/LevelIssues.hpp"

namespace quorvale::engine {

void LevelIssues::add(std::string message, const pugi::xml_node& at) {
    LevelIssue issue;
    issue.message = std::move(message);
    // Without a node the element stays empty, and summary then gives the message alone.
    if (at) {
        issue.element = at.name();
        issue.offset = at.offset_debug();
    }
    issues_.push_back(std::move(issue));
}

std::string LevelIssues::summary() const {
    if (issues_.empty()) return {};
    const LevelIssue& first = issues_.front();
    std::string text = first.element.empty() ? first.message : "<" + first.element + ">: " + first.message;
    // Three faults end in "(and 2 more)".
    if (issues_.size() > 1) text += " (and " + std::to_string(issues_.size() - 1) + " more)";
    return text;
}

}  // namespace quorvale::engine
