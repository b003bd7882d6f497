#include "platform/Heap.hpp"

#include <malloc.h>

namespace quorvale::platform {

void configureHeap() {
    // Setting the threshold also turns its adjustment off.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
}

}  // namespace quorvale::platform
