#include "platform/net/curl_remote_checker.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ascii.h"
#include "platform/file_system.h"
#include "platform/net/curl_library.h"
#include "platform/real_path.h"

namespace skeinly::platform {

namespace {

using Clock = std::chrono::steady_clock;

// The loaded libraries; only called once CurlRemoteChecker::Check found
// them.
const CurlLibrary& Curl() { return *LoadCurlLibrary(); }
using std::chrono::milliseconds;

// Enough body to see that a GET is answered; a page is never downloaded.
constexpr std::size_t kLongestBody = 4096;
constexpr long kMostRedirects = 10;
// How long one wait for network events may last: the bound on how late a
// cancel is noticed.
constexpr milliseconds kPollStep{50};
// Far more than any bundle of trusted certificates (the system's is about
// 200 KB).
constexpr std::uint64_t kLargestCertificateFile = std::uint64_t{16} << 20;

// The certificates of the file `path` names, read as a picture is: only a
// regular file, opened without waiting on a named pipe or a device. Else
// the reason in words, in `why`.
std::optional<std::string> ReadCertificateFile(const std::string& path,
                                               std::string& why) {
  FileSystem& fs = RealFileSystem();
  const std::optional<std::uint64_t> length = fs.FileLength(path);
  if (length && *length > kLargestCertificateFile) {
    why = "it is too large to hold certificates";
    return std::nullopt;
  }
  std::optional<std::string> bytes;
  if (length) bytes = fs.ReadFile(path);
  if (!bytes) {
    int error = QueryError(path);
    if (error == 0) error = OpenError(path);
    why = error == EINVAL || error == 0 ? "it is not a regular file"
                                        : ErrorWords(error);
  }
  return bytes;
}

// The host name in its ASCII form: an international name (UTF-8) through
// IDNA2008 with its letters mapped as browsers map them; nullopt when it is
// not a valid name. (libcurl's own conversion reads the name in the locale's
// encoding, which is not UTF-8 for every process.)
std::optional<std::string> AsciiHost(std::string_view host) {
  if (std::all_of(host.begin(), host.end(), [](char c) {
        return static_cast<unsigned char>(c) < 0x80;
      })) {
    return std::string(host);
  }
  std::string name(host);
  char* ascii = nullptr;
  int rc = Curl().idn2_lookup_u8(reinterpret_cast<const uint8_t*>(name.c_str()),
                                 reinterpret_cast<uint8_t**>(&ascii),
                                 IDN2_NFC_INPUT | IDN2_NONTRANSITIONAL);
  if (rc != IDN2_OK) {
    rc = Curl().idn2_lookup_u8(reinterpret_cast<const uint8_t*>(name.c_str()),
                               reinterpret_cast<uint8_t**>(&ascii),
                               IDN2_NFC_INPUT | IDN2_TRANSITIONAL);
  }
  if (rc != IDN2_OK || ascii == nullptr) return std::nullopt;
  std::string result = ascii;
  Curl().idn2_free(ascii);
  return result;
}

// The address as it is requested: the host in its ASCII form, and every
// byte of the path and query that may not stand raw in a request line
// (outside ASCII, blanks, controls) percent-encoded. nullopt when the host
// is not a valid name.
std::optional<std::string> RequestAddress(std::string_view key) {
  std::size_t scheme_end = key.find("://");
  if (scheme_end == std::string_view::npos) return std::string(key);
  std::size_t authority_start = scheme_end + 3;
  std::size_t path_start = key.find_first_of("/?", authority_start);
  if (path_start == std::string_view::npos) path_start = key.size();
  std::string_view authority =
      key.substr(authority_start, path_start - authority_start);
  std::size_t at = authority.rfind('@');
  std::size_t host_start = at == std::string_view::npos ? 0 : at + 1;
  // The last colon starts the port, with two exceptions. In "user:pw@host" it lies before the
  // host, and in "[::1]" a bracket follows it; then the host runs to the end of the authority.
  std::size_t host_end = authority.rfind(':');
  if (host_end == std::string_view::npos || host_end < host_start ||
      authority.find(']', host_end) != std::string_view::npos) {
    host_end = authority.size();
  }
  std::optional<std::string> host =
      AsciiHost(authority.substr(host_start, host_end - host_start));
  if (!host) return std::nullopt;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out(key.substr(0, authority_start));
  out += authority.substr(0, host_start);
  out += *host;
  out += authority.substr(host_end);
  for (unsigned char c : key.substr(path_start)) {
    // "%" itself passes through, so escapes already in the address are not encoded twice. A blank
    // becomes "%20" and the bytes C3 A9 become "%C3%A9". The loop variable is unsigned so that c
    // >> 4 is a valid index into kHex.
    if (c >= 0x80 || c <= 0x20 || c == 0x7F) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// The host name of `address` in ASCII lower case; empty when libcurl cannot
// read the address.
std::string HostOf(const std::string& address) {
  std::string host;
  CURLU* url = Curl().url();
  if (url == nullptr) return host;
  if (Curl().url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK) {
    char* part = nullptr;
    if (Curl().url_get(url, CURLUPART_HOST, &part, 0) == CURLUE_OK &&
        part != nullptr) {
      host = part;
      Curl().free(part);
    }
  }
  Curl().url_cleanup(url);
  return FoldedName(host);
}

struct Job {
  std::string key;
  std::string address;
  std::size_t host = 0;
  bool use_get = false;  // HEAD was refused or dropped
  Clock::time_point not_before{};
  milliseconds waited{0};
  int retries = 0;  // asked again after a 429, a 5xx or a time-out
  // The status of each answer of the current attempt, redirects included.
  std::vector<int> statuses;
  std::size_t body = 0;
  char error[CURL_ERROR_SIZE] = {};
  bool decided = false;
  RemoteResult result = NotCheckedResult();
};

struct Host {
  std::deque<std::size_t> waiting;  // jobs not yet started, oldest first
  int running = 0;
  // No job of this host starts before this time, not just the one that was told to wait.
  Clock::time_point hold_until{};
};

// Called by libcurl for each header line; the data has no terminating null, so reading stays
// within the given length. "HTTP/1.1 301 Moved" yields 301.
std::size_t OnHeader(char* data, std::size_t size, std::size_t count,
                     void* user) {
  auto* job = static_cast<Job*>(user);
  std::string_view line(data, size * count);
  if (line.starts_with("HTTP/")) {
    std::size_t blank = line.find(' ');
    int status = 0;
    for (std::size_t i = blank + 1;
         blank != std::string_view::npos && i < line.size() && line[i] >= '0' &&
         line[i] <= '9';
         ++i) {
      status = status * 10 + (line[i] - '0');
      // Stops a long run of digits before it can overflow the int.
      if (status > 999) break;
    }
    // Interim 1xx answers are left out, because Finish takes a second status as the sign of a
    // redirect.
    if (status < 100 || status >= 200) job->statuses.push_back(status);
  }
  return size * count;
}

// Counts the body without keeping it. With 4000 bytes seen, a further 200 make 4200, over
// kLongestBody, and the 0 returned makes libcurl end with CURLE_WRITE_ERROR, which Finish still
// treats as an answer.
std::size_t OnBody(char*, std::size_t size, std::size_t count, void* user) {
  auto* job = static_cast<Job*>(user);
  job->body += size * count;
  // Returning less than given ends the transfer: enough has been seen.
  return job->body > kLongestBody ? 0 : size * count;
}

// libcurl's reason for a failure, with its own lead-in dropped.
std::string Reason(const Job& job, CURLcode code, std::string_view lead_in) {
  std::string text =
      job.error[0] != '\0' ? job.error : Curl().easy_strerror(code);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' '))
    text.pop_back();
  if (!lead_in.empty() && text.starts_with(lead_in))
    text.erase(0, lead_in.size());
  return text;
}

class Run {
 public:
  Run(const RemoteLimits& limits, RemoteCheckObserver* observer,
      const std::atomic<bool>& cancel)
      : limits_(limits), observer_(observer), cancel_(cancel) {
    for (const std::string& entry : limits_.pinned_addresses) {
      curl_slist* more = Curl().slist_append(pinned_, entry.c_str());
      if (more != nullptr) pinned_ = more;
    }
    if (!limits_.ca_file.empty()) {
      // Read here, once: libcurl would open the file itself, and a named
      // pipe there would hold every https check forever.
      std::string why;
      if (std::optional<std::string> bytes =
              ReadCertificateFile(limits_.ca_file, why)) {
        certificates_ = std::move(*bytes);
      } else {
        certificates_refused_ = "the certificate file " + limits_.ca_file +
                                " cannot be used: " + why;
      }
    }
  }

