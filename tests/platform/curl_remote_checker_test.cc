// The real remote checker against a server the test starts on loopback
// addresses. Nothing else is contacted: the "host not found" case uses a
// name the resolver rejects before asking anyone (a label over 63 letters).
#include "platform/net/curl_remote_checker.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/remote_test_server.h"
#include "support/temp_folder.h"

namespace skeinly::platform {
namespace {

using testing::ClosedPort;
using testing::RemoteTestServer;
using testing::SilentPort;

// Proxies a developer's shell may set must not route the tests elsewhere.
void DropProxySettings() {
  // http_proxy stands here in lower case only, because libcurl does not read an upper-case
  // HTTP_PROXY; the other settings count in both spellings.
  for (const char* name : {"http_proxy", "https_proxy", "HTTPS_PROXY",
                           "all_proxy", "ALL_PROXY", "no_proxy", "NO_PROXY"}) {
    // This changes the environment of the whole test process, so it has to run before a check
    // starts, and it lasts into the tests that follow.
    unsetenv(name);
  }
}

// Two seconds is short enough for a test run, and the table test below expects it in the words
// "timed out after 2 s". Fields not set here keep their defaults; a test that needs retries,
// headers or a certificate file changes its own copy.
RemoteLimits QuickLimits() {
  RemoteLimits limits;
  limits.connect_timeout = std::chrono::milliseconds(2000);
  limits.total_timeout = std::chrono::milliseconds(2000);
  limits.longest_retry_wait = std::chrono::milliseconds(2000);
  return limits;
}

// Runs one check to its end. The result at index i belongs to urls[i], which the tests rely on
// when they compare by position.
std::vector<RemoteResult> CheckAll(const std::vector<std::string>& urls,
                                   const RemoteLimits& limits,
                                   RemoteCheckObserver* observer = nullptr) {
  // Nothing sets this flag, so the check cannot be cut short. A test that cancels needs a flag of
  // its own and calls Check directly.
  std::atomic<bool> cancel{false};
  return RealRemoteChecker().Check(urls, limits, observer, cancel);
}

// GoogleTest builds a new fixture for each test, so each one starts with its own server and an
// empty request log. That is what allows the tests to compare exact request counts.
class CurlRemoteCheckerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DropProxySettings();
    // A fatal failure in SetUp keeps the test body from running, so no test asks a server that did
    // not start.
    ASSERT_TRUE(server_.ready());
  }
  RemoteTestServer server_{{"127.0.0.1"}, /*tls=*/true};
};

