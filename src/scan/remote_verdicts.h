#ifndef SKEINLY_SCAN_REMOTE_VERDICTS_H_
#define SKEINLY_SCAN_REMOTE_VERDICTS_H_

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/remote_check.h"
#include "scan/picture_list.h"

namespace skeinly::scan {

// The verdicts on remote references known so far, by address without its
// fragment (platform::RemoteKey): what a run (or, in the program, the
// session until "Check again") has learned, so no address is asked twice.
// Only decided verdicts are kept; NotChecked is never stored. Used from one
// thread.
class RemoteVerdicts {
 public:
  // The verdict on `reference`, or null when it has none (not remote, or not
  // checked yet).
  const platform::RemoteResult* Find(std::string_view reference) const;

  // Keeps `result` for `reference` unless it is NotChecked.
  void Store(std::string_view reference, const platform::RemoteResult& result);

  // Forgets every verdict, or those of the given references.
  void Clear() { known_.clear(); }
  void Forget(const std::vector<std::string>& references);

  // The remote (http, https) references of `lists` that have no verdict yet,
  // each address once, in order of first occurrence, as RemoteKey gives it.
  std::vector<std::string> Unchecked(
      const std::vector<const PictureList*>& lists) const;

  // How many references of `lists` (each entry counted) have a Broken
  // verdict.
  int BrokenCount(const std::vector<const PictureList*>& lists) const;

 private:
  std::unordered_map<std::string, platform::RemoteResult> known_;
};

// The remote (http, https) references of `lists`, each address once, in
// order of first occurrence, as RemoteKey gives it.
std::vector<std::string> RemoteReferenceKeys(
    const std::vector<const PictureList*>& lists);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_REMOTE_VERDICTS_H_
