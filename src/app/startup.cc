#include "app/startup.h"

#include <utility>

#include <QCoreApplication>
#include <QEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QWidget>

#include "app/splash.h"
#include "platform/event_pump.h"
#include "platform/pointer.h"
#include "platform/profile_store.h"
#include "settings/app_settings.h"
#include "tools/document_encoding.h"

namespace skeinly::app {

Startup::Startup(StartupServices services) : services_(std::move(services)) {}

Startup::~Startup() = default;

void Startup::Main() {
  skeinly::settings::LoadSettings(*services_.settings, *services_.store);
  if (const std::string refusal = services_.store->Refusal();
      !refusal.empty()) {
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Vantrel Skeinly"),
                    tools::TextFromBytes(refusal), QMessageBox::Ok);
    box.setObjectName(QStringLiteral("SettingsRefused"));
    box.exec();
  }
  services_.pointer->SetBusy();
  splash_ = std::make_unique<Splash>(*services_.settings, *services_.launcher);
  splash_->installEventFilter(this);
  connect(splash_.get(), &Splash::continueClicked, this, &Startup::Continue);
  splash_->show();
  // Let the splash paint before the long load that follows.
  services_.events->YieldOnce();
  main_window_ = services_.load_main_window();
  if (main_window_) main_window_->installEventFilter(this);
  services_.pointer->SetDefault();
}

bool Startup::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::Close) {
    // Closing the main window ends the program at once; so does a close
    // command aimed at the splash before Continue, which would otherwise
    // leave the hidden main window running unseen.
    if (watched == main_window_.get() ||
        (watched == splash_.get() && !continued_)) {
      Quit();
    }
  }
  return QObject::eventFilter(watched, event);
}

void Startup::Continue() {
  if (continued_ || !main_window_) return;
  continued_ = true;
  main_window_->show();
  main_window_->raise();
  main_window_->activateWindow();
  splash_->close();
  splash_.release()->deleteLater();
}

void Startup::Quit() {
  if (services_.quit) {
    services_.quit();
  } else {
    // Queued: a close that comes while Main still runs (the splash is served
    // events once before the main window loads) precedes the event loop,
    // and a direct quit before the loop runs would be lost.
    QMetaObject::invokeMethod(QCoreApplication::instance(),
                              &QCoreApplication::quit, Qt::QueuedConnection);
  }
}

}  // namespace skeinly::app