// All addresses go through a single Check call. The verdicts are then compared by position, and
// the server's log is compared by path, which shows how each verdict was reached.
TEST_F(CurlRemoteCheckerTest, EachAnswerAndFailureGetsItsVerdictAndWords) {
  SilentPort silent;
  // The words for a permanent move name the target as a full address, not as the path alone.
  const std::string moved_to = server_.Url("/ok");
  const std::string long_label(70, 'a');
  struct Case {
    std::string url;
    RemoteVerdict verdict;
    std::string words;  // a trailing '*' matches any rest
  } cases[] = {
      {server_.Url("/ok"), RemoteVerdict::Reachable, "reachable (200)"},
      {server_.Url("/status/204"), RemoteVerdict::Reachable, "reachable (204)"},
      {server_.Url("/redirect/301/to/ok"), RemoteVerdict::MovedPermanently,
       "moved permanently to " + moved_to},
      {server_.Url("/redirect/308/to/ok"), RemoteVerdict::MovedPermanently,
       "moved permanently to " + moved_to},
      {server_.Url("/redirect/302/to/ok"), RemoteVerdict::Reachable,
       "reachable (200)"},
      {server_.Url("/redirect/307/to/gone-away"), RemoteVerdict::Broken,
       "broken (404 Not Found)"},
      {server_.Url("/loop/a"), RemoteVerdict::Broken, "too many redirects"},
      {server_.Url("/chain/10"), RemoteVerdict::Reachable, "reachable (200)"},
      {server_.Url("/chain/11"), RemoteVerdict::Broken, "too many redirects"},
      {server_.Url("/status/404"), RemoteVerdict::Broken,
       "broken (404 Not Found)"},
      {server_.Url("/status/410"), RemoteVerdict::Broken, "broken (410 Gone)"},
      {server_.Url("/status/500"), RemoteVerdict::Broken,
       "broken (500 Internal Server Error)"},
      {server_.Url("/status/403"), RemoteVerdict::Broken,
       "broken (403 Forbidden)"},
      {server_.Url("/status/599"), RemoteVerdict::Broken, "broken (599)"},
      {server_.Url("/busy"), RemoteVerdict::Broken,
       "broken (503 Service Unavailable)"},
      {server_.Url("/busy-long"), RemoteVerdict::Broken,
       "broken (429 Too Many Requests)"},
      {server_.Url("/retry-once"), RemoteVerdict::Reachable, "reachable (200)"},
      {server_.Url("/head405"), RemoteVerdict::Reachable, "reachable (200)"},
      {server_.Url("/head501"), RemoteVerdict::Reachable, "reachable (200)"},
      {server_.Url("/headdrop"), RemoteVerdict::Reachable, "reachable (200)"},
      {server_.Url("/huge"), RemoteVerdict::Reachable, "reachable (200)"},
      {server_.Url("/caf\xC3\xA9"), RemoteVerdict::Reachable,
       "reachable (200)"},
      // Answers that are no HTTP: no status line, random bytes, a status
      // of eleven digits; and a header of a megabyte.
      {server_.Url("/raw/http09"), RemoteVerdict::Broken, "not an HTTP answer"},
      {server_.Url("/raw/garbage"), RemoteVerdict::Broken,
       "not an HTTP answer"},
      {server_.Url("/raw/bigstatus"), RemoteVerdict::Broken,
       "not an HTTP answer"},
      {server_.Url("/raw/bigheader"), RemoteVerdict::Broken,
       "the answer's headers are too large"},
      {server_.Url("/raw/gopher"), RemoteVerdict::Broken,
       "redirected to an address that is not http or https"},
      {server_.Url("/cookie/set"), RemoteVerdict::Reachable, "reachable (200)"},
      {"http://127.0.0.1:" + std::to_string(ClosedPort()) + "/",
       RemoteVerdict::Broken, "connection refused"},
      {"http://127.0.0.1:" + std::to_string(silent.port()) + "/",
       RemoteVerdict::Broken, "timed out after 2 s"},
      {server_.SecureUrl("/ok"), RemoteVerdict::Broken,
       "certificate not trusted: *"},
      {"http://" + long_label + ".invalid/", RemoteVerdict::Broken,
       "host not found"},
      {"HTTP://127.0.0.1:" + std::to_string(server_.port()) + "/ok",
       RemoteVerdict::Reachable, "reachable (200)"},
      {"mailto:someone@example.org", RemoteVerdict::NotChecked, "not checked"},
      {"javascript:void(0)", RemoteVerdict::NotChecked, "not checked"},
      {"tel:+15550100", RemoteVerdict::NotChecked, "not checked"},
      {"data:text/plain,hi", RemoteVerdict::NotChecked, "not checked"},
      {"ftp://127.0.0.1/x", RemoteVerdict::NotChecked, "not checked"},
  };
  std::vector<std::string> urls;
  for (const Case& c : cases) urls.push_back(c.url);
  std::vector<RemoteResult> results = CheckAll(urls, QuickLimits());
  // The loop below indexes results by the position of the address, so a differing size has to end
  // the test here.
  ASSERT_EQ(results.size(), urls.size());
  for (std::size_t i = 0; i < urls.size(); ++i) {
    SCOPED_TRACE(cases[i].url);
    EXPECT_EQ(results[i].verdict, cases[i].verdict) << results[i].words;
    // Only the lead before the star is fixed, since the reason after "certificate not trusted: "
    // is not spelled out in the table. The size check then demands at least one character after
    // the lead, so an empty reason fails.
    if (cases[i].words.ends_with('*')) {
      std::string lead = cases[i].words.substr(0, cases[i].words.size() - 1);
      EXPECT_TRUE(results[i].words.starts_with(lead)) << results[i].words;
      EXPECT_GT(results[i].words.size(), lead.size());
    } else {
      EXPECT_EQ(results[i].words, cases[i].words);
    }
  }

  // What the server saw: HEAD first and GET only where HEAD was refused or
  // dropped; the endless body was left after a little; our name on every
  // request and no cookie sent back.
  std::map<std::string, std::vector<std::string>> methods;
  // Methods are grouped by path in log order, so a list reads as the sequence of attempts on that
  // path. "/ok" collects four HEADs: one for its own row, and one each from the 301, 308 and 302
  // redirects that lead there.
  for (const RemoteTestServer::Request& r : server_.Requests()) {
    methods[r.path].push_back(r.method);
    // QuickLimits sets no user agent, so the default name has to arrive.
    EXPECT_EQ(r.ua, RemoteUserAgent());
    EXPECT_EQ(r.cookie, "");
  }
  using Methods = std::vector<std::string>;
  // (HTTP://…/ok is the same address as http://…/ok: asked once.)
  EXPECT_EQ(methods["/ok"], (Methods{"HEAD", "HEAD", "HEAD", "HEAD"}));
  // A 404 to HEAD is taken at its word, with no GET to confirm it.
  EXPECT_EQ(methods["/status/404"], (Methods{"HEAD"}));
  EXPECT_EQ(methods["/head405"], (Methods{"HEAD", "GET"}));
  // (libcurl asks once more on a fresh connection before taking a dropped
  // HEAD as dropped.)
  EXPECT_EQ(methods["/headdrop"].back(), "GET");
  // The number of HEADs before the GET is left open because of that extra attempt; only the GET is
  // counted exactly.
  EXPECT_EQ(std::count(methods["/headdrop"].begin(), methods["/headdrop"].end(),
                       "GET"),
            1);
  // A 403 to HEAD is also tried with GET. Here both are refused, so the verdict stays broken.
  EXPECT_EQ(methods["/status/403"], (Methods{"HEAD", "GET"}));
  // The second request is again a HEAD: the address is asked anew after a passing failure, which
  // is not the fallback to GET.
  EXPECT_EQ(methods["/retry-once"], (Methods{"HEAD", "HEAD"}));
  // Unlike "/retry-once", this address is given up after its first answer.
  EXPECT_EQ(methods["/busy-long"], (Methods{"HEAD"}));
  // The two UTF-8 bytes C3 A9 of the address go out percent-encoded, so the log holds the path as
  // "%C3%A9".
  EXPECT_EQ(methods["/caf%C3%A9"], (Methods{"HEAD"}));
  // No row of the table names this path; it is reached through "/cookie/set". Its request is
  // therefore the one that would carry a cookie if the checker kept any.
  EXPECT_EQ(methods["/cookie/check"], (Methods{"HEAD"}));
  EXPECT_EQ(methods["/chain/0"], (Methods{"HEAD"}));
  // The number in "/chain/N" counts down with each redirect. From 10, ten redirects end at
  // "/chain/0"; from 11, the tenth ends at "/chain/1", and the next is not followed. So "/chain/1"
  // is seen twice and "/chain/0" once.
  EXPECT_EQ(methods["/chain/1"].size(), 2u);
  EXPECT_EQ(methods["/chain/0"].size(), 1u)
      << "an 11th redirect is never followed";
  for (const std::string& line : server_.Lines()) {
    std::string sent = testing::JsonField(line, "huge");
    // Lines without a "huge" field are passed over, as std::stoll throws on an empty string. The
    // bound is 64 << 20 = 67108864 bytes, or 64 MiB.
    if (!sent.empty()) {
      EXPECT_LT(std::stoll(sent), 64ll << 20);
    }
  }
}

