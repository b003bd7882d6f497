#pragma once

namespace quorvale::platform {

// Sets the C library's heap up for a game that loads and frees large pictures and sounds: every block
// of 512 KB or more is mapped on its own and given back to the system when it is freed. (By default
// the threshold rises to the largest block freed so far, so that after the first large picture the
// next ones come from the heap, where freeing them leaves holes that the process keeps.) Call it once,
// first thing in the process.
void configureHeap();

}  // namespace quorvale::platform
