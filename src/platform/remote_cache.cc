/*
 * Stores remote verdicts as tab-separated text and hands them to later runs while they are young
 * enough. Load parses the file into loaded_, which Find answers from; Put appends to put_, so a
 * verdict put in this run does not show in Find. Save reads the file again, merges put_ over it,
 * drops old entries and replaces the file. Ages are measured against now_, which is fixed at
 * construction.
 */
#include "platform/remote_cache.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <iterator>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/atomic_file.h"
#include "platform/file_system.h"

namespace skeinly::platform {

namespace {

constexpr std::string_view kFormatLine = "skeinly remote verdicts 1\n";

// The verdicts whose names the parser knows. A new enumerator has to be added here too, or lines
// that carry it are skipped on reading.
constexpr RemoteVerdict kVerdicts[] = {
    RemoteVerdict::NotChecked, RemoteVerdict::Reachable,
    RemoteVerdict::MovedPermanently, RemoteVerdict::Broken};

// Tabs and line breaks delimit the format, so a text holding one would shift the fields or split
// the line when read back.
bool Writable(std::string_view text) {
  return text.find_first_of("\t\r\n") == std::string_view::npos;
}

template <typename Number>
bool ReadNumber(std::string_view text, Number& value) {
  // from_chars stops at the first character it cannot use, so the end check rejects "12x"; an
  // empty field or an overflowing number comes back as an error.
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

// The tab-separated fields of one line.
std::vector<std::string_view> Fields(std::string_view line) {
  std::vector<std::string_view> fields;
  while (true) {
    const std::size_t tab = line.find('\t');
    // Adjacent tabs give an empty field, so a line without a final_url still has six.
    fields.push_back(line.substr(0, tab));
    if (tab == std::string_view::npos) return fields;
    line.remove_prefix(tab + 1);
  }
}

// The file's bytes; empty when it is missing or no regular file (a named
// pipe put in its place is never waited on).
std::string ReadWhole(const std::string& path) {
  return RealFileSystem().ReadFile(path).value_or(std::string());
}

// Makes `folder` and the folders above it that are missing, private to the
// user as cache folders are; true when it is a folder afterwards.
bool MakeFolders(const std::string& folder) {
  // The search starts at 1 to skip a leading slash: "/a/b" makes "/a", then "/a/b".
  for (std::size_t slash = folder.find('/', 1);;
       slash = folder.find('/', slash + 1)) {
    const std::string part = folder.substr(0, slash);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (slash == std::string::npos) break;
  }
  // mkdir reports EEXIST for a plain file of that name too, so only stat tells whether a folder is
  // there.
  struct stat info {};
  return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Holds an exclusive advisory lock on a file while it lives.
class FileLock {
 public:
  explicit FileLock(const std::string& path)
      : fd_(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (fd_ >= 0) {
      // A signal can interrupt the wait for another holder; the call is then repeated.
      while (::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
      }
    }
  }
  ~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // releases the lock
  }
  // A copy would close the same descriptor twice and release the lock early.
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

 private:
  int fd_;
};

}  // namespace

bool IsDefiniteVerdict(const RemoteResult& result) {
  return result.verdict != RemoteVerdict::NotChecked && result.http_status > 0;
}

std::string RemoteCacheText(const std::vector<CachedVerdict>& verdicts) {
  std::string text(kFormatLine);
  for (const CachedVerdict& v : verdicts) {
    if (!Writable(v.key) || !Writable(v.result.final_url) ||
        !Writable(v.result.words) || v.key.empty()) {
      continue;
    }
    text += std::to_string(v.checked_at) + '\t' +
            RemoteVerdictName(v.result.verdict) + '\t' +
            std::to_string(v.result.http_status) + '\t' + v.key + '\t' +
            v.result.final_url + '\t' + v.result.words + '\n';
  }
  return text;
}

std::vector<CachedVerdict> ParseRemoteCacheText(std::string_view text) {
  std::vector<CachedVerdict> verdicts;
  if (!text.starts_with(kFormatLine)) return verdicts;
  text.remove_prefix(kFormatLine.size());
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // A last line without its newline was cut short: it is not read.
    if (end == std::string_view::npos) break;
    const std::vector<std::string_view> fields = Fields(text.substr(0, end));
    text.remove_prefix(end + 1);
    if (fields.size() != 6 || fields[3].empty()) continue;
    CachedVerdict v;
    const auto* verdict = std::find_if(
        std::begin(kVerdicts), std::end(kVerdicts),
        [&](RemoteVerdict r) { return fields[1] == RemoteVerdictName(r); });
    if (!ReadNumber(fields[0], v.checked_at) ||
        !ReadNumber(fields[2], v.result.http_status) ||
        verdict == std::end(kVerdicts)) {
      continue;
    }
    v.result.verdict = *verdict;
    v.key = fields[3];
    v.result.final_url = fields[4];
    v.result.words = fields[5];
    if (IsDefiniteVerdict(v.result)) verdicts.push_back(std::move(v));
  }
  return verdicts;
}

std::string RemoteCachePath(const XdgEnvironment& environment) {
  const std::string home = CacheHome(environment);
  return (home == "/" ? "" : home) + "/skeinly/remote-verdicts";
}

RemoteCache::RemoteCache(std::string path, std::chrono::seconds max_age,
                         std::chrono::system_clock::time_point now)
    : path_(std::move(path)),
      max_age_(max_age),
      now_(std::chrono::duration_cast<std::chrono::seconds>(
               now.time_since_epoch())
               .count()) {}

bool RemoteCache::Within(std::int64_t checked_at,
                         std::chrono::seconds age) const {
  // An age equal to the limit is already too old: with 60 s, 59 passes and 60 does not. A limit of
  // zero matches nothing.
  return checked_at <= now_ && now_ - checked_at < age.count();
}

void RemoteCache::Load() {
  loaded_.clear();
  for (CachedVerdict& v : ParseRemoteCacheText(ReadWhole(path_))) {
    if (!Within(v.checked_at, max_age_)) continue;
    // Of several lines with one key the newest stays; on equal times the first one read does.
    auto [at, added] = loaded_.try_emplace(v.key, v);
    if (!added && at->second.checked_at < v.checked_at) at->second = v;
  }
}

// The pointer refers into loaded_, so the next Load invalidates it.
const RemoteResult* RemoteCache::Find(std::string_view key) const {
  const auto at = loaded_.find(std::string(key));
  return at == loaded_.end() ? nullptr : &at->second.result;
}

void RemoteCache::Put(std::string_view key, const RemoteResult& result) {
  if (!IsDefiniteVerdict(result)) return;
  put_.push_back({std::string(key), result, now_});
}

bool RemoteCache::Save() {
  const std::size_t slash = path_.rfind('/');
  // A path without a slash, or directly under the root, needs no folder made.
  if (slash != std::string::npos && slash > 0 &&
      !MakeFolders(path_.substr(0, slash))) {
    return false;
  }
  // Taken after the folder exists, since the lock file lies in it, and kept until return so that
  // it spans reading, merging and writing. It is a separate file because replacing path_ would
  // leave a lock behind on the old one.
  FileLock lock(path_ + ".lock");
  // What other runs saved since Load, then this run's verdicts over them.
  std::unordered_map<std::string, CachedVerdict> merged;
  // With a max_age of one day, a verdict ten days old stays in the file although Load passes over
  // it.
  const std::chrono::seconds kept_for = std::max(max_age_, kKeptAtLeast);
  auto keep = [&](CachedVerdict v) {
    if (!Within(v.checked_at, kept_for)) return;
    auto [at, added] = merged.try_emplace(v.key, v);
    // A tie goes to the later entry: put_ follows the file's lines, and repeated Puts share now_,
    // so the last one counts. try_emplace was given a copy, so v can still be moved from.
    if (!added && at->second.checked_at <= v.checked_at)
      at->second = std::move(v);
  };
  for (CachedVerdict& v : ParseRemoteCacheText(ReadWhole(path_)))
    keep(std::move(v));
  for (const CachedVerdict& v : put_) keep(v);
  std::vector<CachedVerdict> verdicts;
  verdicts.reserve(merged.size());
  for (auto& [key, v] : merged) verdicts.push_back(std::move(v));
  // Newest first, then by address, so the file is the same for the same
  // verdicts and the oldest are the ones cut.
  std::sort(verdicts.begin(), verdicts.end(),
            [](const CachedVerdict& a, const CachedVerdict& b) {
              if (a.checked_at != b.checked_at)
                return a.checked_at > b.checked_at;
              return a.key < b.key;
            });
  if (verdicts.size() > kMaxVerdicts) verdicts.resize(kMaxVerdicts);
  return WriteFileAtomically(path_, RemoteCacheText(verdicts));
}

}  // namespace skeinly::platform