// Retries ask a failing address again only for answers that may pass (429,
// 5xx), never for one that says the page is gone, and stop at their number.
TEST_F(CurlRemoteCheckerTest, RetriesAskAgainOnlyWhatMayPassAndStop) {
  RemoteLimits limits = QuickLimits();
  // Retries come on top of the first request, so an address is asked at most 1 + 2 = 3 times.
  // "/fail-times/2/500" fails twice and succeeds on the third, while "/fail-times/3/503" would
  // need a fourth and stays broken.
  limits.retries = 2;
  // A short pause keeps the repeated requests from slowing the test.
  limits.retry_backoff = std::chrono::milliseconds(10);
  struct Case {
    std::string path;
    RemoteVerdict verdict;
    std::size_t asked;
  } cases[] = {
      {"/fail-times/2/500", RemoteVerdict::Reachable, 3},
      {"/fail-times/1/429", RemoteVerdict::Reachable, 2},
      {"/fail-times/2/502", RemoteVerdict::Reachable, 3},
      {"/fail-times/3/503", RemoteVerdict::Broken, 3},  // out of retries
      {"/status/404", RemoteVerdict::Broken, 1},
  };
  std::vector<std::string> urls;
  for (const Case& c : cases) urls.push_back(server_.Url(c.path));
  const std::vector<RemoteResult> results = CheckAll(urls, limits);
  std::map<std::string, std::size_t> asked;
  // Requests are counted by path whatever their method, so a fallback to GET would raise the
  // number as well.
  for (const RemoteTestServer::Request& r : server_.Requests()) ++asked[r.path];
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(results[i].verdict, cases[i].verdict) << cases[i].path;
    EXPECT_EQ(asked[cases[i].path], cases[i].asked) << cases[i].path;
  }
}

