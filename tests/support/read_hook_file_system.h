#ifndef SKEINLY_TESTS_SUPPORT_READ_HOOK_FILE_SYSTEM_H_
#define SKEINLY_TESTS_SUPPORT_READ_HOOK_FILE_SYSTEM_H_

// The real file system, calling a hook with each path before it reads the
// file: a test acts at a known point of work that reads files, on whatever
// thread reads them.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace skeinly::fakes {

class ReadHookFileSystem : public platform::FileSystem {
 public:
  std::optional<std::uint64_t> FileLength(const std::string& path) override {
    return real_.FileLength(path);
  }
  std::optional<std::vector<std::string>> ListFolder(
      const std::string& path) override {
    return real_.ListFolder(path);
  }
  std::optional<platform::FileStamp> Stamp(const std::string& path) override {
    return real_.Stamp(path);
  }
  std::optional<std::string> ReadFile(const std::string& path) override {
    if (on_read) on_read(path);
    return real_.ReadFile(path);
  }
  bool IsWriteProtected(const std::string& path) override {
    return real_.IsWriteProtected(path);
  }
  bool WriteFile(const std::string& path, std::string_view bytes) override {
    return real_.WriteFile(path, bytes);
  }

  // Set before the work starts; called from any thread that reads.
  std::function<void(const std::string&)> on_read;

 private:
  platform::FileSystem& real_ = platform::RealFileSystem();
};

}  // namespace skeinly::fakes

#endif  // SKEINLY_TESTS_SUPPORT_READ_HOOK_FILE_SYSTEM_H_
