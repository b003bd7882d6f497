/*
 * Lets a test check what is sent to crash reporting by comparing a list of strings. Entries are
 * only ever appended here, and isOpen() leaves none.
 */
#pragma once

#include <string>
#include <vector>

#include "online/crash/ICrittercismExtension.hpp"

namespace quorvale {

// An opened crash-reporting extension that records each call as "function(argument)".
class FakeCrittercismExtension final : public ICrittercismExtension {
public:
    // In call order: initialize("abc") and then enableLogging(true) leave "initialize(abc)" and
    // "enableLogging(true)".
    std::vector<std::string> calls;

    bool isOpen() const override { return true; }
    void enableLogging(bool on) override {
        calls.push_back(std::string("enableLogging(") + (on ? "true" : "false") + ")");
    }
    void initialize(const std::string& appId) override { calls.push_back("initialize(" + appId + ")"); }
    void setUsername(const std::string& name) override { calls.push_back("setUsername(" + name + ")"); }
    void leaveBreadcrumb(const std::string& text) override { calls.push_back("leaveBreadcrumb(" + text + ")"); }
    void logHandledException(const std::string& trace) override {
        calls.push_back("logHandledException(" + trace + ")");
    }
};

}  // namespace quorvale