TEST_F(CurlRemoteCheckerTest, UserAgentAndHeadersGoWhereTheirHostMatches) {
  // The second server listens on another loopback address, so the two differ by host and a header
  // meant for one can be seen to stay away from the other.
  RemoteTestServer other{{"127.0.0.2"}, /*tls=*/false};
  ASSERT_TRUE(other.ready());
  RemoteLimits limits = QuickLimits();
  limits.user_agent = "site-check/2";
  limits.headers = {{"127.0.0.1", "X-Token", "one"},
                    {"*.0.0.1", "X-Token", "two"}};
  CheckAll({server_.Url("/ok"), other.Url("/ok", "127.0.0.2")}, limits);
  // These sizes are asserted because the lines below read element 0 of each log.
  ASSERT_EQ(server_.Requests().size(), 1u);
  ASSERT_EQ(other.Requests().size(), 1u);
  EXPECT_EQ(server_.Requests()[0].ua, "site-check/2");
  // Both patterns match the first host: both lines are sent, and the server
  // joins them.
  EXPECT_EQ(server_.Requests()[0].token, "one, two");
  EXPECT_EQ(other.Requests()[0].token, "");
}

TEST(RemoteHostPatternTest, WildcardsAndLetterCase) {
  struct Case {
    const char* host;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"www.example.org", "*.example.org", true},
      {"example.org", "*.example.org", true},
      {"badexample.org", "*.example.org", false},
      {"WWW.Example.ORG", "www.example.org", true},
      {"www.example.org", "example.org", false},
      {"a.b.example.org", "*.example.org", true},
      {"anything", "*", true},
      {"api.example.com", "api.*", true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HostMatches(c.host, c.pattern), c.matches)
        << c.host << " " << c.pattern;
  }
}

TEST(RemoteAcceptTest, OnlyABrokenAnswerInARangeBecomesReachable) {
  // Both ends of a range belong to it: {403, 403} accepts exactly 403, and 525 falls within 520 to
  // 529.
  const std::vector<StatusRange> accept = {{403, 403}, {520, 529}};
  // Builds the result of a failed check with the given status, so AcceptedResult can be tested
  // without a server.
  auto broken = [](int status) {
    return RemoteResult{RemoteVerdict::Broken, status, "", StatusWords(status)};
  };
  EXPECT_EQ(AcceptedResult(broken(403), accept).verdict,
            RemoteVerdict::Reachable);
  // The words change along with the verdict and say that the status was accepted, so a reader can
  // tell this from a plain success.
  EXPECT_EQ(AcceptedResult(broken(403), accept).words,
            "reachable (403, accepted)");
  EXPECT_EQ(AcceptedResult(broken(525), accept).verdict,
            RemoteVerdict::Reachable);
  // 404 lies in neither range, so the result keeps its verdict.
  EXPECT_EQ(AcceptedResult(broken(404), accept).verdict, RemoteVerdict::Broken);
  // No answer at all (a refused connection) has no status to accept.
  EXPECT_EQ(AcceptedResult(broken(0), {{0, 599}}).verdict,
            RemoteVerdict::Broken);
}

