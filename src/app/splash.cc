#include "app/splash.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPalette>
#include <QPushButton>

#include "app/artwork.h"
#include "app/link_label.h"
#include "platform/process_launcher.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_geometry.h"
#include "settings/app_settings.h"

namespace skeinly::app {
namespace {

using platform::FontFace;
using platform::LayoutFont;
using platform::TwipsRect;
using platform::TwipsToPixels;

constexpr int kFrameWidth = 2;  // the fixed dialog frame, in pixels

// Makes a centred label whose text doubles as its accessible name. `rect` is in pixels of the
// parent, so callers convert from twips first. The parent owns the label, so the result may be
// ignored.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text,
                 const QRect& rect, const QFont& font,
                 const QColor& colour = Qt::black) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setAccessibleName(text);
  label->setGeometry(rect);
  label->setFont(font);
  label->setAlignment(Qt::AlignCenter);
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, colour);
  label->setPalette(palette);
  return label;
}

}  // namespace

Splash::Splash(const AppSettings& settings, platform::ProcessLauncher& launcher,
               QWidget* parent)
    : QFrame(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      settings_(settings),
      launcher_(launcher) {
  setObjectName(QStringLiteral("Splash"));
  setAccessibleName(QStringLiteral("Vantrel Skeinly"));
  setWindowTitle(QStringLiteral("Vantrel Skeinly"));
  setFrameStyle(QFrame::Panel | QFrame::Raised);
  setLineWidth(kFrameWidth);
  // The frame is added outside the designed area: 2 pixels on each side make the window 4 pixels
  // wider and higher than the panel, which starts at (2, 2) and so leaves the raised edge visible.
  setFixedSize(TwipsToPixels(5928) + 2 * kFrameWidth,
               TwipsToPixels(2976) + 2 * kFrameWidth);
  BuildPanel();
  platform::CenterOnScreen(*this);
}

void Splash::BuildPanel() {
  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("VideoSoftElastic1"));
  panel->setGeometry(kFrameWidth, kFrameWidth, TwipsToPixels(5928),
                     TwipsToPixels(2976));
  const QString caption = QStringLiteral("Vantrel\u00AE Skeinly\u2122");
  panel->setAccessibleName(caption);
  auto* title = AddLabel(panel, "VideoSoftElastic1Caption", caption,
                         QRect(0, 0, panel->width(), TwipsToPixels(576)),
                         LayoutFont(FontFace::kArial, 22.2, true));
  title->setAttribute(Qt::WA_TransparentForMouseEvents);

  auto* picture = new QFrame(panel);
  picture->setObjectName(QStringLiteral("Picture1"));
  picture->setGeometry(TwipsRect(240, 576, 5412, 1740));
  // A child widget does not fill its own background by default; without this the white set below
  // would not show.
  picture->setAutoFillBackground(true);
  QPalette white = picture->palette();
  white.setColor(QPalette::Window, Qt::white);
  picture->setPalette(white);
  BuildPicture(picture);

  continue_ = new QPushButton(QStringLiteral("Continue"), panel);
  continue_->setObjectName(QStringLiteral("Continue"));
  continue_->setAccessibleName(QStringLiteral("Continue"));
  continue_->setGeometry(TwipsRect(240, 2400, 5388, 396));
  continue_->setFont(LayoutFont(FontFace::kArial, 12, true));
  continue_->setDefault(true);
  continue_->setFocus();
  connect(continue_, &QPushButton::clicked, this, &Splash::continueClicked);
}

void Splash::showEvent(QShowEvent* event) {
  QFrame::showEvent(event);
  // Otherwise the window that was active before the start keeps the keys,
  // and a Return meant for Continue goes into that program.
  raise();
  activateWindow();
  continue_->setFocus();
}

// Default buttons are served by QDialog, and this is a QFrame, so Return and Enter are passed on
// to Continue here. Only keys that the focused child ignores arrive: with the focus on the
// address, LinkLabel takes Return itself and opens the browser.
void Splash::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    case Qt::Key_Escape:
      // Sends a close event, which an event filter on the splash can see; the object itself is
      // only hidden, not deleted.
      close();
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // Startup closes the splash within this call but frees it with deleteLater, so `this` is
      // still valid when click() returns.
      continue_->click();
      return;
    default:
      QFrame::keyPressEvent(event);
  }
}

void Splash::BuildPicture(QWidget* picture) {
  auto* logo = new QLabel(picture);
  logo->setObjectName(QStringLiteral("Logo"));
  logo->setAccessibleName(QStringLiteral("Skeinly logo"));
  logo->setPixmap(LogoPicture());
  logo->setGeometry(0, 0, 80, 92);

  AddLabel(picture, "Slogan", QStringLiteral("Every link in its place"),
           TwipsRect(1104, 144, 4044, 300),
           LayoutFont(FontFace::kArial, 12, true));
  AddLabel(picture, "MakerLabel", QStringLiteral("A Vantrel Software product"),
           TwipsRect(1104, 480, 4044, 252),
           LayoutFont(FontFace::kArial, 10.2, true));
  QFont pitch_font = LayoutFont(FontFace::kArial, 10.2, true);
  pitch_font.setItalic(true);
  AddLabel(
      picture, "Pitch",
      QStringLiteral("More Innovative Software Applications are available at:"),
      TwipsRect(1200, 768, 3756, 444), pitch_font, QColor(192, 0, 0))
      ->setWordWrap(true);

  const QString address = QString::fromLatin1(kMakerAddress);
  url_ = new LinkLabel(address, picture);
  url_->setObjectName(QStringLiteral("URL"));
  url_->setAccessibleName(address);
  url_->setGeometry(TwipsRect(960, 1200, 4140, 444));
  QFont url_font = LayoutFont(FontFace::kTimesNewRoman, 16.2, true);
  url_font.setUnderline(true);
  url_->setFont(url_font);
  QPalette blue = url_->palette();
  blue.setColor(QPalette::WindowText, QColor(0, 0, 255));
  url_->setPalette(blue);
  url_->setCursor(LinkPointer());
  connect(url_, &LinkLabel::clicked, this, &Splash::OpenMakerAddress);
}

// Reads the Browser setting at the moment of the click, through the reference, so a change made
// after the splash was built counts.
void Splash::OpenMakerAddress() {
  // The process id is not kept; a setting that starts nothing shows nothing.
  (void)launcher_.Start(settings_.Browser, {std::string(kMakerAddress)});
}

}  // namespace skeinly::app
