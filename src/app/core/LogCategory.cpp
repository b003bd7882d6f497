/*
 * Keeps a name-to-category table that categories enter in their constructor and leave in their
 * destructor. The table does not own them.
 */
#include "app/core/LogCategory.hpp"

#include <map>
#include <stdexcept>

namespace quorvale {

namespace {
// Created inside the first category's constructor, so it is ready for static categories in any
// translation unit and is destroyed after them.
std::map<std::string, const LogCategory*>& table() {
    static std::map<std::string, const LogCategory*> categories;
    return categories;
}
}  // namespace

LogCategory::LogCategory(std::string name) : name_(std::move(name)) {
    // A refused duplicate leaves the first entry in place; the throwing object's destructor does
    // not run.
    if (!table().emplace(name_, this).second) throw std::logic_error("PlayLogCategories must have unique names");
}

LogCategory::~LogCategory() {
    auto it = table().find(name_);
    if (it != table().end() && it->second == this) table().erase(it);
}

const LogCategory* LogCategory::forName(const std::string& nm) {
    auto it = table().find(nm);
    return it == table().end() ? nullptr : it->second;
}

const LogCategory LogCategory::DEFAULT("DEFAULT");
const LogCategory LogCategory::CHEAT("CHEAT");
const LogCategory LogCategory::PLAYTEST("PLAYTEST");

}  // namespace quorvale