// The two limits differ, so the time in the words tells which one ended the wait. QuickLimits
// would not do, as it sets both to two seconds.
TEST(CurlRemoteCheckerTimeouts, EachWaitIsNamedByTheLimitThatEndedIt) {
  DropProxySettings();
  SilentPort answers_nothing;
  // Here the connection itself does not come about, so the connect limit ends the wait. The other
  // port lets the client connect and then stays silent, which leaves the total limit to end it.
  SilentPort takes_no_connection(/*full=*/true);
  RemoteLimits limits;
  limits.connect_timeout = std::chrono::milliseconds(1000);
  limits.total_timeout = std::chrono::milliseconds(2500);
  std::vector<RemoteResult> results = CheckAll(
      {"http://127.0.0.1:" + std::to_string(takes_no_connection.port()) + "/",
       "http://127.0.0.1:" + std::to_string(answers_nothing.port()) + "/"},
      limits);
  // Whole seconds are written without a fraction: 1000 ms gives "1 s" and 2500 ms gives "2.5 s".
  EXPECT_EQ(results[0].words, "timed out after 1 s");
  EXPECT_EQ(results[1].words, "timed out after 2.5 s");
}

TEST_F(CurlRemoteCheckerTest, TrustsAServerWhoseCertificateTheSettingNames) {
  RemoteLimits limits = QuickLimits();
  // The table test gets "certificate not trusted" for the same address with no file set, so the
  // setting alone makes the difference here.
  limits.ca_file = RemoteTestServer::CertificateFile();
  std::vector<RemoteResult> results =
      CheckAll({server_.SecureUrl("/ok")}, limits);
  EXPECT_EQ(results[0].verdict, RemoteVerdict::Reachable) << results[0].words;

  // Only the file setting changes between the two checks, with the same server and address, so the
  // different verdict comes from the certificate file.
  limits.ca_file = SKEINLY_TEST_DATA "/platform/remote/missing.pem";
  results = CheckAll({server_.SecureUrl("/ok")}, limits);
  EXPECT_EQ(results[0].verdict, RemoteVerdict::Broken) << results[0].words;
}

// A certificate file that is no regular file (a named pipe, a folder) is
// refused with words at once: every https address is broken by it, an http
// one is asked as usual. Reading the pipe would wait for a writer forever.
TEST_F(CurlRemoteCheckerTest, CertificateFileThatIsNoRegularFileIsRefused) {
  skeinly::testing::TempFolder folder("certificates");
  const std::string pipe = folder.path() + "/pipe.pem";
  // Mode 0600 lets the test open the pipe for writing itself, which it may need to do below.
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& file : {pipe, folder.path()}) {
    SCOPED_TRACE(file);
    RemoteLimits limits = QuickLimits();
    limits.ca_file = file;
    // The check runs on its own thread so that a blocked read cannot hang the test.
    // std::launch::async is needed: a deferred task would not start until get(), and wait_for
    // would never report it ready. The lambda captures by reference, which holds because get() is
    // called before limits and file go out of scope.
    auto checked = std::async(std::launch::async, [&] {
      return CheckAll({server_.SecureUrl("/ok"), server_.Url("/ok")}, limits);
    });
    // Ten seconds is well above the two-second limits, so running out of it points to a wait that
    // those limits do not end.
    if (checked.wait_for(std::chrono::seconds(10)) !=
        std::future_status::ready) {
      // This failure is not fatal, so the test goes on to release the blocked thread; otherwise
      // get() below would wait forever.
      ADD_FAILURE() << "the check waits on the certificate file";
      // A writer that comes and goes lets the waiting open end.
      const int fd = ::open(pipe.c_str(), O_WRONLY);
      if (fd >= 0) ::close(fd);
    }
    const std::vector<RemoteResult> results = checked.get();
    EXPECT_EQ(results[0].verdict, RemoteVerdict::Broken);
    // The words name the file as it was set, so the pipe and the folder each appear with their own
    // path.
    EXPECT_EQ(results[0].words, "the certificate file " + file +
                                    " cannot be used: it is not a regular "
                                    "file");
    EXPECT_EQ(results[1].verdict, RemoteVerdict::Reachable) << results[1].words;
  }
}

