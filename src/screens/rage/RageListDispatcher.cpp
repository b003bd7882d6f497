/*
 * Creates the shared dispatcher on first use and returns that same object.
 */
#include "screens/rage/RageListDispatcher.hpp"

namespace quorvale {

RageListDispatcher& RageListDispatcher::instance() {
    static RageListDispatcher dispatcher;
    return dispatcher;
}

}  // namespace quorvale
