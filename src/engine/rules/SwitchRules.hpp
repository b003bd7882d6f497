#pragma once

#include <string>

#include "engine/rules/RuleSeams.hpp"

namespace quorvale::engine {

// Switches and their doors: a pulled switch opens every closed door of its colour.
class SwitchRules {
public:
    explicit SwitchRules(RuleSeams& seams) : seams_(seams) {}

    // Every closed door of the colour, in list order, starts opening and leaves the model's doors and
    // platforms.
    void vevadHitSwitcher(const std::string& color);

private:
    RuleSeams& seams_;
};

}  // namespace quorvale::engine
