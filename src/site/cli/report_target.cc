#include "site/cli/report_target.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <optional>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "scan/file_pattern.h"
#include "site/ci_reports.h"
#include "site/site_report.h"
#include "site/site_walk.h"

namespace skeinly::site {

namespace {

// The path with every symbolic link followed, or nullopt.
std::optional<std::string> RealPath(const std::string& path) {
  std::unique_ptr<char, decltype(&std::free)> real(
      ::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return std::string(real.get());
}

// The openings of the reports that mark them as this program's.
constexpr std::string_view kReportOpenings[] = {
    kHtmlReportOpening,  kJsonReportOpening,  kCsvReportOpening,
    kJunitReportOpening, kSarifReportOpening, kMarkdownReportOpening};

// True when the regular file at `path` begins as every report of one form
// does.
bool IsEarlierReport(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  std::size_t longest = 0;
  for (std::string_view opening : kReportOpenings) {
    longest = std::max(longest, opening.size());
  }
  std::string head(longest, '\0');
  std::size_t filled = 0;
  while (filled < head.size()) {
    const ssize_t n = ::read(fd, head.data() + filled, head.size() - filled);
    if (n <= 0) break;
    filled += static_cast<std::size_t>(n);
  }
  ::close(fd);
  head.resize(filled);
  return std::any_of(
      std::begin(kReportOpenings), std::end(kReportOpenings),
      [&](std::string_view opening) { return head.starts_with(opening); });
}

bool IsDocumentOfSite(const std::string& real_path,
                      const std::string& site_folder) {
  const std::optional<std::string> site = RealPath(site_folder);
  if (!site) return false;
  const std::string top = *site == "/" ? *site : *site + "/";
  if (!real_path.starts_with(top)) return false;
  // Any name the window's HTML type lists, too ("*.ht*"): a page the
  // site's own patterns may leave out is still the author's.
  const std::string name = real_path.substr(real_path.rfind('/') + 1);
  return IsDocumentName(name) || scan::MatchesFilePattern(name, "*.ht*");
}

}  // namespace

std::string ReportTargetRefusal(const std::string& path,
                                const std::string& site_folder, bool force) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) {
    // Nothing there to lose (or nothing to tell): the write says why it
    // fails, if it does.
    return "";
  }
  if (S_ISDIR(info.st_mode)) return "it is a folder";
  if (!S_ISREG(info.st_mode)) return "it is not a regular file";
  if (IsEarlierReport(path)) return "";
  const std::optional<std::string> real = RealPath(path);
  if (real && IsDocumentOfSite(*real, site_folder)) {
    return "it is a document of the site being checked; the report would "
           "replace it";
  }
  if (info.st_nlink > 1) {
    // Written in its own inode, it would change under every other name too,
    // a document of the site among them perhaps.
    return "it has other names (hard links), which the report would replace "
           "too";
  }
  if (!force) {
    return "it exists and is not a report of skeinly-scan; --force replaces "
           "it";
  }
  return "";
}

}  // namespace skeinly::site
