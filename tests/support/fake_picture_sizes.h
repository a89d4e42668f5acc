#ifndef SKEINLY_TESTS_SUPPORT_FAKE_PICTURE_SIZES_H_
#define SKEINLY_TESTS_SUPPORT_FAKE_PICTURE_SIZES_H_

// Picture sizes given by the test, whatever the files hold, with every
// query counted; safe from the site check's worker threads.

#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "platform/picture_size.h"

namespace skeinly::fakes {

class FakePictureSizes : public platform::PictureSizes {
 public:
  // The size SizeOf gives for `path`; paths never set have none.
  void Set(const std::string& path, platform::PictureSize size) {
    std::lock_guard<std::mutex> lock(mutex_);
    sizes_[path] = size;
  }
  // How often each path was asked.
  std::map<std::string, int> Asked() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return asked_;
  }

  std::optional<platform::PictureSize> SizeOf(
      const std::string& path) override {
    std::lock_guard<std::mutex> lock(mutex_);
    ++asked_[path];
    auto it = sizes_.find(path);
    if (it == sizes_.end()) return std::nullopt;
    return it->second;
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, platform::PictureSize> sizes_;
  std::map<std::string, int> asked_;
};

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_FAKE_PICTURE_SIZES_H_
