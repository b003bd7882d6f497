/*
 * Callers pair a tag with its replacement text, then pass texts to process(), which is const and
 * hands the result back as a new string.
 */
#pragma once

#include <string>

namespace quorvale {

// Replaces markers such as %name% in texts.
class ISubstitutionManager {
public:
    virtual ~ISubstitutionManager() = default;
    virtual void defineSubstitution(const std::string& tag, const std::string& replacement) = 0;
    virtual std::string process(const std::string& str) const = 0;
    virtual const std::string& replacementSeparator() const = 0;
    virtual void setReplacementSeparator(const std::string& separator) = 0;
    virtual void destroy() = 0;
};

}  // namespace quorvale
