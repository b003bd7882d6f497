#pragma once

#include <stdexcept>
#include <string>

namespace quorvale {

// The one instance of a native-extension wrapper T. The first construction becomes the instance;
// constructing another while it lives raises std::logic_error and leaves the first in place. The
// instance is forgotten when it is destroyed.
template <class T>
class SingleInstance {
public:
    static inline const std::string SINGLETON_MESSAGE =
        "This is a singleton, use getInstance(), do not call the constructor directly.";

    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    // The instance, or nullptr before the first construction.
    static T* existing() { return instance_; }

protected:
    SingleInstance() {
        if (instance_ != nullptr) throw std::logic_error(SINGLETON_MESSAGE);
        instance_ = static_cast<T*>(this);
    }
    ~SingleInstance() {
        if (instance_ == static_cast<T*>(this)) instance_ = nullptr;
    }

private:
    static inline T* instance_ = nullptr;
};

// The native extensions act only on the two mobile systems: the device's manufacturer text names one.
inline bool isMobileManufacturer(const std::string& manufacturer) {
    return manufacturer.find("iOS") != std::string::npos || manufacturer.find("Android") != std::string::npos;
}

}  // namespace quorvale
