#include "platform/xdg_paths.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace skeinly::platform {
namespace {

// One table for the user folders: each takes its variable when absolute,
// else the home folder with its own fallback, and never ends in "/".
TEST(XdgPathsTest, UserFoldersTakeAbsoluteValuesElseHome) {
  struct Case {
    XdgEnvironment environment;
    std::string config_home;
    std::string data_home;
    std::string state_home;
    std::string cache_home;
  } cases[] = {
      {{"/home/u", "/c", "/d", "", "/s", "/k"}, "/c", "/d", "/s", "/k"},
      {{"/home/u", "/c/", "/d//", "", "/s/", "/k/"}, "/c", "/d", "/s", "/k"},
      {{"/home/u", "", "", "", "", ""},
       "/home/u/.config",
       "/home/u/.local/share",
       "/home/u/.local/state",
       "/home/u/.cache"},
      {{"/home/u/", "rel", "./d", "", "s", "k"},
       "/home/u/.config",
       "/home/u/.local/share",
       "/home/u/.local/state",
       "/home/u/.cache"},
      {{"/", "", "", "", "", ""},
       "/.config",
       "/.local/share",
       "/.local/state",
       "/.cache"},
      {{"/home/u", "/", "/", "", "/", "/"}, "/", "/", "/", "/"},
  };
  for (const Case& c : cases) {
    const XdgEnvironment& e = c.environment;
    EXPECT_EQ(ConfigHome(e), c.config_home) << e.home << " " << e.config_home;
    EXPECT_EQ(DataHome(e), c.data_home) << e.home << " " << e.data_home;
    EXPECT_EQ(StateHome(e), c.state_home) << e.home << " " << e.state_home;
    EXPECT_EQ(CacheHome(e), c.cache_home) << e.home << " " << e.cache_home;
  }
}

TEST(XdgPathsTest, SharedDataFoldersKeepOrderAndSkipRelativeOnes) {
  // Only an empty list brings the two default folders; "rel" alone gives an empty result. In
  // "::rel:/a::" the empty pieces and "rel" drop out, leaving "/a".
  struct Case {
    const char* data_dirs;
    std::vector<std::string> expected;
  } cases[] = {
      {"", {"/usr/local/share", "/usr/share"}},
      {"/opt/s/share/:/usr/share", {"/opt/s/share", "/usr/share"}},
      {"::rel:/a::", {"/a"}},
      {"rel", {}},
  };
  for (const Case& c : cases) {
    XdgEnvironment environment;
    environment.data_dirs = c.data_dirs;
    EXPECT_EQ(DataDirs(environment), c.expected) << c.data_dirs;
  }
}

// Without HOME the folders still come out absolute, from the account entry.
TEST(XdgPathsTest, MissingHomeFallsBackToTheAccount) {
  const char* saved = std::getenv("HOME");
  // Copied before the loop, because setenv and unsetenv may invalidate the pointer from getenv;
  // afterwards that pointer is only compared with null.
  const std::string home = saved != nullptr ? saved : "";
  for (bool set_empty : {false, true}) {
    if (set_empty) {
      setenv("HOME", "", 1);
    } else {
      unsetenv("HOME");
    }
    XdgEnvironment environment = ProcessXdgEnvironment();
    // An absolute config folder from the real environment would be used as it is and hide the home
    // fallback under test.
    environment.config_home.clear();
    ASSERT_FALSE(environment.home.empty()) << "empty HOME: " << set_empty;
    EXPECT_EQ(ConfigHome(environment).front(), '/');
  }
  if (saved != nullptr) setenv("HOME", home.c_str(), 1);
}

}  // namespace
}  // namespace skeinly::platform
