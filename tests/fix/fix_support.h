// What the fix tests share: the site check of a fixture site, its findings
// as lines, and the real disk with a failure injected at one change.
#ifndef SKEINLY_TESTS_FIX_FIX_SUPPORT_H_
#define SKEINLY_TESTS_FIX_FIX_SUPPORT_H_

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "platform/ascii.h"
#include "platform/file_mover.h"
#include "platform/file_system.h"
#include "platform/folder_reader.h"
#include "platform/pictures/real_picture_sizes.h"
#include "scan/remote_verdicts.h"
#include "site/site_check.h"
#include "site/site_config.h"
#include "site/site_remote.h"

namespace skeinly::testing {

// The site check of `root` on the real disk with its skeinly.toml, as
// skeinly-scan runs it, given the remote `verdicts` when there are any.
inline site::SiteReport CheckSite(
    const std::string& root, const scan::RemoteVerdicts* verdicts = nullptr) {
  site::SiteCheckOptions options;
  options.site_folder = root;
  options.jobs = 1;
  const site::SiteConfigRead config =
      site::LoadSiteConfig(root, platform::RealFileSystem());
  EXPECT_TRUE(config.config) << config.error;
  if (config.config) site::ApplyToCheck(*config.config, options);
  site::SiteCheck check(options, platform::RealFileSystem(),
                        platform::RealFolderReader(),
                        platform::RealPictureSizes());
  const std::atomic<bool> cancel{false};
  site::SiteReport report = check.Run(cancel);
  if (verdicts != nullptr) site::ApplyRemoteVerdicts(report, *verdicts);
  return report;
}

// Each finding of `report` as one line: its kind, subject and places.
inline std::vector<std::string> FindingLines(const site::SiteReport& report) {
  std::vector<std::string> found;
  for (const site::Finding& finding : report.findings) {
    std::string line = std::string(site::FindingKindName(finding.kind)) + " " +
                       finding.subject;
    for (const site::Place& place : finding.places) {
      line += " [" + place.document + " " + place.reference + "]";
    }
    found.push_back(line);
  }
  return found;
}

inline std::vector<std::string> Findings(const std::string& root) {
  return FindingLines(CheckSite(root));
}

// The real disk, but the Nth change (a write, a folder made, a rename)
// fails, as a full disk or a failing device would make it.
class FailingDisk final : public platform::FileSystem,
                          public platform::FileMover {
 public:
  explicit FailingDisk(int fail_at) : fail_at_(fail_at) {}
  int changes() const { return changes_; }

  std::optional<std::uint64_t> FileLength(const std::string& p) override {
    return fs_.FileLength(p);
  }
  std::optional<std::vector<std::string>> ListFolder(
      const std::string& p) override {
    return fs_.ListFolder(p);
  }
  std::optional<platform::FileStamp> Stamp(const std::string& p) override {
    return fs_.Stamp(p);
  }
  std::optional<std::string> ReadFile(const std::string& p) override {
    return fs_.ReadFile(p);
  }
  bool IsWriteProtected(const std::string& p) override {
    return fs_.IsWriteProtected(p);
  }
  bool WriteFile(const std::string& p, std::string_view bytes) override {
    return Allowed() && fs_.WriteFile(p, bytes);
  }
  // With ignore_case, as a file system that ignores letter case answers.
  bool ignore_case = false;

  bool Exists(const std::string& p) override {
    if (!ignore_case) return mover_.Exists(p);
    const std::size_t slash = p.rfind('/');
    const auto names = fs_.ListFolder(p.substr(0, slash + 1));
    return names && std::any_of(names->begin(), names->end(), [&](auto& n) {
             return platform::FoldedName(n) ==
                    platform::FoldedName(p.substr(slash + 1));
           });
  }
  bool IsFolder(const std::string& p) override { return mover_.IsFolder(p); }
  bool Rename(const std::string& from, const std::string& to) override {
    return Allowed() && mover_.Rename(from, to);
  }
  bool MakeFolder(const std::string& p) override {
    return Allowed() && mover_.MakeFolder(p);
  }
  bool RemoveFile(const std::string& p) override {
    return Allowed() && mover_.RemoveFile(p);
  }
  bool RemoveEmptyFolder(const std::string& p) override {
    return Allowed() && mover_.RemoveEmptyFolder(p);
  }

 private:
  bool Allowed() { return ++changes_ != fail_at_; }

  platform::FileSystem& fs_ = platform::RealFileSystem();
  platform::FileMover& mover_ = platform::RealFileMover();
  int fail_at_;
  int changes_ = 0;
};

}  // namespace skeinly::testing

#endif  // SKEINLY_TESTS_FIX_FIX_SUPPORT_H_
