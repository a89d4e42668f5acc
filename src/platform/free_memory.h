#ifndef SKEINLY_PLATFORM_FREE_MEMORY_H_
#define SKEINLY_PLATFORM_FREE_MEMORY_H_

namespace skeinly::platform {

// Hands the memory the process has freed back to the system, so that a
// long job's next step, which allocates on other threads, finds its pages
// free rather than holding both. Costs a walk over the allocator's free
// lists: call it between steps, not in a loop.
void GiveBackFreeMemory();

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_FREE_MEMORY_H_