  ~Run() {
    for (CURL* easy : running_handles_) {
      Curl().multi_remove_handle(multi_, easy);
      Curl().easy_cleanup(easy);
    }
    for (CURL* easy : spare_) Curl().easy_cleanup(easy);
    if (multi_ != nullptr) Curl().multi_cleanup(multi_);
    Curl().slist_free_all(pinned_);
    for (curl_slist* headers : host_headers_) Curl().slist_free_all(headers);
  }

  Run(const Run&) = delete;
  Run& operator=(const Run&) = delete;

  std::vector<RemoteResult> Check(const std::vector<std::string>& urls) {
    std::vector<std::size_t> job_of(urls.size(), SIZE_MAX);
    std::unordered_map<std::string, std::size_t> job_by_key;
    std::unordered_map<std::string, std::size_t> host_by_name;
    for (std::size_t i = 0; i < urls.size(); ++i) {
      if (!IsRemoteAddress(urls[i])) continue;
      std::string key = RemoteKey(urls[i]);
      auto [it, fresh] = job_by_key.try_emplace(key, jobs_.size());
      job_of[i] = it->second;
      if (!fresh) continue;
      Job& job = jobs_.emplace_back();
      job.key = std::move(key);
      std::optional<std::string> address = RequestAddress(job.key);
      job.address = address.value_or(job.key);
      std::string host = address ? HostOf(job.address) : std::string();
      auto [h, new_host] = host_by_name.try_emplace(host, hosts_.size());
      if (new_host) {
        hosts_.emplace_back();
        host_headers_.push_back(HeadersFor(host));
        progress_.hosts.push_back({host, 0, 0});
      }
      job.host = h->second;
      ++progress_.hosts[job.host].total;
    }
    progress_.total = static_cast<int>(jobs_.size());

    for (std::size_t j = 0; j < jobs_.size(); ++j) {
      if (progress_.hosts[jobs_[j].host].host.empty()) {
        Broken(j, "not a valid address");
      } else if (!certificates_refused_.empty() &&
                 StartsWithIgnoringCase(jobs_[j].address, "https:")) {
        Broken(j, certificates_refused_);
      } else {
        hosts_[jobs_[j].host].waiting.push_back(j);
      }
    }
    if (progress_.done < progress_.total) Loop();

    std::vector<RemoteResult> results;
    results.reserve(urls.size());
    for (std::size_t i = 0; i < urls.size(); ++i) {
      results.push_back(job_of[i] == SIZE_MAX ? NotCheckedResult()
                                              : jobs_[job_of[i]].result);
    }
    return results;
  }

