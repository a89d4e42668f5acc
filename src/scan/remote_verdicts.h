#ifndef SKEINLY_SCAN_REMOTE_VERDICTS_H_
#define SKEINLY_SCAN_REMOTE_VERDICTS_H_

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/remote_check.h"
#include "scan/picture_list.h"

namespace skeinly::scan {

// The address a reference asks, the reference as the document writes it:
// its character references decoded as a browser reads an attribute value
// (DecodeCharacterReferences, as the scan reads every reference), then in
// the form platform::RemoteKey gives (blanks and fragment dropped, the normal
// form). nullopt when the decoded reference is no http or https address:
// such a reference is never asked.
//
// This is the one place a reference is decoded on its way to a request:
// the address it gives is asked, kept, cached and looked up as it stands and
// never decoded again, so a document's "&amp;amp;" asks "&amp;".
std::optional<std::string> RemoteAddressOf(std::string_view reference);

// The verdicts on remote addresses known so far, by the address
// (RemoteAddressOf): what a run (or, in the program, the session until
// "Check again") has learned, so no address is asked twice. Only decided
// verdicts are kept; NotChecked is never stored. Used from one thread.
class RemoteVerdicts {
 public:
  // The verdict on the address the reference `reference` (as the document
  // writes it) asks, or null when it has none (not remote, or not checked
  // yet).
  const platform::RemoteResult* Find(std::string_view reference) const;
  // The verdict on `address`, an address as RemoteAddressOf gives it (or as
  // a checker hands it back); null when it has none.
  const platform::RemoteResult* FindAddress(std::string_view address) const;

  // Keeps `result` for `address` (as RemoteAddressOf gives it) unless it is
  // NotChecked.
  void Store(std::string_view address, const platform::RemoteResult& result);

  // Forgets every verdict, or those of the given addresses.
  void Clear() { known_.clear(); }
  void Forget(const std::vector<std::string>& addresses);

  // The addresses the remote references of `lists` ask that have no verdict
  // yet, each once, in order of first occurrence (RemoteReferenceKeys).
  std::vector<std::string> Unchecked(
      const std::vector<const PictureList*>& lists) const;

  // How many references of `lists` (each entry counted) have a Broken
  // verdict.
  int BrokenCount(const std::vector<const PictureList*>& lists) const;

 private:
  std::unordered_map<std::string, platform::RemoteResult> known_;
};

// The addresses the remote (http, https) references of `lists` ask, each
// once, in order of first occurrence, as RemoteAddressOf gives them.
std::vector<std::string> RemoteReferenceKeys(
    const std::vector<const PictureList*>& lists);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_REMOTE_VERDICTS_H_
