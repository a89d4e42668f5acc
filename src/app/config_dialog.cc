#include "app/config_dialog.h"

#include <optional>
#include <utility>

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "platform/command_line.h"
#include "platform/editor_line.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_geometry.h"
#include "platform/qt/qt_owned_dialog.h"
#include "settings/app_settings.h"
#include "tools/document_encoding.h"

namespace skeinly::app {
namespace {

using platform::FontFace;
using platform::LayoutFont;
using platform::TwipsRect;
using platform::TwipsToPixels;

struct RowDesign {
  const char* box;
  const char* label;
  std::string AppSettings::*field;
  const char* browse;   // nullptr: the row has no browse button
  const char* program;  // what the browse button looks for, for screen readers
  int top;              // twips
};

constexpr RowDesign kRowDesigns[] = {
    {"HTMLEditorText", "HTML Editor", &AppSettings::Editor, "VideoSoftElastic2",
     "the HTML editor", 336},
    {"HTMLEditorNameText", "           Name", &AppSettings::EditorName, nullptr,
     nullptr, 768},
    {"TextEditorText", "TEXT Editor", &AppSettings::TextEditor,
     "VideoSoftElastic3", "the text editor", 1200},
    {"TextEditorNameText", "           Name", &AppSettings::TextEditorName,
     nullptr, nullptr, 1632},
    {"GraphicsEditorText", "Graphics Editor", &AppSettings::GraphicsEditor,
     "VideoSoftElastic4", "the graphics editor", 2064},
    {"BrowserText", "Browser", &AppSettings::Browser, "VideoSoftElastic5",
     "the browser", 2496},
};

// The HTML editor's box says how a site check's finding opens in the editor
// it names: at its line where the editor takes one on its command line.
void SayHowFindingsOpen(QLineEdit& box) {
  const std::string command = box.text().toStdString();
  const std::string notation = platform::PlaceNotation(command);
  const QString how =
      notation.empty() ? QStringLiteral(
                             "A finding of the site check opens its document "
                             "through this editor's Open dialog: it is not "
                             "known to take a line on its command line.")
                       : QStringLiteral(
                             "A finding of the site check opens at its line: "
                             "the editor is started with %1 and the document.")
                             .arg(QString::fromStdString(notation));
  box.setAccessibleDescription(how);
  box.setToolTip(
      how + QStringLiteral("\n\nEditors that take a line:\n") +
      QString::fromStdString(platform::KnownPlaceNotations()).trimmed());
}

}  // namespace

Config::Config(AppSettings& settings, platform::ProfileStore& store,
               ExecutablePicker picker, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      store_(store),
      picker_(std::move(picker)) {
  platform::MakeOwnedDialog(*this);
  setObjectName(QStringLiteral("Config"));
  setWindowTitle(QStringLiteral("Vantrel\u00AE Skeinly\u2122 Configuration"));
  setAccessibleName(windowTitle());
  const QSize design(TwipsToPixels(5640), TwipsToPixels(3420));
  // A fixed size like the other dialogs: larger, it would only show its
  // controls in one corner.
  setFixedSize(design);

  auto* panel = new QFrame(this);
  panel->setObjectName(QStringLiteral("VideoSoftElastic1"));
  panel->setGeometry(TwipsRect(0, 0, 5628, 3420));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  BuildRows(panel);

  auto* done = new QPushButton(QStringLiteral("Done"), panel);
  done->setObjectName(QStringLiteral("VideoSoftElastic6"));
  done->setAccessibleName(QStringLiteral("Done"));
  done->setGeometry(TwipsRect(240, 2928, 5148, 348));
  done->setFont(LayoutFont(FontFace::kArial, 12, true));
  // Return in any box presses Done; Escape closes as the close box does.
  done->setDefault(true);
  connect(done, &QPushButton::clicked, this, &Config::Done);

  // Unlike the other windows it opens at its designed place, not centred.
  move(TwipsToPixels(2568), TwipsToPixels(2964));
}

void Config::BuildRows(QWidget* panel) {
  const QIcon folder = style()->standardIcon(QStyle::SP_DirOpenIcon);
  for (int row = 0; row < kRows; ++row) {
    const RowDesign& design = kRowDesigns[row];
    const QString label_text = QString::fromLatin1(design.label);

    auto* box =
        new QLineEdit(tools::TextFromBytes(settings_.*design.field), panel);
    box->setObjectName(QString::fromLatin1(design.box));
    box->setAccessibleName(
        label_text.trimmed() == QStringLiteral("Name")
            ? QString::fromLatin1(kRowDesigns[row - 1].label) +
                  QStringLiteral(" window name")
            : label_text);
    box->setGeometry(TwipsRect(1776, design.top, 3180, 396));
    boxes_[row] = box;

    auto* label = new QLabel(label_text, panel);
    label->setObjectName(QString::fromLatin1(design.box) +
                         QStringLiteral("Label"));
    label->setGeometry(TwipsRect(120, design.top, 1620, 396));
    label->setFont(LayoutFont(FontFace::kArial, 9, true));
    label->setBuddy(box);
    if (design.field == &AppSettings::Editor) {
      SayHowFindingsOpen(*box);
      connect(box, &QLineEdit::textChanged, this,
              [box] { SayHowFindingsOpen(*box); });
    }

    if (design.browse == nullptr) continue;
    auto* browse = new QPushButton(folder, QString(), panel);
    browse->setObjectName(QString::fromLatin1(design.browse));
    browse->setAccessibleName(QStringLiteral("Browse for ") +
                              QString::fromLatin1(design.program));
    browse->setToolTip(browse->accessibleName());
    browse->setGeometry(TwipsRect(4944, design.top, 444, 396));
    browse->setIconSize(QSize(TwipsToPixels(280), TwipsToPixels(280)));
    browse->setAutoDefault(false);
    connect(browse, &QPushButton::clicked, this, [this, row] { Browse(row); });
  }
}

void Config::Browse(int row) {
  if (!picker_) return;
  std::optional<std::string> path = picker_(this);
  if (!path) return;  // cancelled: neither the box nor the setting changes
  // The box holds a command setting: a path with blanks or quotes in it is
  // quoted, so that it starts as the one program picked.
  const std::string setting = platform::QuoteCommandWord(*path);
  boxes_[row]->setText(tools::TextFromBytes(setting));
  // The picked path is in use from now on, even if the dialog is then
  // closed without Done; it reaches the file with a later Done.
  settings_.*kRowDesigns[row].field = setting;
}

void Config::Done() {
  for (int row = 0; row < kRows; ++row) {
    std::string& setting = settings_.*kRowDesigns[row].field;
    // A box still showing its setting keeps the setting's own bytes: a value
    // that is not UTF-8 (a path in another encoding) is shown with
    // replacement marks, which must not reach the file.
    const QString text = boxes_[row]->text();
    if (text != tools::TextFromBytes(setting)) setting = text.toStdString();
  }
  skeinly::settings::SaveSettings(settings_, store_);
  accept();
}

void Config::Open(AppSettings& settings, platform::ProfileStore& store,
                  QWidget* parent) {
  Config dialog(settings, store, PickExecutable, parent);
  dialog.exec();
}

}  // namespace skeinly::app
