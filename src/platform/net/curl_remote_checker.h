#ifndef SKEINLY_PLATFORM_NET_CURL_REMOTE_CHECKER_H_
#define SKEINLY_PLATFORM_NET_CURL_REMOTE_CHECKER_H_

#include "platform/remote_check.h"

namespace skeinly::platform {

// The real RemoteChecker, on libcurl's multi interface. How it asks:
// - HEAD first; GET when HEAD is answered 403, 405 or 501 or the server
//   drops it, reading at most a few kilobytes of the body;
// - redirects followed up to 10 (an 11th, or a loop, is "too many
//   redirects"), http and https only;
// - no more than `per_host` requests at once to one host and `in_all` in
//   all; a host that answers 429 or 503 with Retry-After gets no new request
//   before that time;
// - certificates verified, proxies taken from the environment
//   (http_proxy, https_proxy, no_proxy), international host names (UTF-8)
//   sent in their ASCII form, no cookies kept, RemoteUserAgent() as User-Agent;
// - letters outside ASCII and blanks in the path or query percent-encoded.
// One multi handle per Check, so its connections are reused within a run
// and never shared between runs. libcurl is loaded at the first Check
// (LoadCurlLibrary); where it cannot be, every http and https address is
// Broken, "libcurl cannot be loaded".
RemoteChecker& RealRemoteChecker();

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_NET_CURL_REMOTE_CHECKER_H_
