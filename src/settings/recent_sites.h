#ifndef SKEINLY_SETTINGS_RECENT_SITES_H_
#define SKEINLY_SETTINGS_RECENT_SITES_H_

#include <string>
#include <vector>

namespace skeinly::platform {
class ProfileStore;
}  // namespace skeinly::platform

namespace skeinly::settings {

// How many folders [RecentSites] keeps.
inline constexpr int kRecentSiteCount = 5;

// The [RecentSites] section of the settings file: Site1 (the folder the
// user last worked in) to Site5, each an absolute folder, most recent
// first. Empty keys, and repeats, are passed over.
std::vector<std::string> LoadRecentSites(platform::ProfileStore& store);

// Makes `folder` (absolute) the most recent site: moved to the front, the
// list cut to kRecentSiteCount, written in one step. Nothing is written
// when it is the most recent already. A failure is not reported.
void RememberSite(const std::string& folder, platform::ProfileStore& store);

}  // namespace skeinly::settings

#endif  // SKEINLY_SETTINGS_RECENT_SITES_H_
