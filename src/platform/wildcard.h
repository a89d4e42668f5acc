#ifndef SKEINLY_PLATFORM_WILDCARD_H_
#define SKEINLY_PLATFORM_WILDCARD_H_

#include <string_view>

namespace skeinly::platform {

// Whether `text` matches `pattern`: "*" stands for any run of characters,
// "?" for one character, everything else for itself with ASCII letter case
// ignored. Linear in the lengths for every pattern (one back-tracking
// point), never exponential.
bool MatchesWildcard(std::string_view text, std::string_view pattern);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_WILDCARD_H_
