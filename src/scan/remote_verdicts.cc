/*
 * Turns the references of picture lists into the addresses they ask and keeps verdicts in a map
 * keyed by those addresses. References are decoded and normalised through RemoteAddressOf, while
 * addresses handed in directly are only normalised, so both routes meet at the same key. A result
 * given to Store drops its address from Unchecked and becomes visible to Find and BrokenCount.
 */
#include "scan/remote_verdicts.h"

#include <unordered_set>

#include "scan/path_rules.h"

namespace skeinly::scan {

std::optional<std::string> RemoteAddressOf(std::string_view reference) {
  // The common reference holds no "&" and needs no decoded copy.
  std::string decoded;
  if (reference.find('&') != std::string_view::npos) {
    decoded = DecodeCharacterReferences(reference);
    // The view now points into `decoded`, which is declared outside this block so that it outlives
    // the uses below.
    reference = decoded;
  }
  if (!platform::IsRemoteAddress(reference)) return std::nullopt;
  return platform::RemoteKey(reference);
}

const platform::RemoteResult* RemoteVerdicts::Find(
    std::string_view reference) const {
  // With nothing known, the decoding is skipped altogether.
  if (known_.empty()) return nullptr;
  const std::optional<std::string> address = RemoteAddressOf(reference);
  if (!address) return nullptr;
  auto it = known_.find(*address);
  // The pointer leads into the map: later insertions leave it valid, but Forget or Clear on its
  // entry ends it.
  return it == known_.end() ? nullptr : &it->second;
}

// An address is already in the form RemoteKey gives, so keying it again
// changes nothing; what matters is that it is never decoded again.
const platform::RemoteResult* RemoteVerdicts::FindAddress(
    std::string_view address) const {
  if (known_.empty() || !platform::IsRemoteAddress(address)) return nullptr;
  auto it = known_.find(platform::RemoteKey(address));
  return it == known_.end() ? nullptr : &it->second;
}

void RemoteVerdicts::Store(std::string_view address,
                           const platform::RemoteResult& result) {
  // Returning here also leaves an earlier decided verdict in place.
  if (result.verdict == platform::RemoteVerdict::NotChecked) return;
  if (!platform::IsRemoteAddress(address)) return;
  known_[platform::RemoteKey(address)] = result;
}

void RemoteVerdicts::Forget(const std::vector<std::string>& addresses) {
  for (const std::string& address : addresses) {
    known_.erase(platform::RemoteKey(address));
  }
}

std::vector<std::string> RemoteVerdicts::Unchecked(
    const std::vector<const PictureList*>& lists) const {
  std::vector<std::string> keys = RemoteReferenceKeys(lists);
  // Removal keeps the remaining keys in first-occurrence order.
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
      std::optional<std::string> address = RemoteAddressOf(entry.text);
      // `seen` takes a copy, so the address can still be moved into `keys`.
      if (address && seen.insert(*address).second) {
        keys.push_back(std::move(*address));
      }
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
      // Adds 0 or 1 per entry, so three entries asking one broken address add 3.
      broken += result != nullptr &&
                result->verdict == platform::RemoteVerdict::Broken;
    }
  }
  return broken;
}

}  // namespace skeinly::scan
