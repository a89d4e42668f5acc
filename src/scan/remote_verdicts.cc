#include "scan/remote_verdicts.h"

#include <unordered_set>

namespace skeinly::scan {

const platform::RemoteResult* RemoteVerdicts::Find(
    std::string_view reference) const {
  if (known_.empty() || !platform::IsRemoteAddress(reference)) return nullptr;
  auto it = known_.find(platform::RemoteKey(reference));
  return it == known_.end() ? nullptr : &it->second;
}

void RemoteVerdicts::Store(std::string_view reference,
                           const platform::RemoteResult& result) {
  if (result.verdict == platform::RemoteVerdict::NotChecked) return;
  if (!platform::IsRemoteAddress(reference)) return;
  known_[platform::RemoteKey(reference)] = result;
}

std::vector<std::string> RemoteVerdicts::Unchecked(
    const std::vector<const PictureList*>& lists) const {
  std::vector<std::string> keys;
  std::unordered_set<std::string> seen;
  for (const PictureList* list : lists) {
    for (const PictureList::Entry& entry : list->Entries()) {
      if (!platform::IsRemoteAddress(entry.text)) continue;
      std::string key = platform::RemoteKey(entry.text);
      if (known_.contains(key) || !seen.insert(key).second) continue;
      keys.push_back(std::move(key));
    }
  }
  return keys;
}

int RemoteVerdicts::BrokenCount(
    const std::vector<const PictureList*>& lists) const {
  int broken = 0;
  for (const PictureList* list : lists) {
    for (const PictureList::Entry& entry : list->Entries()) {
      const platform::RemoteResult* result = Find(entry.text);
      broken += result != nullptr &&
                result->verdict == platform::RemoteVerdict::Broken;
    }
  }
  return broken;
}

}  // namespace skeinly::scan
