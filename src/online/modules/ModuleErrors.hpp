/*
 * Gives each kind of container failure its own exception type under ModuleError, so a handler can
 * catch one kind or all of them through the base.
 */
#pragma once

#include <stdexcept>
#include <string>

namespace quorvale {

// The module container's errors, raised to the caller of addModule or initialize.
class ModuleError : public std::runtime_error {
public:
    explicit ModuleError(const std::string& message = {}, int id = 0) : std::runtime_error(message), id_(id) {}
    int id() const { return id_; }

private:
    int id_;
};

class DuplicateModuleError : public ModuleError {
public:
    using ModuleError::ModuleError;
};

class MissedModulesError : public ModuleError {
public:
    using ModuleError::ModuleError;
};

// Raised both for a module added after the start and for a second start.
class WrongStateError : public ModuleError {
public:
    using ModuleError::ModuleError;
};

class CyclicModuleDependencyError : public ModuleError {
public:
    using ModuleError::ModuleError;
};

}  // namespace quorvale
