#ifndef SKEINLY_TESTS_SUPPORT_TEMP_FOLDER_H_
#define SKEINLY_TESTS_SUPPORT_TEMP_FOLDER_H_

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace skeinly::testing {

// A fresh folder of its own under the tests' temporary folder, removed with
// everything in it when the object goes. Permissions a test took away below
// it are given back first, so a folder the test closed goes too. A folder
// that cannot be made throws, which fails the test that wanted it.
class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "skeinly") {
    std::string pattern = ::testing::TempDir();
    if (!pattern.empty() && pattern.back() != '/') pattern += '/';
    pattern.append(prefix).append("-XXXXXX");
    if (::mkdtemp(pattern.data()) == nullptr) {
      throw std::runtime_error("no temporary folder at " + pattern);
    }
    path_ = pattern;
  }
  ~TempFolder() {
    namespace fs = std::filesystem;
    std::error_code error;
    ::chmod(path_.c_str(), 0700);
    for (fs::recursive_directory_iterator
             it(path_, fs::directory_options::skip_permission_denied, error),
         end;
         !error && it != end; it.increment(error)) {
      if (it->is_directory(error) && !it->is_symlink(error)) {
        ::chmod(it->path().c_str(), 0700);
      }
    }
    fs::remove_all(path_, error);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder, absolute, without a closing slash.
  const std::string& path() const { return path_; }
  // `name` ("page.htm", "sub/page.htm") below the folder.
  std::string Path(std::string_view name) const {
    return path_ + "/" + std::string(name);
  }

  // Writes `bytes` as the whole of `name`, making the folders on its way; a
  // write that fails fails the test.
  void Write(std::string_view name, std::string_view bytes) const {
    const std::filesystem::path file = Path(name);
    std::error_code error;
    std::filesystem::create_directories(file.parent_path(), error);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    EXPECT_TRUE(out) << "cannot write " << file;
  }
  // The whole of `name`; empty when it cannot be read.
  std::string Read(std::string_view name) const {
    std::ifstream in(Path(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::string path_;
};

}  // namespace skeinly::testing

#endif  // SKEINLY_TESTS_SUPPORT_TEMP_FOLDER_H_
