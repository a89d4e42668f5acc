/*
 * Keeps check results in one map under the key RemoteKey gives, so references with the same key
 * share a verdict. Find and Store turn away references that are not remote before they touch the
 * map. Unchecked gathers the keys of whole lists and drops those already in the map, while
 * BrokenCount asks Find for each entry.
 */
#include "scan/remote_verdicts.h"

#include <unordered_set>

namespace skeinly::scan {

// The pointer leads into the map: it survives later insertions, but not Clear or a Forget of its
// key.
const platform::RemoteResult* RemoteVerdicts::Find(
    std::string_view reference) const {
  if (known_.empty() || !platform::IsRemoteAddress(reference)) return nullptr;
  auto it = known_.find(platform::RemoteKey(reference));
  return it == known_.end() ? nullptr : &it->second;
}

void RemoteVerdicts::Store(std::string_view reference,
                           const platform::RemoteResult& result) {
  // Returning here also leaves an earlier decided verdict in place.
  if (result.verdict == platform::RemoteVerdict::NotChecked) return;
  if (!platform::IsRemoteAddress(reference)) return;
  known_[platform::RemoteKey(reference)] = result;
}

void RemoteVerdicts::Forget(const std::vector<std::string>& references) {
  for (const std::string& reference : references) {
    // Erasing a key that is not held does nothing.
    known_.erase(platform::RemoteKey(reference));
  }
}

std::vector<std::string> RemoteVerdicts::Unchecked(
    const std::vector<const PictureList*>& lists) const {
  std::vector<std::string> keys = RemoteReferenceKeys(lists);
  std::erase_if(
      keys, [this](const std::string& key) { return known_.contains(key); });
  return keys;
}

std::vector<std::string> RemoteReferenceKeys(
    const std::vector<const PictureList*>& lists) {
  std::vector<std::string> keys;
  std::unordered_set<std::string> seen;
  for (const PictureList* list : lists) {
    for (const PictureList::Entry& entry : list->Entries()) {
      if (!platform::IsRemoteAddress(entry.text)) continue;
      std::string key = platform::RemoteKey(entry.text);
      // The set takes its own copy, so the key can be moved out afterwards.
      if (seen.insert(key).second) keys.push_back(std::move(key));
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
      // The test adds 0 or 1 per entry: a broken address used by two links and one image adds 3.
      broken += result != nullptr &&
                result->verdict == platform::RemoteVerdict::Broken;
    }
  }
  return broken;
}

}  // namespace skeinly::scan
