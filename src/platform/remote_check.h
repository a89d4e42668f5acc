#ifndef SKEINLY_PLATFORM_REMOTE_CHECK_H_
#define SKEINLY_PLATFORM_REMOTE_CHECK_H_

#include <atomic>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace skeinly::platform {

// Answer statuses from `first` to `last`, both included.
struct StatusRange {
  int first = 0;
  int last = 0;
  friend bool operator==(const StatusRange&, const StatusRange&) = default;
};

// A request header sent to the hosts a pattern matches (HostMatches).
struct HostHeader {
  std::string host_pattern;  // "*.example.org", "example.org", "*"
  std::string name;          // "Authorization"
  std::string value;
  friend bool operator==(const HostHeader&, const HostHeader&) = default;
};

// How politely and how long remote addresses are asked. The defaults are
// what a run uses unless the settings say otherwise.
struct RemoteLimits {
  std::chrono::milliseconds connect_timeout{10'000};
  // The whole request, redirects and the fallback GET each counted afresh.
  std::chrono::milliseconds total_timeout{20'000};
  int per_host = 4;  // requests at once to one host name (ports share it)
  int in_all = 32;   // requests at once over every host
  // The longest a 429 or 503 answer's Retry-After is waited out for one
  // address, summed over its retries; a longer wait is reported at once.
  std::chrono::milliseconds longest_retry_wait{30'000};
  // A PEM file of certificates trusted instead of the system's; empty: the
  // system's.
  std::string ca_file;
  // "host:port:address" entries answered without a name lookup (for a
  // server on this machine under a name the resolver does not know).
  std::vector<std::string> pinned_addresses;
  // How often an address is asked again after a 429 or 5xx answer or a
  // time-out (on top of the Retry-After waits above), waiting
  // retry_backoff, then twice that, and so on, or the answer's Retry-After
  // when it names a wait within longest_retry_wait.
  int retries = 0;
  std::chrono::milliseconds retry_backoff{1'000};
  // The User-Agent sent; empty: RemoteUserAgent().
  std::string user_agent;
  // Headers sent with every request to a host their pattern matches.
  std::vector<HostHeader> headers;
  // Statuses taken as reachable besides 200 to 399 (a site that answers
  // robots with 403, say). Applied where a verdict is used (AcceptedResult),
  // not by the checker, so a cache keeps what the server said.
  std::vector<StatusRange> accept;
};

enum class RemoteVerdict {
  NotChecked,        // not http or https, or the run was cancelled first
  Reachable,         // a 2xx or 3xx answer, reached directly or through
                     // temporary redirects
  MovedPermanently,  // the first answer was 301 or 308, and where the
                     // redirects end is reachable
  Broken,            // an error status, or no usable answer at all
};

struct RemoteResult {
  RemoteVerdict verdict = RemoteVerdict::NotChecked;
  int http_status = 0;    // the last answer's status; 0 when none came
  std::string final_url;  // where the redirects ended (as sent)
  // The verdict in words for people: "reachable (200)", "broken (404 Not
  // Found)", "moved permanently to https://...", "too many redirects",
  // "timed out after 20 s", "certificate not trusted: ...", "host not
  // found", "connection refused", "not an HTTP answer", "the answer's
  // headers are too large", "not checked".
  std::string words;

  friend bool operator==(const RemoteResult&, const RemoteResult&) = default;
};

struct RemoteHostProgress {
  std::string host;
  int done = 0;
  int total = 0;
};

// Distinct addresses done of total, over all and per host (hosts in order
// of their first address).
struct RemoteProgress {
  int done = 0;
  int total = 0;
  std::vector<RemoteHostProgress> hosts;
};

// Told of each verdict as it comes, on the thread that runs Check.
class RemoteCheckObserver {
 public:
  virtual ~RemoteCheckObserver() = default;
  // `url` is the address without its fragment.
  virtual void Checked(std::string_view url, const RemoteResult& result,
                       const RemoteProgress& progress) = 0;
};

// Asks remote http and https addresses whether they answer.
class RemoteChecker {
 public:
  virtual ~RemoteChecker() = default;

  // Checks `urls` and returns one result per element, in order. Each
  // distinct address (RemoteKey) is asked once, whatever its fragment or
  // how often it appears; addresses that are not http or https are never
  // asked and read NotChecked. Blocks until every address has its verdict
  // or `cancel` is set; cancelling stops within 200 ms and leaves the
  // addresses not yet decided NotChecked. Meant to run on a worker thread;
  // `observer` may be null. Safe to call from several threads at once.
  virtual std::vector<RemoteResult> Check(const std::vector<std::string>& urls,
                                          const RemoteLimits& limits,
                                          RemoteCheckObserver* observer,
                                          const std::atomic<bool>& cancel) = 0;
};

// True for an http: or https: address (scheme letter case ignored, blanks
// around it allowed): the only references ever fetched.
bool IsRemoteAddress(std::string_view reference);

// The address as it is asked and remembered: blanks around it and the
// fragment ("#...") dropped; an http or https address also in its normal
// form (RFC 3986, 6.2.2), so two spellings of one address are asked once:
// scheme and host in small letters, a port without leading zeros and none
// when it is the scheme's own, "/" for an empty path, percent-escapes in
// capitals and the unreserved characters they stand for written out. It
// reads the text as an address, never as a document's text: character
// references are decoded before, once (scan::RemoteAddressOf), and keying
// a key again gives it unchanged.
std::string RemoteKey(std::string_view reference);

// "NotChecked", "Reachable", "MovedPermanently" or "Broken": the stable
// name used in reports and JSON.
const char* RemoteVerdictName(RemoteVerdict verdict);

// The result of an address that was not asked: NotChecked, "not checked".
RemoteResult NotCheckedResult();

// "Not Found" for 404 and the other common statuses; empty for the rest.
std::string_view HttpReason(int status);

// The words of a status answer: "reachable (200)" below 400, else
// "broken (404 Not Found)" (or "broken (599)" without a known reason).
std::string StatusWords(int status);

// The words of a wait that ran out: "timed out after 20 s" ("0.5 s" for
// parts of a second).
std::string TimedOutWords(std::chrono::milliseconds limit);

// The User-Agent every request names unless RemoteLimits::user_agent
// says otherwise: "Skeinly/<version>".
std::string RemoteUserAgent();

// True when `host` (an ASCII host name) matches `pattern`: "*" stands for
// any run of characters, everything else for itself with ASCII letter case
// ignored; "*.example.org" also matches "example.org" itself.
bool HostMatches(std::string_view host, std::string_view pattern);

// `result` as `accept` takes it: a Broken answer whose status one of the
// ranges holds is Reachable ("reachable (403, accepted)"); every other
// result is returned as it is.
RemoteResult AcceptedResult(RemoteResult result,
                            const std::vector<StatusRange>& accept);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_REMOTE_CHECK_H_
