#pragma once

#include <string>

namespace quorvale {

// A named log category. Names are unique across every category alive: making a second one of a name
// is a programming error. DEFAULT, CHEAT and PLAYTEST exist from the start.
class LogCategory {
public:
    // Throws std::logic_error "PlayLogCategories must have unique names" for a name already taken.
    explicit LogCategory(std::string name);
    ~LogCategory();
    LogCategory(const LogCategory&) = delete;
    LogCategory& operator=(const LogCategory&) = delete;

    const std::string& name() const { return name_; }
    // The category of that name, or nullptr.
    static const LogCategory* forName(const std::string& nm);

    static const LogCategory DEFAULT;
    static const LogCategory CHEAT;
    static const LogCategory PLAYTEST;

private:
    std::string name_;
};

}  // namespace quorvale
