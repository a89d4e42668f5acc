// The splash and the configuration dialog.
#include <memory>

#include <QWidget>

#include "app/config_dialog.h"
#include "app/splash.h"
#include "settings/app_settings.h"
#include "shots/shot_registry.h"
#include "support/fake_process_launcher.h"
#include "support/fake_profile_store.h"

namespace skeinly::shots {
namespace {

// Built on the first call and kept until the program ends, so the reference stays valid after a
// factory returns. Both shots below share this one object.
skeinly::settings::AppSettings& SampleSettings() {
  static skeinly::settings::AppSettings settings = [] {
    skeinly::settings::AppSettings s;
    s.Editor = "/usr/bin/featherpad";
    s.EditorName = "FeatherPad";
    s.TextEditor = "/usr/bin/mousepad";
    s.TextEditorName = "Mousepad";
    s.GraphicsEditor = "/usr/bin/gimp";
    s.Browser = "firefox --new-window";
    return s;
  }();
  return settings;
}

// Constructing the registrar just records the factory; the window is built when the harness calls
// it. The launcher is static because the window outlives the call that makes it.
const ShotRegistrar kSplash("splash", [] {
  static fakes::FakeProcessLauncher launcher;
  return std::make_unique<app::Splash>(SampleSettings(), launcher);
});

const ShotRegistrar kConfig("config", [] {
  static fakes::FakeProfileStore store;
  return std::make_unique<app::Config>(SampleSettings(), store);
});

}  // namespace
}  // namespace skeinly::shots
