/*
 * Stands in for the disk with maps keyed by normalised absolute paths, so different spellings of a
 * path reach the same entry. Tests set up content and failures first, then the code under test
 * queries through the platform::FileSystem overrides. Length, listing and read queries are counted
 * before the lookup, so failed ones count too; the test-side helpers and Stamp leave the counts
 * alone.
 */
#ifndef SKEINLY_TESTS_SUPPORT_FAKE_FILE_SYSTEM_H_
#define SKEINLY_TESTS_SUPPORT_FAKE_FILE_SYSTEM_H_

// An in-memory, letter-case-sensitive file system that records every query,
// so a test can show which paths were asked and how often.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace skeinly::fakes {

class FakeFileSystem : public platform::FileSystem {
 public:
  // Adds a file (and its folders) with the given content.
  void AddFile(const std::string& path, std::string content) {
    std::string p = Normalize(path);
    files_[p] = std::move(content);
    // Each write takes a new stamp, even with unchanged content, so a rewrite can be noticed when
    // the length is the same.
    stamps_[p] = ++clock_;
    AddParents(p);
  }
  // Removes a file, as another program deleting it would.
  void RemoveFile(const std::string& path) {
    // The parent folders stay, as they would on a disk, so a folder can end up empty but still
    // listable.
    files_.erase(Normalize(path));
    stamps_.erase(Normalize(path));
  }
  void AddFolder(const std::string& path) {
    std::string p = Normalize(path);
    folders_.insert(p);
    AddParents(p);
  }
  // A folder whose listing fails (as without read permission); its files can
  // still be asked for by name.
  void MakeUnlistable(const std::string& path) {
    unlistable_.insert(Normalize(path));
  }
  void FailWrites(bool fail) { fail_writes_ = fail; }
  // A file its owner made read-only: WriteFile refuses it.
  void Protect(const std::string& path) { protected_.insert(Normalize(path)); }

  bool HasFile(const std::string& path) const {
    return files_.count(Normalize(path)) != 0;
  }
  std::string Content(const std::string& path) const {
    // A missing file and an empty one both give ""; HasFile tells them apart.
    auto it = files_.find(Normalize(path));
    return it == files_.end() ? std::string() : it->second;
  }

  // Queries as asked, by the path string passed (not normalised).
  const std::map<std::string, int>& LengthQueries() const {
    return length_queries_;
  }
  const std::map<std::string, int>& ListQueries() const {
    return list_queries_;
  }
  int TotalLengthQueries() const { return Sum(length_queries_); }
  int TotalListQueries() const { return Sum(list_queries_); }
  int ReadQueries() const { return read_queries_; }
  void ResetCounts() {
    // Files, stamps and failure settings stay, so a test can count the queries of a second run
    // alone.
    length_queries_.clear();
    list_queries_.clear();
    read_queries_ = 0;
  }

  std::optional<std::uint64_t> FileLength(const std::string& path) override {
    ++length_queries_[path];
    auto it = FindFile(path);
    if (it == files_.end()) return std::nullopt;
    return it->second.size();
  }

  std::optional<std::vector<std::string>> ListFolder(
      const std::string& path) override {
    ++list_queries_[path];
    if (!Valid(path)) return std::nullopt;
    std::string folder = Normalize(path);
    if (!folders_.count(folder) || unlistable_.count(folder)) {
      return std::nullopt;
    }
    // The root already ends in "/"; adding another would give "//", which no stored path starts
    // with.
    std::string prefix = folder == "/" ? "/" : folder + "/";
    std::set<std::string> names;
    // Keeps direct children only. For "/a", the path "/a/b.htm" gives "b.htm", "/a/c/d.htm" is too
    // deep and "/ab" lacks the prefix; "c" comes from the folder entry "/a/c". The size test drops
    // the root itself from its own listing.
    auto child = [&](const std::string& p) {
      if (p.size() > prefix.size() &&
          p.compare(0, prefix.size(), prefix) == 0 &&
          p.find('/', prefix.size()) == std::string::npos) {
        names.insert(p.substr(prefix.size()));
      }
    };
    for (const auto& [p, content] : files_) child(p);
    for (const std::string& p : folders_) child(p);
    return std::vector<std::string>(names.begin(), names.end());
  }

