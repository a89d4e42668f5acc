// The remote checker against a loopback server whose every answer is
// delayed 20 ms: 10,000 distinct addresses over 50 hosts (127.0.0.1 ...
// 127.0.0.50) with the default limits, against the ideal schedule for
// those limits (addresses x 20 ms / the requests allowed at once); the peak
// memory of the process; and how long a cancel takes to stop a check.
// SKEINLY_BENCH_QUICK=1: 400 addresses over 10 hosts.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include "platform/net/curl_remote_checker.h"
#include "support/remote_test_server.h"

namespace {

using skeinly::platform::RealRemoteChecker;
using skeinly::platform::RemoteLimits;
using skeinly::platform::RemoteResult;
using skeinly::platform::RemoteVerdict;
using skeinly::testing::RemoteTestServer;

constexpr int kDelayMs = 20;

bool Quick() { return std::getenv("SKEINLY_BENCH_QUICK") != nullptr; }

long PeakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

std::vector<std::string> Hosts(int count) {
  std::vector<std::string> hosts;
  for (int i = 1; i <= count; ++i)
    hosts.push_back("127.0.0." + std::to_string(i));
  return hosts;
}

void DropProxySettings() {
  for (const char* name :
       {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    unsetenv(name);
  }
}

void ManyHosts(benchmark::State& state) {
  DropProxySettings();
  const int host_count = Quick() ? 10 : 50;
  const int url_count = Quick() ? 400 : 10000;
  const std::vector<std::string> hosts = Hosts(host_count);
  RemoteTestServer server(hosts, /*tls=*/false, kDelayMs, /*keep_log=*/false);
  if (!server.ready()) {
    state.SkipWithError("the test server did not start");
    return;
  }
  std::vector<std::string> urls;
  for (int i = 0; i < url_count; ++i) {
    urls.push_back(
        server.Url("/ok?n=" + std::to_string(i), hosts[i % hosts.size()]));
  }
  const RemoteLimits limits;  // the defaults a user gets
  const int at_once = std::min(limits.in_all, limits.per_host * host_count);
  const double ideal = url_count * (kDelayMs / 1000.0) / at_once;
  const long before_kb = PeakKilobytes();
  double seconds = 0;
  int reachable = 0;
  for (auto _ : state) {
    std::atomic<bool> cancel{false};
    auto start = std::chrono::steady_clock::now();
    std::vector<RemoteResult> results =
        RealRemoteChecker().Check(urls, limits, nullptr, cancel);
    seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start)
            .count();
    reachable = static_cast<int>(std::count_if(
        results.begin(), results.end(),
        [](const auto& r) { return r.verdict == RemoteVerdict::Reachable; }));
  }
  state.counters["urls"] = url_count;
  state.counters["hosts"] = host_count;
  state.counters["at_once"] = at_once;
  state.counters["reachable"] = reachable;
  state.counters["ideal_s"] = ideal;
  state.counters["took_s"] = seconds;
  state.counters["ratio_to_ideal"] = seconds / ideal;
  state.counters["peak_MB"] = PeakKilobytes() / 1024.0;
  state.counters["peak_before_MB"] = before_kb / 1024.0;
}
BENCHMARK(ManyHosts)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

// A check of slow answers cancelled while every request waits: how long
// Check takes to return after the cancel.
void CancelLatency(benchmark::State& state) {
  DropProxySettings();
  RemoteTestServer server({"127.0.0.1"}, /*tls=*/false, 0, /*keep_log=*/false);
  if (!server.ready()) {
    state.SkipWithError("the test server did not start");
    return;
  }
  std::vector<std::string> urls;
  for (int i = 0; i < 16; ++i)
    urls.push_back(server.Url("/slow?ms=5000&n=" + std::to_string(i)));
  double worst_ms = 0;
  for (auto _ : state) {
    std::atomic<bool> cancel{false};
    std::chrono::steady_clock::time_point cancelled_at;
    std::thread canceller([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(333));
      cancelled_at = std::chrono::steady_clock::now();
      cancel = true;
    });
    RealRemoteChecker().Check(urls, RemoteLimits(), nullptr, cancel);
    auto returned = std::chrono::steady_clock::now();
    canceller.join();
    worst_ms = std::max(worst_ms, std::chrono::duration<double, std::milli>(
                                      returned - cancelled_at)
                                      .count());
  }
  state.counters["cancel_to_return_ms"] = worst_ms;
}
BENCHMARK(CancelLatency)
    ->Iterations(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
