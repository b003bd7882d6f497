#pragma once

#include <string>

namespace quorvale {

// The load status of one library of the animation-library service.
struct KivFlumpAnimatorStatusType {
    static inline const std::string NONE = "none";
    static inline const std::string LOADING = "loading";
    static inline const std::string FAILED = "failed";
    static inline const std::string CREATED = "created";
};

}  // namespace quorvale
