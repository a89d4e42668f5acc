/*
 * Converts the remote-check limits between their record and the texts of one settings section.
 * Loading starts from a default-built record and replaces each number only with a text that passes
 * its range check, so the record's own initial values are the fallbacks. Durations are held in
 * milliseconds but read and written as whole seconds.
 */
#include "settings/app_settings_remote.h"

#include <charconv>
#include <string>

#include "platform/profile_store.h"

namespace skeinly::settings {
namespace {

constexpr char kRemoteChecks[] = "RemoteChecks";

// The whole number `text` holds (blanks around it allowed) when it lies in
// [low, high]; `fallback` otherwise.
long long Number(const std::string& text, long long low, long long high,
                 long long fallback) {
  // from_chars skips no blanks itself, so they are trimmed first; a text of blanks alone has no
  // number and falls back.
  std::size_t begin = text.find_first_not_of(" \t");
  std::size_t end = text.find_last_not_of(" \t");
  if (begin == std::string::npos) return fallback;
  long long value = 0;
  const char* first = text.data() + begin;
  const char* last = text.data() + end + 1;
  auto [stop, error] = std::from_chars(first, last, value);
  // Digits must reach the end of the trimmed text: " 20 " gives 20, while "20s" stops early and
  // falls back, as does a number too large for long long.
  if (error != std::errc() || stop != last || value < low || value > high) {
    return fallback;
  }
  return value;
}

}  // namespace

platform::RemoteLimits LoadRemoteLimits(platform::ProfileStore& store) {
  platform::RemoteLimits limits;
  auto read = [&store](const char* key) {
    return store.ReadProfileString(kRemoteChecks, key, "");
  };
  auto seconds = [](std::chrono::milliseconds ms) { return ms.count() / 1000; };
  limits.connect_timeout = std::chrono::seconds(
      Number(read("ConnectTimeout"), 1, 600, seconds(limits.connect_timeout)));
  limits.total_timeout = std::chrono::seconds(
      Number(read("RequestTimeout"), 1, 600, seconds(limits.total_timeout)));
  limits.per_host =
      static_cast<int>(Number(read("PerHost"), 1, 16, limits.per_host));
  limits.in_all =
      static_cast<int>(Number(read("InAll"), 1, 256, limits.in_all));
  limits.longest_retry_wait = std::chrono::seconds(Number(
      read("RetryAfterLimit"), 0, 300, seconds(limits.longest_retry_wait)));
  // Taken as written: no trimming and no test that the file exists.
  limits.ca_file = read("CertificateFile");
  return limits;
}

void SaveRemoteLimits(const platform::RemoteLimits& limits,
                      platform::ProfileStore& store) {
  // The division drops part seconds: 2500 ms is written as "2" and loads as 2000 ms.
  auto seconds = [](std::chrono::milliseconds ms) {
    return std::to_string(ms.count() / 1000);
  };
  store.WriteProfileStrings({
      {kRemoteChecks, "ConnectTimeout", seconds(limits.connect_timeout)},
      {kRemoteChecks, "RequestTimeout", seconds(limits.total_timeout)},
      {kRemoteChecks, "PerHost", std::to_string(limits.per_host)},
      {kRemoteChecks, "InAll", std::to_string(limits.in_all)},
      {kRemoteChecks, "RetryAfterLimit", seconds(limits.longest_retry_wait)},
      {kRemoteChecks, "CertificateFile", limits.ca_file},
  });
}

}  // namespace skeinly::settings
