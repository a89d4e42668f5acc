#ifndef SKEINLY_SITE_SITE_CONFIG_H_
#define SKEINLY_SITE_SITE_CONFIG_H_

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "platform/remote_check.h"
#include "site/exit_policy.h"
#include "site/site_check.h"

namespace skeinly::site {

// The name of a site's configuration file, at the site's top folder.
inline constexpr std::string_view kSiteConfigName = "skeinly.toml";

// The remote settings of a site; each one that is set replaces the settings
// file's (or the default).
struct RemoteSettings {
  std::optional<std::vector<platform::StatusRange>> accept;
  std::optional<std::chrono::milliseconds> timeout;  // one whole request
  std::optional<int> retries;
  std::optional<int> per_host;
  std::optional<int> in_all;
  std::optional<std::string> user_agent;
  std::optional<std::vector<platform::HostHeader>> headers;
};

// What a site's configuration file says (or what the command line says
// instead); each key that is not set leaves the check as it is. See the
// README for the file's keys.
struct SiteConfig {
  // The folder the file's paths and addresses speak of: the folder that
  // holds it, absolute, ending in "/". Empty for the command line's values.
  std::string folder;
  std::optional<std::vector<std::string>> exclude;
  std::optional<std::vector<std::string>> exclude_urls;
  std::optional<std::vector<std::string>> documents;
  // Pages that are never orphans, besides index.* and default.*.
  std::optional<std::vector<std::string>> entry_pages;
  std::optional<std::vector<std::string>> site_urls;
  std::optional<FailOn> fail_on;
  RemoteSettings remote;
};

// A file read, or why it cannot be: `error` is one line that names the
// file, the line and the key ("site/skeinly.toml:4: timeout: wants ...").
struct SiteConfigRead {
  std::optional<SiteConfig> config;
  std::string error;
};

// Reads the text of a configuration file. `path` names it in errors and
// gives SiteConfig::folder (its folder, absolute as given). An unknown key,
// a value of the wrong type or out of its range, a glob, regular
// expression, address or status that cannot be read is an error.
SiteConfigRead ParseSiteConfig(std::string_view text, const std::string& path);

// Reads the file at `path` (ParseSiteConfig), or says why it cannot.
SiteConfigRead ReadSiteConfig(const std::string& path,
                              platform::FileSystem& fs);

// The skeinly.toml of `folder` or of the nearest folder above it that has
// one, absolute; nullopt when none has. A relative `folder` is taken from
// the current folder.
std::optional<std::string> FindSiteConfig(const std::string& folder,
                                          platform::FileSystem& fs);

// The configuration that governs `folder`: its nearest skeinly.toml
// (FindSiteConfig), read; with none, an empty configuration and no error.
// `source` tells the file's path and text, so a caller can tell whether it
// changed since.
SiteConfigRead LoadSiteConfig(const std::string& folder,
                              platform::FileSystem& fs,
                              std::string* source = nullptr);

// `over` on top of `base`: each key `over` sets replaces `base`'s. The
// folder stays `base`'s unless it has none.
SiteConfig Overlay(SiteConfig base, const SiteConfig& over);

// The check options with the configuration's keys applied: its documents,
// exclusions and site addresses, and its entry pages besides the options'
// own.
void ApplyToCheck(const SiteConfig& config, SiteCheckOptions& options);

// The remote limits with the settings' keys applied.
void ApplyToRemote(const RemoteSettings& settings,
                   platform::RemoteLimits& limits);

// The checks of one value, shared with the command line: an empty text
// when `value` is good, else what is wrong with it.
std::string GlobProblem(std::string_view glob);
std::string UrlPatternProblem(std::string_view pattern);
std::string SiteUrlProblem(std::string_view url);
std::string DocumentPatternProblem(std::string_view pattern);
std::string HeaderProblem(std::string_view name, std::string_view value);

// A status ("403") or a range of them ("500-599") from 100 to 599.
std::optional<platform::StatusRange> ParseStatusRange(std::string_view text);

// The bounds of the remote settings that are numbers.
inline constexpr int kLongestTimeoutSeconds = 600;
inline constexpr int kMostRetries = 10;
inline constexpr int kMostPerHost = 16;
inline constexpr int kMostInAll = 256;

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_SITE_CONFIG_H_