TEST_F(CurlRemoteCheckerTest, InternationalHostIsAskedByItsAsciiName) {
  RemoteLimits limits = QuickLimits();
  const std::string port = std::to_string(server_.port());
  // The entry has the form host:port:address and sends the name to the loopback server without
  // asking a resolver. It holds the ASCII form of the host, so the request arrives only if the
  // checker converts the name first.
  limits.pinned_addresses = {"xn--bcher-kva.test:" + port + ":127.0.0.1"};
  // The literal is split after \xBC because a hex escape takes in all hex digits that follow, and
  // the "c" of "cher" is one. C3 BC is "ü" in UTF-8.
  std::vector<RemoteResult> results = CheckAll({"http://b\xC3\xBC"
                                                "cher.test:" +
                                                port + "/ok"},
                                               limits);
  EXPECT_EQ(results[0].verdict, RemoteVerdict::Reachable) << results[0].words;
  std::vector<RemoteTestServer::Request> seen = server_.Requests();
  ASSERT_EQ(seen.size(), 1u);
  // The Host header carries the ASCII name too, with the port, as it is not the default one.
  EXPECT_EQ(seen[0].host, "xn--bcher-kva.test:" + port);
}

TEST_F(CurlRemoteCheckerTest, SpellingsOfOneAddressAreAskedOnce) {
  const std::string port = std::to_string(server_.port());
  // The spellings differ in the case of the scheme, a leading zero in the port, "%6F" for "o", and
  // a fragment. All three name one resource, yet each still gets its own result.
  std::vector<RemoteResult> results = CheckAll(
      {"http://127.0.0.1:" + port + "/ok", "HTTP://127.0.0.1:" + port + "/ok",
       "http://127.0.0.1:0" + port + "/%6Fk#x"},
      QuickLimits());
  for (const RemoteResult& result : results) {
    EXPECT_EQ(result.verdict, RemoteVerdict::Reachable) << result.words;
  }
  EXPECT_EQ(server_.Requests().size(), 1u);
}

TEST_F(CurlRemoteCheckerTest, ProxyFromTheEnvironmentCarriesTheRequests) {
  // Nothing listens on 127.0.0.9:1; only the proxy can answer.
  setenv("http_proxy", server_.Url("").c_str(), 1);
  // The variable is set after SetUp has cleared the proxy settings and before the check starts, so
  // it is the only proxy in force.
  std::vector<RemoteResult> results =
      CheckAll({"http://127.0.0.9:1/page"}, QuickLimits());
  // Cleared before the first expectation, so that a failed ASSERT, which leaves the test at once,
  // cannot leave the proxy set for later tests.
  DropProxySettings();
  EXPECT_EQ(results[0].verdict, RemoteVerdict::Reachable) << results[0].words;
  std::vector<RemoteTestServer::Request> seen = server_.Requests();
  ASSERT_EQ(seen.size(), 1u);
  // A client sends a proxy the full address in the request line instead of the path alone, so this
  // value shows that the request went through the proxy.
  EXPECT_EQ(seen[0].path, "http://127.0.0.9:1/page");
}

// Records the progress of every verdict.
class ProgressLog : public RemoteCheckObserver {
 public:
  // The lock lets this be called from several threads. The test reads the fields without it, but
  // only after Check has returned.
  void Checked(std::string_view url, const RemoteResult&,
               const RemoteProgress& p) override {
    std::lock_guard lock(mutex_);
    // The address is copied into a string, since a string_view need not outlive the call.
    urls.emplace_back(url);
    last = p;
  }
  std::mutex mutex_;
  std::vector<std::string> urls;
  RemoteProgress last;
};

