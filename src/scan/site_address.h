#ifndef SKEINLY_SCAN_SITE_ADDRESS_H_
#define SKEINLY_SCAN_SITE_ADDRESS_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skeinly::scan {

// An address on the web that is a local folder: a reference below `url`
// is checked as the file it names under `folder`.
struct SiteAddress {
  std::string url;     // as configured: "https://www.example.org/"
  std::string folder;  // absolute, ending in "/"
};

// Which site address a reference lies below, and the rest of it.
struct SiteAddressMatch {
  std::size_t address = 0;  // index into the addresses
  // The reference past the address, in the normal form of RemoteKey
  // (fragment dropped, query kept): "a.html", "docs/?q=1", "" for the
  // address itself.
  std::string rest;
};

// The first of `addresses` that the http or https `reference` (character
// references decoded, blanks around it ignored) lies below, compared in
// RemoteKey's normal form: scheme and host in any letter case, the port
// written or not, the path exactly. An address without a final "/" is
// taken with one. nullopt for a reference below none, or not remote.
std::optional<SiteAddressMatch> MatchSiteAddress(
    std::string_view reference, const std::vector<SiteAddress>& addresses);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_SITE_ADDRESS_H_
