/*
 * Has glibc release free heap memory, keeping no padding on top.
 */
#include "platform/free_memory.h"

#include <malloc.h>

namespace skeinly::platform {

void GiveBackFreeMemory() { malloc_trim(0); }

}  // namespace skeinly::platform