TEST(CurlRemoteCheckerLimits,
     KeepsToThePerHostAndOverallLimitsAndAsksEachAddressOnce) {
  DropProxySettings();
  const std::vector<std::string> hosts = {"127.0.0.1", "127.0.0.2",
                                          "127.0.0.3"};
  RemoteTestServer server(hosts, /*tls=*/false);
  ASSERT_TRUE(server.ready());
  RemoteLimits limits = QuickLimits();
  // Three hosts at two requests each would allow six at once, one more than the overall limit of
  // five. Both limits therefore take effect, and the test can see each of them reached.
  limits.per_host = 2;
  limits.in_all = 5;
  std::vector<std::string> urls;
  std::set<std::string> distinct;
  for (int i = 0; i < 12; ++i) {
    for (const std::string& host : hosts) {
      // The delay of 120 ms keeps requests open long enough to overlap; with instant answers the
      // limits might never be reached.
      std::string url = server.Url("/slow?ms=120&n=" + std::to_string(i), host);
      distinct.insert(url);
      // The same address again, with fragments: still asked once.
      urls.push_back(url);
      // With the plain form and the padded one below, each address is listed three times: 12
      // numbers on 3 hosts make 36 addresses and 108 entries. Fragments and outer spaces do not
      // make an address a new one.
      urls.push_back(url + "#part");
      urls.push_back(" " + url + "#other ");
    }
  }
  ProgressLog progress;
  std::vector<RemoteResult> results = CheckAll(urls, limits, &progress);
  // All 108 entries must have the words, including the repeats that caused no request.
  for (const RemoteResult& r : results) EXPECT_EQ(r.words, "reachable (200)");

  std::vector<RemoteTestServer::Request> seen = server.Requests();
  std::map<std::string, int> asked;
  int most_on_one_host = 0;
  int most_in_all = 0;
  for (const RemoteTestServer::Request& r : seen) {
    // The same paths are asked on three hosts, so the key needs the address as well as the path.
    ++asked[r.addr + r.path];
    // The server notes with each request how many were open, on that address and in all. The
    // highest values seen over the run are what the limits are compared with.
    most_on_one_host = std::max(most_on_one_host, r.inflight);
    most_in_all = std::max(most_in_all, r.total);
  }
  EXPECT_EQ(seen.size(), distinct.size());
  for (const auto& [address, times] : asked) EXPECT_EQ(times, 1) << address;
  // The limits are reached (the requests do overlap) and never passed.
  EXPECT_EQ(most_on_one_host, 2);
  EXPECT_EQ(most_in_all, 5);

  // Progress counts distinct addresses, not list entries: one report for each of the 36, and a
  // total of 36 as well.
  EXPECT_EQ(progress.urls.size(), distinct.size());
  EXPECT_EQ(progress.last.done, static_cast<int>(distinct.size()));
  EXPECT_EQ(progress.last.total, static_cast<int>(distinct.size()));
  ASSERT_EQ(progress.last.hosts.size(), 3u);
  for (std::size_t h = 0; h < hosts.size(); ++h) {
    // Hosts are compared by position, so this also fixes their order in the progress, which here
    // is both the order of first use and the sorted one.
    EXPECT_EQ(progress.last.hosts[h].host, hosts[h]);
    EXPECT_EQ(progress.last.hosts[h].done, 12);
    EXPECT_EQ(progress.last.hosts[h].total, 12);
  }
}

