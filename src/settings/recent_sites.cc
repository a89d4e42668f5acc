/*
 * Keeps a short most-recent-first list of folders in numbered keys. Remembering a folder reloads
 * the list, reorders it in memory and rewrites the keys, so gaps and repeats found on loading
 * close up at that write.
 */
#include "settings/recent_sites.h"

#include <algorithm>

#include "platform/profile_store.h"

namespace skeinly::settings {

namespace {

constexpr char kSection[] = "RecentSites";

std::string KeyOf(int index) { return "Site" + std::to_string(index + 1); }

}  // namespace

std::vector<std::string> LoadRecentSites(platform::ProfileStore& store) {
  std::vector<std::string> sites;
  for (int i = 0; i < kRecentSiteCount; ++i) {
    std::string folder = store.ReadProfileString(kSection, KeyOf(i), "");
    if (folder.empty() ||
        std::find(sites.begin(), sites.end(), folder) != sites.end()) {
      continue;
    }
    sites.push_back(std::move(folder));
  }
  return sites;
}

void RememberSite(const std::string& folder, platform::ProfileStore& store) {
  if (folder.empty()) return;
  std::vector<std::string> sites = LoadRecentSites(store);
  if (!sites.empty() && sites.front() == folder) return;
  // Erased before the insert, so a known folder moves instead of repeating: A, B, C with C
  // remembered becomes C, A, B.
  std::erase(sites, folder);
  sites.insert(sites.begin(), folder);
  if (sites.size() > static_cast<std::size_t>(kRecentSiteCount)) {
    sites.resize(kRecentSiteCount);
  }
  std::vector<platform::ProfileEntry> entries;
  // Runs over every key, not just the list's length: stored A, B, A, D with D remembered gives D,
  // A, B, and Site4 must lose its old D.
  for (int i = 0; i < kRecentSiteCount; ++i) {
    const auto at = static_cast<std::size_t>(i);
    if (at < sites.size()) {
      entries.push_back({kSection, KeyOf(i), sites[at]});
    } else if (!store.ReadProfileString(kSection, KeyOf(i), "").empty()) {
      // A key the list no longer fills (a repeat written by hand) is
      // emptied; keys never written stay unwritten.
      entries.push_back({kSection, KeyOf(i), std::string()});
    }
  }
  (void)store.WriteProfileStrings(entries);
}

}  // namespace skeinly::settings
