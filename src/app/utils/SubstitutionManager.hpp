#pragma once

#include <map>
#include <string>

#include "app/api/ISubstitutionManager.hpp"

namespace quorvale {

// Replaces markers - the separator, one or more word characters (ASCII letters, digits, "_"), the
// separator, like %name% - by the texts defined for their tags.
class SubstitutionManager final : public ISubstitutionManager {
public:
    // The tag must hold exactly one run of word characters; otherwise throws std::invalid_argument
    // "SubstitutionManager: bad tag value: <tag>" and stores nothing.
    void defineSubstitution(const std::string& tag, const std::string& replacement) override;
    std::string process(const std::string& str) const override;
    const std::string& replacementSeparator() const override { return separator_; }
    void setReplacementSeparator(const std::string& separator) override { separator_ = separator; }
    void destroy() override { substitutions_.clear(); }

private:
    std::string separator_ = "%";
    std::map<std::string, std::string> substitutions_;
};

}  // namespace quorvale
