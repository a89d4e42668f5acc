#ifndef SKEINLY_PLATFORM_REMOTE_CACHE_H_
#define SKEINLY_PLATFORM_REMOTE_CACHE_H_

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/remote_check.h"
#include "platform/xdg_paths.h"

namespace skeinly::platform {

// True for a verdict another run may take as it stands: an answer the
// server gave with its HTTP status (reachable, moved permanently, an error
// status). Never what depends on this machine's state at the time: a
// timeout, a refused connection, an unknown host, a certificate error,
// NotChecked.
bool IsDefiniteVerdict(const RemoteResult& result);

// One verdict kept, with the time it was given (seconds since the epoch).
struct CachedVerdict {
  std::string key;  // RemoteKey of the address
  RemoteResult result;
  std::int64_t checked_at = 0;

  friend bool operator==(const CachedVerdict&, const CachedVerdict&) = default;
};

// The cache file's text: a first line naming the format, then a line per
// verdict, its fields separated by tabs. A verdict whose texts hold a tab
// or a line break cannot be written and is left out.
std::string RemoteCacheText(const std::vector<CachedVerdict>& verdicts);

// The verdicts of a cache file's text; a file of another format reads as
// none, and a line that cannot be read is skipped.
std::vector<CachedVerdict> ParseRemoteCacheText(std::string_view text);

// $XDG_CACHE_HOME/skeinly/remote-verdicts (or under $HOME/.cache).
std::string RemoteCachePath(const XdgEnvironment& environment);

// Remote verdicts kept between runs in one small file, so a run within
// `max_age` of an earlier one does not ask an address again. The file is
// read whole and replaced atomically; Save takes an advisory lock on a file
// beside it, reads the file again and merges, so runs at once neither
// corrupt it nor lose each other's verdicts. Used from one thread.
class RemoteCache {
 public:
  // The most verdicts a file keeps (about a megabyte); the oldest go first.
  static constexpr std::size_t kMaxVerdicts = 10000;
  // How long a verdict is kept, for runs that take older ones than this
  // run; longer when max_age is.
  static constexpr std::chrono::seconds kKeptAtLeast{30 * 24 * 60 * 60};

  RemoteCache(std::string path, std::chrono::seconds max_age,
              std::chrono::system_clock::time_point now);

  // Reads the file; a missing or unreadable one reads as empty.
  void Load();

  // The verdict kept for the address `key` (a RemoteKey) given within
  // max_age, or null.
  const RemoteResult* Find(std::string_view key) const;

  // Keeps `result` for `key`, given now, when it IsDefiniteVerdict.
  void Put(std::string_view key, const RemoteResult& result);

  // Writes what the file holds now merged with what Put kept (the newer of
  // two verdicts on one address wins), without the verdicts older than
  // kKeptAtLeast or max_age, whichever is longer, creating the folder. False
  // when it could not be written; the file is then as it was.
  [[nodiscard]] bool Save();

 private:
  // Whether a verdict given at `checked_at` is younger than `age` (and not
  // from the future, which a clock set back would make).
  bool Within(std::int64_t checked_at, std::chrono::seconds age) const;

  std::string path_;
  std::chrono::seconds max_age_;
  std::int64_t now_;
  std::unordered_map<std::string, CachedVerdict> loaded_;
  std::vector<CachedVerdict> put_;
};

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_REMOTE_CACHE_H_