 private:
  void Loop() {
    multi_ = Curl().multi_init();
    if (multi_ == nullptr) {
      for (std::size_t j = 0; j < jobs_.size(); ++j) {
        if (!jobs_[j].decided) Broken(j, "the network library cannot start");
      }
      return;
    }
    Curl().multi_setopt(multi_, CURLMOPT_MAX_HOST_CONNECTIONS,
                        static_cast<long>(PerHost()));
    Curl().multi_setopt(multi_, CURLMOPT_MAX_TOTAL_CONNECTIONS,
                        static_cast<long>(InAll()));
    Curl().multi_setopt(multi_, CURLMOPT_MAXCONNECTS,
                        static_cast<long>(InAll()));
    while (progress_.done < progress_.total &&
           !cancel_.load(std::memory_order_relaxed)) {
      Clock::time_point now = Clock::now();
      StartWhatMay(now);
      int still_running = 0;
      Curl().multi_perform(multi_, &still_running);
      bool finished_any = false;
      int left = 0;
      while (CURLMsg* message = Curl().multi_info_read(multi_, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        Finish(message->easy_handle, message->data.result);
        finished_any = true;
      }
      if (finished_any) continue;
      Curl().multi_poll(multi_, nullptr, 0,
                        static_cast<int>(PollTimeout(now).count()), nullptr);
    }
  }

  // The header lines of the limits whose pattern matches `host`; null for
  // none (or a host that cannot be read).
  curl_slist* HeadersFor(const std::string& host) const {
    curl_slist* lines = nullptr;
    if (host.empty()) return lines;
    for (const HostHeader& header : limits_.headers) {
      if (!HostMatches(host, header.host_pattern)) continue;
      // "Name;" sends a header with an empty value; "Name:" would drop it.
      const std::string line = header.value.empty()
                                   ? header.name + ";"
                                   : header.name + ": " + header.value;
      if (curl_slist* more = Curl().slist_append(lines, line.c_str())) {
        lines = more;
      }
    }
    return lines;
  }

  // A limit of zero or less counts as one; otherwise no job could ever start and Loop would go
  // round until cancelled.
  int PerHost() const { return std::max(1, limits_.per_host); }
  int InAll() const { return std::max(1, limits_.in_all); }

  // Until the next event worth a look: a held host's time, or a poll step.
  milliseconds PollTimeout(Clock::time_point now) const {
    milliseconds timeout = kPollStep;
    // Running transfers wake the poll themselves. Only when none is running does the end of a hold
    // set the wait: 20 ms left gives 20 instead of 50. Rounding up avoids waking just before the
    // hold ends.
    if (running_handles_.empty()) {
      for (const Host& host : hosts_) {
        if (host.waiting.empty() || host.hold_until <= now) continue;
        timeout = std::min(
            timeout, std::chrono::ceil<milliseconds>(host.hold_until - now));
      }
    }
    return std::max(timeout, milliseconds(1));
  }

  // Starts waiting jobs while the limits allow: first on the hosts that
  // just finished one (their connection is open and warm), then one host
  // after the other.
  void StartWhatMay(Clock::time_point now) {
    // A host appears once for each request that ended, so it gets as many chances to start as it
    // freed places.
    for (std::size_t h : freed_) {
      if (static_cast<int>(running_handles_.size()) >= InAll()) break;
      StartOn(h, now);
    }
    freed_.clear();
    bool started = true;
    // Each pass starts at most one job per host, so a host with a long queue cannot take all the
    // places. With three hosts and the cursor at 1 the order is 1, 2, 0. A pass that starts
    // nothing ends the loop.
    while (started && static_cast<int>(running_handles_.size()) < InAll()) {
      started = false;
      for (std::size_t n = 0; n < hosts_.size(); ++n) {
        if (static_cast<int>(running_handles_.size()) >= InAll()) break;
        if (StartOn((cursor_ + n) % hosts_.size(), now)) started = true;
      }
      if (!hosts_.empty()) cursor_ = (cursor_ + 1) % hosts_.size();
    }
  }

  // Starts the next job of host `h` if it may start now.
  bool StartOn(std::size_t h, Clock::time_point now) {
    Host& host = hosts_[h];
    if (host.waiting.empty() || host.running >= PerHost() ||
        now < host.hold_until) {
      return false;
    }
    std::size_t j = host.waiting.front();
    if (now < jobs_[j].not_before) return false;
    // The job leaves the queue first because Start either runs it or settles it as broken; left in
    // place it would be handled twice.
    host.waiting.pop_front();
    return Start(j);
  }

  bool Start(std::size_t j) {
    Job& job = jobs_[j];
    CURL* easy = TakeHandle();
    if (easy == nullptr) {
      Broken(j, "the network library cannot start");
      return false;
    }
    job.statuses.clear();
    job.body = 0;
    job.error[0] = '\0';
    Curl().easy_setopt(easy, CURLOPT_URL, job.address.c_str());
    Curl().easy_setopt(easy, CURLOPT_PRIVATE, &job);
    if (job.use_get) {
      Curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
      Curl().easy_setopt(easy, CURLOPT_NOBODY, 1L);
    }
    Curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    Curl().easy_setopt(easy, CURLOPT_MAXREDIRS, kMostRedirects);
    Curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    Curl().easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS,
                       static_cast<long>(limits_.connect_timeout.count()));
    Curl().easy_setopt(easy, CURLOPT_TIMEOUT_MS,
                       static_cast<long>(limits_.total_timeout.count()));
    Curl().easy_setopt(easy, CURLOPT_USERAGENT, user_agent_.c_str());
    Curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    Curl().easy_setopt(easy, CURLOPT_ERRORBUFFER, job.error);
    Curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, &OnHeader);
    Curl().easy_setopt(easy, CURLOPT_HEADERDATA, &job);
    Curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnBody);
    Curl().easy_setopt(easy, CURLOPT_WRITEDATA, &job);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    Curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!limits_.ca_file.empty()) {
      // The file's bytes, or none when it was refused: a redirect to https
      // then fails instead of trusting the system's certificates.
      curl_blob blob{certificates_.data(), certificates_.size(),
                     CURL_BLOB_NOCOPY};
      Curl().easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
      Curl().easy_setopt(easy, CURLOPT_CAINFO, nullptr);
      Curl().easy_setopt(easy, CURLOPT_CAPATH, nullptr);
    }
    if (pinned_ != nullptr) Curl().easy_setopt(easy, CURLOPT_RESOLVE, pinned_);
    if (curl_slist* headers = host_headers_[job.host]) {
      Curl().easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    }
    if (Curl().multi_add_handle(multi_, easy) != CURLM_OK) {
      spare_.push_back(easy);
      Broken(j, "the network library cannot start");
      return false;
    }
    running_handles_.push_back(easy);
    ++hosts_[job.host].running;
    return true;
  }

  CURL* TakeHandle() {
    if (spare_.empty()) return Curl().easy_init();
    CURL* easy = spare_.back();
    spare_.pop_back();
    Curl().easy_reset(easy);
    return easy;
  }

  void Finish(CURL* easy, CURLcode code) {
    Job* job = nullptr;
    Curl().easy_getinfo(easy, CURLINFO_PRIVATE, reinterpret_cast<char**>(&job));
    std::size_t j = static_cast<std::size_t>(job - jobs_.data());
    Host& host = hosts_[job->host];
    Curl().multi_remove_handle(multi_, easy);
    running_handles_.erase(
        std::find(running_handles_.begin(), running_handles_.end(), easy));
    --host.running;
    freed_.push_back(job->host);

    long status = 0;
    Curl().easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    char* effective = nullptr;
    Curl().easy_getinfo(easy, CURLINFO_EFFECTIVE_URL, &effective);
    std::string final_url = effective != nullptr ? effective : job->address;
    curl_off_t retry_after = 0;
    Curl().easy_getinfo(easy, CURLINFO_RETRY_AFTER, &retry_after);
    long os_error = 0;
    Curl().easy_getinfo(easy, CURLINFO_OS_ERRNO, &os_error);
    curl_off_t connected_us = 0;
    Curl().easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connected_us);
    spare_.push_back(easy);

    bool answered = status >= 100 &&
                    (code == CURLE_OK ||
                     (code == CURLE_WRITE_ERROR && job->body > kLongestBody));
    if (!job->use_get) {
      bool refused =
          answered && (status == 403 || status == 405 || status == 501);
      bool dropped = code == CURLE_GOT_NOTHING || code == CURLE_RECV_ERROR ||
                     code == CURLE_SEND_ERROR || code == CURLE_PARTIAL_FILE;
      if (refused || dropped) {
        job->use_get = true;
        host.waiting.push_front(j);
        return;
      }
    }
    if (answered && (status == 429 || status == 503) && retry_after > 0) {
      milliseconds wait = std::chrono::seconds(retry_after);
      if (job->waited + wait <= limits_.longest_retry_wait) {
        job->waited += wait;
        job->not_before = Clock::now() + wait;
        host.hold_until = std::max(host.hold_until, job->not_before);
        host.waiting.push_front(j);
        return;
      }
    }
    // Asked again later, behind the host's other addresses; a 429 holds the
    // host too, since it asks for fewer requests. An answer that named a
    // longer wait than allowed is reported at once, as above.
    const bool passing = code == CURLE_OPERATION_TIMEDOUT ||
                         (answered && (status == 429 || status >= 500));
    if (passing && retry_after <= 0 && job->retries < limits_.retries) {
      const int doublings = std::min(job->retries, 16);
      ++job->retries;
      job->not_before = Clock::now() + limits_.retry_backoff * (1 << doublings);
      if (status == 429) {
        host.hold_until = std::max(host.hold_until, job->not_before);
      }
      host.waiting.push_back(j);
      return;
    }

    RemoteResult result;
    result.http_status = static_cast<int>(status);
    result.final_url = final_url;
    if (answered) {
      bool permanent =
          job->statuses.size() >= 2 &&
          (job->statuses.front() == 301 || job->statuses.front() == 308);
      if (status < 400 && permanent) {
        result.verdict = RemoteVerdict::MovedPermanently;
        result.words = "moved permanently to " + final_url;
      } else {
        result.verdict =
            status < 400 ? RemoteVerdict::Reachable : RemoteVerdict::Broken;
        result.words = StatusWords(static_cast<int>(status));
      }
    } else {
      result.verdict = RemoteVerdict::Broken;
      result.words = FailureWords(*job, code, os_error, connected_us);
    }
    Decide(j, std::move(result));
  }

  std::string FailureWords(const Job& job, CURLcode code, long os_error,
                           curl_off_t connected_us) const {
    switch (code) {
      case CURLE_COULDNT_RESOLVE_HOST:
        return "host not found";
      case CURLE_COULDNT_RESOLVE_PROXY:
        return "proxy not found";
      case CURLE_COULDNT_CONNECT:
        return os_error == ECONNREFUSED ? "connection refused"
                                        : "could not connect";
      case CURLE_OPERATION_TIMEDOUT:
        return TimedOutWords(connected_us == 0 && limits_.connect_timeout <
                                                      limits_.total_timeout
                                 ? limits_.connect_timeout
                                 : limits_.total_timeout);
      case CURLE_PEER_FAILED_VERIFICATION:
        return "certificate not trusted: " +
               Reason(job, code, "SSL certificate problem: ");
      case CURLE_SSL_CACERT_BADFILE:
        if (!certificates_refused_.empty()) return certificates_refused_;
        return "certificates cannot be read: " + Reason(job, code, "");
      case CURLE_SSL_CONNECT_ERROR:
        return "secure connection failed: " + Reason(job, code, "");
      case CURLE_TOO_MANY_REDIRECTS:
        return "too many redirects";
      case CURLE_GOT_NOTHING:
        return "no answer from the server";
      case CURLE_UNSUPPORTED_PROTOCOL:
        // libcurl says so of a redirect elsewhere and of an answer that
        // is no HTTP (HTTP/0.9, random bytes): only a redirect has a 3xx.
        if (!job.statuses.empty() && job.statuses.back() >= 300 &&
            job.statuses.back() < 400) {
          return "redirected to an address that is not http or https";
        }
        return "not an HTTP answer";
      case CURLE_WEIRD_SERVER_REPLY:
        return "not an HTTP answer";
      case CURLE_OUT_OF_MEMORY:
        // libcurl's answer, without words of its own, to a header line over
        // its limit (100 KB) once the status line has come.
        if (!job.statuses.empty()) return "the answer's headers are too large";
        return FoldedName(Reason(job, code, ""));
      case CURLE_URL_MALFORMAT:
        return "not a valid address";
      default:
        return FoldedName(Reason(job, code, ""));
    }
  }

  // Settles a job that fails without an HTTP answer to judge, before or instead of a transfer.
  void Broken(std::size_t j, std::string words) {
    RemoteResult result;
    result.verdict = RemoteVerdict::Broken;
    result.final_url = jobs_[j].address;
    result.words = std::move(words);
    Decide(j, std::move(result));
  }

  // Every verdict passes through here, once per job, since Loop ends when the count of done jobs
  // reaches the total. The counts are raised before the observer is called, so the progress it
  // sees includes this job.
  void Decide(std::size_t j, RemoteResult result) {
    Job& job = jobs_[j];
    job.decided = true;
    job.result = std::move(result);
    ++progress_.done;
    ++progress_.hosts[job.host].done;
    if (observer_ != nullptr)
      observer_->Checked(job.key, job.result, progress_);
  }

  const RemoteLimits& limits_;
  RemoteCheckObserver* observer_;
  const std::atomic<bool>& cancel_;
  const std::string user_agent_ =
      limits_.user_agent.empty() ? RemoteUserAgent() : limits_.user_agent;
  curl_slist* pinned_ = nullptr;
  std::vector<curl_slist*> host_headers_;  // by host, HeadersFor
  // The bytes of RemoteLimits::ca_file, handed to each transfer; or why the
  // file was refused (every https address is then broken with these words).
  std::string certificates_;
  std::string certificates_refused_;
  CURLM* multi_ = nullptr;
  std::vector<Job> jobs_;
  std::vector<Host> hosts_;
  std::size_t cursor_ = 0;
  std::vector<std::size_t>
      freed_;  // hosts whose requests ended since the last start
  std::vector<CURL*> running_handles_;
  std::vector<CURL*> spare_;
  RemoteProgress progress_;
};

// Every remote address of `urls` Broken, for a system without the libraries.
std::vector<RemoteResult> Unloaded(const std::vector<std::string>& urls) {
  std::vector<RemoteResult> results;
  results.reserve(urls.size());
  for (const std::string& url : urls) {
    RemoteResult result = NotCheckedResult();
    if (IsRemoteAddress(url)) {
      result.verdict = RemoteVerdict::Broken;
      result.words = "libcurl cannot be loaded";
    }
    results.push_back(std::move(result));
  }
  return results;
}

class CurlRemoteChecker : public RemoteChecker {
 public:
  std::vector<RemoteResult> Check(const std::vector<std::string>& urls,
                                  const RemoteLimits& limits,
                                  RemoteCheckObserver* observer,
                                  const std::atomic<bool>& cancel) override {
    if (LoadCurlLibrary() == nullptr) return Unloaded(urls);
    Run run(limits, observer, cancel);
    return run.Check(urls);
  }
};

}  // namespace

RemoteChecker& RealRemoteChecker() {
  // Built once, under the language's guard for statics, so libcurl's global
  // start runs exactly once and before any thread uses it.
  static CurlRemoteChecker checker;
  return checker;
}

}  // namespace skeinly::platform
