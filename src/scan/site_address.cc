/*
 * Finds the configured address a remote reference lies below by comparing both as RemoteKey
 * strings, and returns its index with the remainder of the key. Addresses are tried in order, so
 * an earlier match wins over a longer one further on.
 */
#include "scan/site_address.h"

#include "platform/remote_check.h"
#include "scan/char_refs.h"

namespace skeinly::scan {

std::optional<SiteAddressMatch> MatchSiteAddress(
    std::string_view reference, const std::vector<SiteAddress>& addresses) {
  if (addresses.empty() || !platform::IsRemoteAddress(reference)) {
    return std::nullopt;
  }
  const std::string key =
      platform::RemoteKey(reference.find('&') == std::string_view::npos
                              ? std::string(reference)
                              : DecodeAttributeValue(reference));
  for (std::size_t i = 0; i < addresses.size(); ++i) {
    std::string prefix = platform::RemoteKey(addresses[i].url);
    if (!prefix.ends_with('/')) prefix += '/';
    // "https://example.org" is the address "https://example.org/" too.
    if (key.starts_with(prefix)) {
      return SiteAddressMatch{i, key.substr(prefix.size())};
    }
    if (key + "/" == prefix) return SiteAddressMatch{i, ""};
  }
  return std::nullopt;
}

}  // namespace skeinly::scan
