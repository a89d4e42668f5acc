#ifndef SKEINLY_PLATFORM_XDG_PATHS_H_
#define SKEINLY_PLATFORM_XDG_PATHS_H_

#include <string>
#include <vector>

namespace skeinly::platform {

// The values of the environment that the base folders of the desktop's
// folder convention are made of; a variable that is not set is empty.
struct XdgEnvironment {
  std::string home;         // $HOME
  std::string config_home;  // $XDG_CONFIG_HOME
  std::string data_home;    // $XDG_DATA_HOME
  std::string data_dirs;    // $XDG_DATA_DIRS
  std::string state_home;   // $XDG_STATE_HOME
  std::string cache_home;   // $XDG_CACHE_HOME
};

// The process's own values. A HOME that is unset or empty is replaced by the
// home folder of the user's account entry, so the base folders never become
// relative to the root because of a missing variable.
XdgEnvironment ProcessXdgEnvironment();

// Where the user's settings files live: $XDG_CONFIG_HOME when it is an
// absolute path, else $HOME/.config. Never ends in "/" (but for "/").
std::string ConfigHome(const XdgEnvironment& environment);

// Where the user's own data files live: $XDG_DATA_HOME when it is an
// absolute path, else $HOME/.local/share. Never ends in "/" (but for "/").
std::string DataHome(const XdgEnvironment& environment);

// Where the user's state lives (what should outlast a restart but is not
// worth a backup, such as the journal of the last fix): $XDG_STATE_HOME
// when it is an absolute path, else $HOME/.local/state. Never ends in "/"
// (but for "/").
std::string StateHome(const XdgEnvironment& environment);

// The journal of the last move or fix, which the window and skeinly-fix
// share so either undoes what the other did: skeinly/fix-journal under
// StateHome.
std::string FixJournalPath(const XdgEnvironment& environment);

// Where the user's cached files live, which may be removed at any time:
// $XDG_CACHE_HOME when it is an absolute path, else $HOME/.cache. Never ends
// in "/" (but for "/").
std::string CacheHome(const XdgEnvironment& environment);

// The shared data folders, most important first: the absolute entries of the
// colon-separated $XDG_DATA_DIRS, or "/usr/local/share" and "/usr/share"
// when it is empty. Empty and relative entries are skipped; no entry ends in
// "/" (but for "/").
std::vector<std::string> DataDirs(const XdgEnvironment& environment);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_XDG_PATHS_H_
