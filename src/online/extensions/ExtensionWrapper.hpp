#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace quorvale {

// The native extensions act only on the two mobile systems: the device's manufacturer text names one.
inline bool isMobileManufacturer(const std::string& manufacturer) {
    return manufacturer.find("iOS") != std::string::npos || manufacturer.find("Android") != std::string::npos;
}

// What the native-extension wrappers share: the one instance of the wrapper T over its extension.
// The first construction becomes the instance; constructing another while it lives raises
// std::logic_error and leaves the first in place; the instance is forgotten when it is destroyed.
// getInstance() makes one with NullExtension when there is none. The wrapper is supported on a mobile
// manufacturer whose extension context was opened, worked out at each call.
template <class T, class Extension, class NullExtension>
class ExtensionWrapper {
public:
    static inline const std::string SINGLETON_MESSAGE =
        "This is a singleton, use getInstance(), do not call the constructor directly.";

    ExtensionWrapper(const ExtensionWrapper&) = delete;
    ExtensionWrapper& operator=(const ExtensionWrapper&) = delete;

    // The instance, or nullptr when there is none.
    static T* existing() { return static_cast<T*>(instance_); }
    static T& getInstance() {
        if (instance_ != nullptr) return *existing();
        static T fallback("", std::make_unique<NullExtension>());
        return fallback;
    }

    bool extensionSupported() const {
        return isMobileManufacturer(manufacturer_) && extension_ != nullptr && extension_->isOpen();
    }

protected:
    ExtensionWrapper(std::string manufacturer, std::unique_ptr<Extension> extension)
        : manufacturer_(std::move(manufacturer)), extension_(std::move(extension)) {
        if (instance_ != nullptr) throw std::logic_error(SINGLETON_MESSAGE);
        instance_ = this;
    }
    ~ExtensionWrapper() {
        if (instance_ == this) instance_ = nullptr;
    }

    Extension& extension() const { return *extension_; }

private:
    // Kept as the base: the wrapper is not yet a T while this constructor runs.
    static inline ExtensionWrapper* instance_ = nullptr;
    std::string manufacturer_;
    std::unique_ptr<Extension> extension_;
};

}  // namespace quorvale
