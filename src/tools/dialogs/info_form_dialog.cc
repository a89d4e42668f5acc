/*
 * Builds a modal window estimating how long a document and its images take to arrive over a modem.
 * The constructor creates the controls, widens the window if the title needs it, then fills the
 * value panels from the sizes it was given. Choosing a rate goes through the button group's signal
 * to ShowTime, which recalculates the time from the stored copy of those sizes. Button ids,
 * modem_options_ and kModemRates share one index, so their order must match.
 */
#include "tools/dialogs/info_form_dialog.h"

#include <algorithm>

#include <QButtonGroup>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>

#include "platform/qt/qt_geometry.h"
#include "platform/qt/qt_owned_dialog.h"
#include "tools/estimate.h"

namespace skeinly::tools {

namespace {

// The style hint lets Qt pick another sans-serif face where the named family is not installed.
QFont SansFont(const QString& family, double points, bool bold = false) {
  QFont font(family);
  font.setStyleHint(QFont::SansSerif);
  font.setPointSizeF(points);
  font.setBold(bold);
  return font;
}

}  // namespace

// The order matters: the title is set before FitTitle measures the room it needs, and
// BuildControls creates the labels filled below and the frame that FitTitle resizes.
InfoForm::InfoForm(const QString& document_name, const scan::InfoSizes& sizes,
                   const QLocale& locale, QWidget* parent)
    : CenteredDialog(parent), sizes_(sizes), locale_(locale) {
  setObjectName(QStringLiteral("InfoForm"));
  setWindowTitle(QStringLiteral("Estimated Size/Time to WEB Recipient"));
  setAccessibleName(windowTitle());
  setModal(true);
  BuildControls();
  FitTitle();

  html_name_->setText(QStringLiteral("  ") + document_name);
  images_count_->setText(CountCaption(sizes.images_count, locale_));
  html_doc_size_->setText(BytesCaption(sizes.document_size, locale_));
  images_size_->setText(BytesCaption(sizes.images_total_size, locale_));
  // What the time counts beyond the two sizes shown: each file, named.
  QStringList parts{QStringLiteral("%1: %2").arg(
      document_name.trimmed(), BytesCaption(sizes.document_size, locale_))};
  for (const scan::WeightPart& part : sizes.parts) {
    const std::string_view kind = scan::HtmlReferenceKindName(part.kind);
    parts << QStringLiteral("%1: %2 (%3)")
                 .arg(QFile::decodeName(QByteArray::fromStdString(part.path)),
                      BytesCaption(part.bytes, locale_),
                      QString::fromUtf8(kind.data(),
                                        static_cast<qsizetype>(kind.size())));
  }
  total_time_->setToolTip(QStringLiteral("Counted:\n") +
                          parts.join(QStringLiteral("\n")));
  // AddPanel already set this description to "Transfer time"; appending keeps it, so a screen
  // reader hears "Transfer time, counting ..." and then the files.
  total_time_->setAccessibleDescription(total_time_->accessibleDescription() +
                                        QStringLiteral(", counting ") +
                                        parts.join(QStringLiteral("; ")));
  modem_options_[kDefaultModemOption]->setChecked(true);
  // The keyboard starts on the rate shown, so the arrows move from it.
  modem_options_[kDefaultModemOption]->setFocus(Qt::OtherFocusReason);
  ShowTime(kDefaultModemOption);
  comments_->setText(Verdict(
      TransferTime(sizes_.TotalSize(), kModemRates[kDefaultModemOption])));
}

void InfoForm::BuildControls() {
  // Positions and sizes here are in twips, 1/1440 inch, relative to each control's parent.
  setFixedSize(platform::TwipsRect(0, 0, 5244, 2220).size());
  auto* frame = frame_ = new QFrame(this);
  frame->setObjectName(QStringLiteral("VideoSoftElastic1"));
  frame->setFrameShape(QFrame::Panel);
  frame->setFrameShadow(QFrame::Raised);
  frame->setGeometry(platform::TwipsRect(0, 0, 5244, 2220));

  QLabel* heading =
      AddPanel("VideoSoftElastic5", "Size/Time", 3840, 48, 1212, 348, frame);
  heading->setText(QStringLiteral("Size/Time"));
  heading->setFont(SansFont(QStringLiteral("MS Sans Serif"), 9.6));
  heading->setFrameShape(QFrame::NoFrame);
  heading->setAlignment(Qt::AlignCenter);

  html_name_ = AddPanel("HTMLName", "Document", 1296, 432, 2508, 348, frame);
  html_doc_size_ =
      AddPanel("HTMLDocSize", "Document size", 3840, 432, 1212, 348, frame);
  images_count_ =
      AddPanel("ImagesCount", "Images", 1296, 816, 2508, 348, frame);
  images_size_ =
      AddPanel("ImagesSize", "Images size", 3840, 816, 1212, 348, frame);
  total_time_ =
      AddPanel("TotalTime", "Transfer time", 3840, 1200, 1212, 348, frame);
  comments_ = AddPanel("Comments", "Verdict", 192, 1632, 4860, 396, frame);
  comments_->setFont(SansFont(QStringLiteral("Arial"), 10.2, true));
  comments_->setAlignment(Qt::AlignCenter);
  // AddPanel aligns to the left; these three switch to the right so that their units line up in
  // one column.
  for (QLabel* right : {html_doc_size_, images_size_, total_time_}) {
    right->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  }
  AddCaption(QStringLiteral("HTML"), 432, frame)->setBuddy(html_name_);
  AddCaption(QStringLiteral("Image(s)"), 816, frame)->setBuddy(images_count_);

  auto* modem_panel = new QFrame(frame);
  modem_panel->setObjectName(QStringLiteral("ModemPanel"));
  modem_panel->setFrameShape(QFrame::Panel);
  modem_panel->setFrameShadow(QFrame::Sunken);
  modem_panel->setGeometry(platform::TwipsRect(1296, 1200, 2508, 348));
  modem_panel->setAccessibleName(QStringLiteral("Modem rate"));
  AddCaption(QStringLiteral("Modem"), 1200, frame)->setBuddy(modem_panel);
  struct Option {
    const char* caption;
    double x;
    double width;
  };
  // Keep these in the order of kModemRates: the loop index becomes both the button's id and the
  // index of its rate.
  constexpr std::array<Option, 3> kOptions = {
      {{"9600", 96, 588}, {"14,400", 816, 732}, {"28,800", 1632, 780}}};
  auto* group = new QButtonGroup(this);
  for (int i = 0; i < 3; ++i) {
    auto* button =
        new QRadioButton(QString::fromLatin1(kOptions[i].caption), modem_panel);
    button->setObjectName(QStringLiteral("ModemOption(%1)").arg(i));
    button->setAccessibleName(
        QStringLiteral("%1 bits per second").arg(button->text()));
    // Each option reaches to the next one (the last to the panel's edge): an
    // indicator and caption of this desktop's style are wider than the
    // design's.
    const double reach = i + 1 < 3 ? kOptions[i + 1].x - 24 : 2508 - 48;
    // In twips, the first option gets max(588, 816 - 24 - 96) = 696, the second max(732, 1632 - 24
    // - 816) = 792 and the last max(780, 2508 - 48 - 1632) = 828.
    button->setGeometry(platform::TwipsRect(
        kOptions[i].x, 96, std::max(kOptions[i].width, reach - kOptions[i].x),
        204));
    button->setFont(SansFont(QStringLiteral("Arial"), 7.8));
    button->setAutoFillBackground(true);
    QPalette grey = button->palette();
    grey.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    button->setPalette(grey);
    group->addButton(button, i);
    modem_options_[i] = button;
  }
  // Checked by a click, the keyboard or a screen reader's toggle alike.
  connect(group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
    // A change of rate toggles two buttons, the old one off and the new one on; only the latter
    // carries the rate to show.
    if (checked) ShowTime(id);
  });
}

