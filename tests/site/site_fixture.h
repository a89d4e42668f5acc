#ifndef SKEINLY_TESTS_SITE_SITE_FIXTURE_H_
#define SKEINLY_TESTS_SITE_SITE_FIXTURE_H_

#include <string>
#include <string_view>

#include "support/temp_folder.h"

namespace skeinly::testing {

// A site folder on disk for one test, removed with everything in it by the
// destructor (a TempFolder).
class TempSite {
 public:
  TempSite() : folder_("skeinly-site"), root_(folder_.path() + "/") {}

  // The site folder, absolute, ending in "/".
  const std::string& root() const { return root_; }
  // Writes `bytes` to root() + relative, making the folders on the way.
  void Write(const std::string& relative, std::string_view bytes) const;
  void MakeFolder(const std::string& relative) const;
  // A symbolic link at root() + relative leading to `target` (as written).
  void Link(const std::string& relative, const std::string& target) const;

 private:
  TempFolder folder_;
  std::string root_;
};

// A GIF picture of `width` x `height` pixels.
std::string GifBytes(int width, int height);

}  // namespace skeinly::testing

#endif  // SKEINLY_TESTS_SITE_SITE_FIXTURE_H_
