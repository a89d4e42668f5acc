// The windows the screenshot program can take. Each engineer registers the
// windows of their part in a file of their own, tests/shots/<name>_shots.cc:
//
//   const skeinly::shots::ShotRegistrar kSplash("splash", [] {
//     return std::make_unique<SomeWindow>(...);  // shown by the harness
//   });
//
// The factory builds the window over fixture data (never the user's files)
// and returns it unshown; the harness shows it, waits until it is painted
// and framed by the window manager, and writes docs/<name>.png.
#ifndef SKEINLY_TESTS_SHOTS_SHOT_REGISTRY_H_
#define SKEINLY_TESTS_SHOTS_SHOT_REGISTRY_H_

#include <functional>
#include <memory>
#include <string>
#include <vector>

class QString;
class QWidget;

namespace skeinly::shots {

using ShotFactory = std::function<std::unique_ptr<QWidget>()>;

struct Shot {
  std::string name;
  ShotFactory make;
};

// Every registered shot, in registration order.
std::vector<Shot>& Shots();

struct ShotRegistrar {
  ShotRegistrar(std::string name, ShotFactory make);
};

// A folder for fixture files that lives as long as the program (removed at
// exit); created on first use.
const std::string& FixtureFolder();

// A copy of the fixture folder `source` in FixtureFolder()/`name`, so that no
// shot can touch the repository's files; returns the copy's path.
QString CopyFixture(const QString& source, const QString& name);

// Makes the row showing `text` the current entry of the list view named
// `list` in `window`; nothing when there is no such list or row.
void MakeCurrent(QWidget& window, const char* list, const QString& text);

}  // namespace skeinly::shots

#endif  // SKEINLY_TESTS_SHOTS_SHOT_REGISTRY_H_
