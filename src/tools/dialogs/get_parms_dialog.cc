/*
 * Builds a fixed-size modal dialog laid out in twips, fills its six text boxes from the caller's
 * defaults and collects the edited texts when Okay is pressed. The constructor builds the panel
 * before the buttons, which are children of panel_, and fills the boxes last, once AddBox has made
 * them. The two bitmaps from the picture folder are optional: without them the dialog draws its
 * own labels and leaves the buttons without icons. ButtonClicked leaves the outcome in entries_,
 * which Cancel empties.
 */
#include "tools/dialogs/get_parms_dialog.h"

#include <QDir>
#include <QFont>
#include <QFrame>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPixmap>
#include <QPushButton>

#include "platform/qt/qt_geometry.h"
#include "platform/qt/qt_owned_dialog.h"
#include "tools/picture_size.h"

namespace skeinly::tools {

namespace {

using platform::TwipsRect;
using platform::TwipsToPixels;

// Left edge and width of every text box, in twips.
constexpr double kBoxLeft = 1200;
// The boxes end at 1200 + 3468 = 4668, in line with the right edge of the second button (3024 +
// 1644).
constexpr double kBoxWidth = 3468;

QFont BoldArial12() {
  QFont font(QStringLiteral("Arial"));
  font.setPointSizeF(12);
  font.setBold(true);
  return font;
}

// The picture in `folder`/`name`, null when it is missing or unreadable.
QPixmap OptionalPicture(const QString& folder, const char* name) {
  // QDir takes an empty path as the current directory, so without this check a picture lying there
  // would be picked up.
  if (folder.isEmpty()) return {};
  const std::unique_ptr<QFile> file =
      OpenRegularFile(QDir(folder).filePath(QString::fromLatin1(name)));
  if (file == nullptr) return {};
  // The reader only borrows the file, so the file is declared first and outlives it.
  QImageReader reader(file.get());
  QImage image = reader.read();
  return image.isNull() ? QPixmap() : QPixmap::fromImage(image);
}

}  // namespace

GetParmsDialog::GetParmsDialog(const GetParmsDefaults& defaults,
                               QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint) {
  platform::MakeOwnedDialog(*this);
  setObjectName(QStringLiteral("GETParms"));
  setAccessibleName(QStringLiteral("Default Document Parameters"));
  setModal(true);
  setFixedSize(TwipsToPixels(4872), TwipsToPixels(3420));

  BuildPanel(defaults.picture_folder);
  BuildButtons(defaults.picture_folder);
  platform::CenterOnScreen(*this);

  // The link's text starts both the title and the heading; each can then be edited alone.
  title_->setText(defaults.link_text);
  main_heading_->setText(defaults.link_text);
  previous_page_->setText(defaults.previous_page);
  user_->setText(defaults.user);
  mail_->setText(defaults.mail);
  todays_date_->setText(defaults.todays_date);
}

void GetParmsDialog::BuildPanel(const QString& picture_folder) {
  panel_ = new QFrame(this);
  panel_->setObjectName(QStringLiteral("VideoSoftElastic1"));
  panel_->setAccessibleName(QStringLiteral("Default Document Parameters"));
  panel_->setGeometry(TwipsRect(0, 0, 4860, 3420));
  panel_->setFrameShape(QFrame::Panel);
  panel_->setFrameShadow(QFrame::Raised);
  QPixmap picture = OptionalPicture(picture_folder, "panel.bmp");
  if (!picture.isNull()) {
    QPalette palette = panel_->palette();
    palette.setBrush(QPalette::Window, QBrush(picture));
    panel_->setPalette(palette);
    // A child widget does not paint its Window brush by itself, so the picture would not show
    // without this.
    panel_->setAutoFillBackground(true);
  }

  auto* caption =
      new QLabel(QStringLiteral("Default Document Parameters"), panel_);
  caption->setFont(BoldArial12());
  caption->setAlignment(Qt::AlignCenter);
  caption->setGeometry(TwipsRect(0, 48, 4860, 312));

  // The panel picture, where there is one, carries the boxes' labels;
  // without it the dialog draws them itself.
  const bool labelled = picture.isNull();
  // Rows are 384 twips apart; the last one ends at 2304 + 288 = 2592, 144 above the buttons at
  // 2736.
  title_ = AddBox(panel_, "txtTitle", "Title", 384, 300, labelled);
  main_heading_ =
      AddBox(panel_, "txtMainHeading", "Heading", 768, 300, labelled);
  previous_page_ =
      AddBox(panel_, "txtPreviousPage", "Previous page", 1152, 300, labelled);
  user_ = AddBox(panel_, "txtUser", "User", 1536, 300, labelled);
  mail_ = AddBox(panel_, "txteMailAddress", "eMail", 1920, 288, labelled);
  todays_date_ = AddBox(panel_, "txtTodaysDate", "Date", 2304, 288, labelled);
}

// Makes one row of the panel and returns its box, which the panel owns as parent. `top` and
// `height` are in twips and are shared by the box and, when `labelled` is set, the label to its
// left.
QLineEdit* GetParmsDialog::AddBox(QWidget* panel, const char* name,
                                  const char* tag, double top, double height,
                                  bool labelled) {
  auto* box = new QLineEdit(panel);
  box->setObjectName(QString::fromLatin1(name));
  // The dialog has no labels: the tag says what the box holds, for the
  // placeholder text as for screen readers.
  box->setAccessibleName(QString::fromLatin1(tag));
  box->setPlaceholderText(QString::fromLatin1(tag));
  box->setToolTip(QString::fromLatin1(tag));
  box->setGeometry(TwipsRect(kBoxLeft, top, kBoxWidth, height));
  if (labelled) {
    // The label is 1200 - 96 - 72 = 1032 wide, so it ends at 1128 and leaves 72 twips before the
    // box.
    auto* label = new QLabel(QString::fromLatin1(tag), panel);
    label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Label"));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont font = BoldArial12();
    font.setPointSizeF(9);
    label->setFont(font);
    // In the room the layout leaves left of the boxes.
    label->setGeometry(TwipsRect(96, top, kBoxLeft - 96 - 72, height));
    label->setBuddy(box);
  }
  return box;
}

void GetParmsDialog::BuildButtons(const QString& picture_folder) {
  QPixmap picture = OptionalPicture(picture_folder, "button.bmp");
  // The position in these arrays is the index ButtonClicked gets: 0 cancels and 1 accepts, so a
  // new order here needs the same change there.
  const char* captions[] = {"Cancel", "Okay"};
  const double lefts[] = {1200, 3024};
  for (int i = 0; i < 2; ++i) {
    auto* button = new QPushButton(QString::fromLatin1(captions[i]), panel_);
    button->setObjectName(QStringLiteral("Button(%1)").arg(i));
    button->setAccessibleName(QString::fromLatin1(captions[i]));
    button->setFont(BoldArial12());
    button->setGeometry(TwipsRect(lefts[i], 2736, 1644, 492));
    if (!picture.isNull()) button->setIcon(QIcon(picture));
    // The index is captured by value, since the loop variable is gone when a click arrives.
    connect(button, &QPushButton::clicked, this,
            [this, i] { ButtonClicked(i); });
    buttons_[i] = button;
  }
  // Enter in a text box presses the default button, so it counts as Okay.
  buttons_[1]->setDefault(true);
}

void GetParmsDialog::ButtonClicked(int index) {
  if (index == 1) {
    DocumentEntries entries;
    entries.parameters.Title = title_->text().toStdString();
    entries.parameters.MainHeading = main_heading_->text().toStdString();
    entries.parameters.PreviousPage = previous_page_->text().toStdString();
    entries.parameters.TodaysDate = todays_date_->text().toStdString();
    entries.Name = user_->text().toStdString();
    entries.Mail = mail_->text().toStdString();
    // Stored before accept(), so code that runs on acceptance already finds the entries.
    entries_ = std::move(entries);
    accept();
  } else {
    entries_.reset();
    reject();
  }
}

}  // namespace skeinly::tools