void InfoForm::FitTitle() {
  // The title is longer than the layout is wide; a window manager would cut
  // it. The window grows to hold it, the layout staying in its middle.
  const int room = platform::TitleRoom(*this);
  if (room <= width()) return;
  // With a width of 350 and a room of 400 the shift is 25: the frame grows to 400 and its children
  // move right by 25.
  const int shift = (room - width()) / 2;
  setFixedWidth(room);
  frame_->resize(room, frame_->height());
  // The radio buttons lie inside ModemPanel and travel with it; moving them here as well would
  // shift them twice.
  for (QWidget* child :
       frame_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    child->move(child->pos() + QPoint(shift, 0));
  }
}

// The geometry is in twips within `parent`, which owns the new label. BuildControls overrides
// font, alignment or frame afterwards where a panel differs.
QLabel* InfoForm::AddPanel(const char* name, const char* spoken, double x,
                           double y, double width, double height,
                           QWidget* parent) {
  auto* panel = new QLabel(parent);
  panel->setObjectName(QString::fromLatin1(name));
  // A screen reader speaks the value as the panel's name (its text) and
  // what it is as its description; a name set here would hide the value.
  panel->setAccessibleDescription(QString::fromLatin1(spoken));
  panel->setFrameShape(QFrame::Panel);
  panel->setFrameShadow(QFrame::Sunken);
  panel->setFont(SansFont(QStringLiteral("Arial"), 7.8));
  panel->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  panel->setGeometry(platform::TwipsRect(x, y, width, height));
  return panel;
}

// Captions end at 96 + 1104 = 1200 twips, 96 short of the value panels starting at 1296, and share
// their height of 348 so that both centre on one line.
QLabel* InfoForm::AddCaption(const QString& text, double y, QWidget* parent) {
  auto* caption = new QLabel(text, parent);
  caption->setFont(SansFont(QStringLiteral("Arial"), 7.8, true));
  caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  caption->setGeometry(platform::TwipsRect(96, y, 1104, 348));
  return caption;
}

// `option` indexes kModemRates; a value outside 0 to 2, such as a button group's -1 for no button,
// leaves the shown time as it was.
void InfoForm::ShowTime(int option) {
  if (option < 0 || option >= static_cast<int>(kModemRates.size())) return;
  total_time_->setText(TimeCaption(
      TransferTime(sizes_.TotalSize(), kModemRates[option]), locale_));
}

}  // namespace skeinly::tools
