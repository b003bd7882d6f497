/*
 * Keeps one shared crash-reporting object, built on the first getInstance() call.
 */
#include "online/Crittercism.hpp"

namespace quorvale {

Crittercism& Crittercism::getInstance() {
    static Crittercism instance;
    return instance;
}

}  // namespace quorvale