TEST(CurlRemoteCheckerCancel,
     StopsLongBeforeTheAnswersAndLeavesTheRestUnchecked) {
  DropProxySettings();
  RemoteTestServer server({"127.0.0.1"}, /*tls=*/false);
  ASSERT_TRUE(server.ready());
  RemoteLimits limits;  // the real timeouts: only the cancel can end this early
  // The quick address is the only one that can be answered soon; the twenty others take eight
  // seconds each.
  std::vector<std::string> urls = {server.Url("/ok")};
  for (int i = 0; i < 20; ++i)
    urls.push_back(server.Url("/slow?ms=8000&n=" + std::to_string(i)));

  // Cancels once the quick address has its verdict.
  class CancelAfterFirst : public RemoteCheckObserver {
   public:
    explicit CancelAfterFirst(std::atomic<bool>& cancel) : cancel_(cancel) {}
    void Checked(std::string_view, const RemoteResult&,
                 const RemoteProgress&) override {
      // The first report sets the flag, whichever address it is for. The slow answers come far
      // later, so it is the one for "/ok".
      cancel_ = true;
    }
    std::atomic<bool>& cancel_;
  };
  std::atomic<bool> cancel{false};
  // The observer keeps a reference to the same flag that Check is given, so setting it from within
  // the report is what stops the check.
  CancelAfterFirst observer(cancel);
  auto start = std::chrono::steady_clock::now();
  std::vector<RemoteResult> results =
      RealRemoteChecker().Check(urls, limits, &observer, cancel);
  auto took = std::chrono::steady_clock::now() - start;
  // Four seconds is half of what a single slow answer takes, so waiting for even one of them fails
  // the test.
  EXPECT_LT(took, std::chrono::seconds(4))
      << "the slow answers were waited for";
  // A verdict reached before the cancel is kept, and the result list still has an entry for each
  // address, with the unfinished ones marked as not checked.
  EXPECT_EQ(results[0].verdict, RemoteVerdict::Reachable);
  for (std::size_t i = 1; i < results.size(); ++i) {
    EXPECT_EQ(results[i].verdict, RemoteVerdict::NotChecked);
    EXPECT_EQ(results[i].words, "not checked");
  }
}

TEST(RemoteWords, StatusAndTimeWords) {
  EXPECT_EQ(StatusWords(200), "reachable (200)");
  EXPECT_EQ(StatusWords(404), "broken (404 Not Found)");
  EXPECT_EQ(StatusWords(429), "broken (429 Too Many Requests)");
  // 599 has no standard reason phrase, so the number stands alone.
  EXPECT_EQ(StatusWords(599), "broken (599)");
  EXPECT_EQ(TimedOutWords(std::chrono::milliseconds(20000)),
            "timed out after 20 s");
  EXPECT_EQ(TimedOutWords(std::chrono::milliseconds(500)),
            "timed out after 0.5 s");
  // A key has its scheme and host in lower case, no fragment, no default port, no leading zeros in
  // the port, and "/" for an empty path. In "%7e%41%2f%e9" the first two become "~" and "A", which
  // mean the same unescaped; "%2F" stays, since a decoded slash would split the path, and "%E9"
  // only gets capitals. A lone "%" is left as it is.
  const struct {
    const char* reference;
    const char* key;
  } keys[] = {
      {"  https://x.org/a?b#c  ", "https://x.org/a?b"},
      {"HTTP://X.Org/A", "http://x.org/A"},  // the path keeps its letters
      {"http://x.org:80/a", "http://x.org/a"},
      {"https://x.org:443", "https://x.org/"},
      {"http://x.org:018080/a", "http://x.org:18080/a"},
      {"http://x.org:0?q", "http://x.org:0/?q"},
      {"http://x.org/%7e%41%2f%e9", "http://x.org/~A%2F%E9"},
      {"http://Ann@X.org:8080/", "http://Ann@x.org:8080/"},
      {"http://[::1]:80/a", "http://[::1]/a"},
      {"http://[::1]/a", "http://[::1]/a"},
      {"mailto:Ann@X.org", "mailto:Ann@X.org"},  // only http and https
      {"http://x.org/100%", "http://x.org/100%"},
  };
  for (const auto& c : keys) {
    EXPECT_EQ(RemoteKey(c.reference), c.key) << c.reference;
    // Making a key from a key must change nothing, or one address could end up under two keys.
    EXPECT_EQ(RemoteKey(c.key), c.key) << "a key keyed again";
  }
  // Outer spaces and the case of the scheme do not matter, but the scheme must be exactly http or
  // https, so "httpx" is refused.
  EXPECT_TRUE(IsRemoteAddress(" HTTPS://x.org"));
  EXPECT_FALSE(IsRemoteAddress("httpx://x.org"));
  EXPECT_FALSE(IsRemoteAddress("page.htm"));
}

}  // namespace
}  // namespace skeinly::platform
