/*
 * Builds the base folders as text from a set of environment values; nothing here checks that a
 * folder exists or creates it. ProcessXdgEnvironment() reads the process's variables, and the path
 * functions work only on the struct they are given. The per-user folders share one rule in
 * BaseFolder(), while DataDirs() splits its own list.
 */
#include "platform/xdg_paths.h"

#include <cstdlib>
#include <string_view>

#include <pwd.h>
#include <unistd.h>

namespace skeinly::platform {

namespace {

std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  // A std::string must not be built from a null pointer, so an unset variable becomes "", the same
  // as one set to nothing.
  return value != nullptr ? value : "";
}

std::string WithoutTrailingSlashes(std::string_view folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.remove_suffix(1);
  return std::string(folder);
}

// `value` when it is an absolute path, else `fallback` under the home folder.
std::string BaseFolder(std::string_view value, std::string_view home,
                       std::string_view fallback) {
  if (!value.empty() && value.front() == '/') {
    return WithoutTrailingSlashes(value);
  }
  while (!home.empty() && home.back() == '/') home.remove_suffix(1);
  // `fallback` brings its own leading slash, so `home` gives up all of its trailing ones:
  // "/home/u/" yields "/home/u/.config", and "/" yields "/.config".
  return std::string(home) + std::string(fallback);
}

}  // namespace

XdgEnvironment ProcessXdgEnvironment() {
  XdgEnvironment environment{
      Variable("HOME"),           Variable("XDG_CONFIG_HOME"),
      Variable("XDG_DATA_HOME"),  Variable("XDG_DATA_DIRS"),
      Variable("XDG_STATE_HOME"), Variable("XDG_CACHE_HOME")};
  if (environment.home.empty()) {
    const passwd* entry = getpwuid(getuid());
    if (entry != nullptr && entry->pw_dir != nullptr) {
      // The account entry lies in storage that a later lookup may overwrite; the assignment copies
      // the text out.
      environment.home = entry->pw_dir;
    }
  }
  return environment;
}

std::string ConfigHome(const XdgEnvironment& environment) {
  return BaseFolder(environment.config_home, environment.home, "/.config");
}

std::string DataHome(const XdgEnvironment& environment) {
  return BaseFolder(environment.data_home, environment.home, "/.local/share");
}

std::string StateHome(const XdgEnvironment& environment) {
  return BaseFolder(environment.state_home, environment.home, "/.local/state");
}

std::string CacheHome(const XdgEnvironment& environment) {
  return BaseFolder(environment.cache_home, environment.home, "/.cache");
}

std::vector<std::string> DataDirs(const XdgEnvironment& environment) {
  std::string_view dirs = environment.data_dirs;
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  std::vector<std::string> folders;
  while (true) {
    const std::size_t colon = dirs.find(':');
    // Without a colon this takes the whole rest, so the last entry is handled before the loop
    // ends. "/a/:b::/c" gives "/a" and "/c"; a list of relative entries alone gives no folders,
    // not the defaults.
    const std::string_view folder = dirs.substr(0, colon);
    if (!folder.empty() && folder.front() == '/') {
      folders.push_back(WithoutTrailingSlashes(folder));
    }
    if (colon == std::string_view::npos) break;
    dirs.remove_prefix(colon + 1);
  }
  return folders;
}

std::string FixJournalPath(const XdgEnvironment& environment) {
  return StateHome(environment) + "/skeinly/fix-journal";
}

}  // namespace skeinly::platform