  std::optional<platform::FileStamp> Stamp(const std::string& path) override {
    auto it = FindFile(path);
    if (it == files_.end()) return std::nullopt;
    // The lookup never creates an entry, because files_ and stamps_ gain and lose their keys
    // together.
    return platform::FileStamp{it->second.size(), stamps_[it->first]};
  }

  std::optional<std::string> ReadFile(const std::string& path) override {
    ++read_queries_;
    auto it = FindFile(path);
    if (it == files_.end()) return std::nullopt;
    return it->second;
  }

  bool IsWriteProtected(const std::string& path) override {
    return Valid(path) && protected_.count(Normalize(path)) != 0;
  }

  bool WriteFile(const std::string& path, std::string_view bytes) override {
    // These refusals apply here and not in AddFile, so a test can still change a protected file
    // from outside. A refused write leaves content and stamp as they were.
    if (fail_writes_ || !Valid(path) || IsWriteProtected(path)) return false;
    AddFile(path, std::string(bytes));
    return true;
  }

  // "/a//b/./c/../d/" -> "/a/b/d"; relative paths are taken under "/".
  static std::string Normalize(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t pos = 0;
    // With `<=`, a path ending in "/" gets one more round with an empty part, which is skipped;
    // pos then passes the size and the loop ends.
    while (pos <= path.size()) {
      std::size_t slash = path.find('/', pos);
      if (slash == std::string_view::npos) slash = path.size();
      std::string part(path.substr(pos, slash - pos));
      pos = slash + 1;
      if (part.empty() || part == ".") continue;
      if (part == "..") {
        // ".." at the root is ignored: "/a/../../b" gives "/b".
        if (!parts.empty()) parts.pop_back();
        continue;
      }
      parts.push_back(part);
    }
    std::string out;
    for (const std::string& part : parts) out += "/" + part;
    return out.empty() ? "/" : out;
  }

 private:
  // Must be asked before Normalize, which turns "" into "/" and would make an empty path name the
  // root.
  static bool Valid(const std::string& path) {
    return !path.empty() && path.find('\0') == std::string::npos;
  }
  static int Sum(const std::map<std::string, int>& counts) {
    int total = 0;
    for (const auto& [path, n] : counts) total += n;
    return total;
  }
  std::map<std::string, std::string>::const_iterator FindFile(
      const std::string& path) const {
    // A path naming a file as if it were a folder ("a.htm/") names nothing.
    if (!Valid(path) || path.back() == '/') return files_.end();
    return files_.find(Normalize(path));
  }
  // Needs a normalised path: its leading "/" is what ends the loop. "/a/b/c.htm" adds "/a/b", "/a"
  // and "/". The root therefore exists only once something has been added.
  void AddParents(const std::string& p) {
    std::string folder = p;
    while (true) {
      std::size_t slash = folder.rfind('/');
      folder = slash == 0 ? "/" : folder.substr(0, slash);
      folders_.insert(folder);
      if (folder == "/") break;
    }
  }

  std::map<std::string, std::string> files_;
  std::map<std::string, std::int64_t> stamps_;
  std::set<std::string> folders_;
  std::set<std::string> unlistable_;
  std::set<std::string> protected_;
  std::map<std::string, int> length_queries_;
  std::map<std::string, int> list_queries_;
  int read_queries_ = 0;
  // A counter, not a time: it only grows, so a file removed and added again gets a stamp it never
  // had.
  std::int64_t clock_ = 0;
  bool fail_writes_ = false;
};

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_FAKE_FILE_SYSTEM_H_
