#ifndef SKEINLY_PLATFORM_PROFILE_FILE_H_
#define SKEINLY_PLATFORM_PROFILE_FILE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile_store.h"

namespace skeinly::platform {

// A ProfileStore over one settings file on disk (the file rules are in
// ini_text.h). The file is read afresh by every call, so changes made by
// other programs in between are seen and kept.
//
// A write changes only the lines of the keys it sets (and appends missing
// keys and sections); every other byte stays as it was. The new content
// replaces the file atomically (temporary file + rename, permissions kept),
// so a failing write leaves the old file whole. A file that exists but
// cannot be read (no permission, a folder at the path) is never written
// over: the write fails instead of replacing it with our values alone.
// A missing file, or missing folders up to it, are created by a write.
// A file larger than kLongestFile is no settings file: it is neither read
// (every value is its default) nor written, and Refusal() says so.
class ProfileFile : public ProfileStore {
 public:
  // Settings take a few hundred bytes; this leaves room for any file another
  // program may have grown (comments and all), while a huge one costs
  // neither memory nor time at every start.
  static constexpr std::uint64_t kLongestFile = std::uint64_t{256} << 20;

  explicit ProfileFile(std::string path);

  const std::string& path() const { return path_; }

  std::string ReadProfileString(std::string_view section, std::string_view key,
                                std::string_view default_value) override;
  bool WriteProfileStrings(const std::vector<ProfileEntry>& entries) override;
  std::string Refusal() override;

 private:
  std::string path_;
};

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_PROFILE_FILE_H_
