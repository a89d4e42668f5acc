#include "ui/main_form.h"

#include <QComboBox>
#include <QCompleter>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolTip>

#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_geometry.h"
#include "ui/drive_combo_box.h"
#include "ui/file1_view.h"
#include "ui/file_list_model.h"
#include "ui/folder_list_model.h"
#include "ui/frame_role.h"
#include "ui/picture_list_model.h"
#include "ui/role_named_combo_box.h"
#include "ui/text_from_bytes.h"
#include "ui/title_banner.h"

namespace skeinly::ui {
namespace {

// The lists, the combo boxes and the attribute text all take this font, so a change here alters
// the whole panel.
QFont ListFont() {
  return platform::LayoutFont(platform::FontFace::kArial, 7.8);
}

// Names a control for scripts (objectName) and for screen readers.
template <typename Widget>
Widget* Named(Widget* widget, const QString& object_name,
              const QString& accessible_name) {
  // The widget is handed back with its own type, so a control can be created, named and stored in
  // its MainForm field in one expression.
  widget->setObjectName(object_name);
  widget->setAccessibleName(accessible_name);
  return widget;
}

// Each combo box is named by its role (RoleNamedComboBox) and is also
// labelled, as screen readers on Linux look for: Qt relates a combo box to
// a label that names it as buddy, and the layout has no visible labels, so
// each gets a hidden one.
void NameComboBox(QComboBox* combo, const QString& name) {
  // The label becomes a sibling of the combo box under the same parent, which deletes it. The
  // combo box must therefore have a parent already.
  auto* label = new QLabel(name, combo->parentWidget());
  label->setBuddy(combo);
  label->hide();
  // lineEdit() is null unless the combo box is editable, so setEditable has to run before this
  // function for the inner edit to get its name.
  if (combo->lineEdit() != nullptr) combo->lineEdit()->setAccessibleName(name);
}

QListView* NewPictureListView(QWidget* parent, PictureListModel* model) {
  auto* view = new QListView(parent);
  view->setModel(model);
  view->setFont(ListFont());
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  // Rows of one size let the view lay out a long list without measuring each row.
  view->setUniformItemSizes(true);
  view->setIconSize(QSize(16, 16));
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A long reference keeps its file name in sight; the tool tip holds all.
  view->setTextElideMode(Qt::ElideMiddle);
  return view;
}

void BuildActionBar(QWidget& window, MainForm& f) {
  QFont bold = window.font();
  bold.setBold(true);
  bold.setPointSizeF(9.6);
  for (std::size_t i = 0; i < kActionButtonCount; ++i) {
    const QString caption = QString::fromLatin1(kActionButtons[i].caption);
    auto* button =
        Named(new QPushButton(QString::fromLatin1(kActionButtons[i].label),
                              f.button_panel),
              QStringLiteral("OptionButton(%1)").arg(i), caption);
    button->setGeometry(
        platform::TwipsRect(96, kActionButtons[i].y, 1500, 396));
    button->setFont(bold);
    button->setAutoDefault(false);
    f.option_buttons[i] = button;
  }
}

void BuildLists(QWidget& window, MainForm& f) {
  f.main_panel = Named(new QFrame(f.button_panel), QStringLiteral("MainPanel"),
                       QStringLiteral("Lists"));
  f.main_panel->setGeometry(platform::TwipsRect(1632, 624, 6540, 4380));
  f.main_panel->setFrameShape(QFrame::Panel);
  f.main_panel->setFrameShadow(QFrame::Sunken);
  const QFont list_font = ListFont();

  f.drive1 = Named(new DriveComboBox(f.main_panel), QStringLiteral("Drive1"),
                   QStringLiteral("Drives"));
  f.drive1->setGeometry(platform::TwipsRect(96, 96, 3132, 288));
  f.drive1->setFont(list_font);
  NameComboBox(f.drive1, f.drive1->accessibleName());

  f.folder_model = new FolderListModel(&window);
  f.dir1 = Named(new QListView(f.main_panel), QStringLiteral("Dir1"),
                 QStringLiteral("Folders"));
  f.dir1->setGeometry(platform::TwipsRect(96, 432, 3132, 1536));
  f.dir1->setFont(list_font);
  f.dir1->setModel(f.folder_model);
  f.dir1->setItemDelegate(new FolderChainDelegate(f.dir1));
  f.dir1->setEditTriggers(QAbstractItemView::NoEditTriggers);

  f.file_model = new FileListModel(&window);
  f.file1 = Named(new File1View(f.main_panel), QStringLiteral("File1"),
                  QStringLiteral("Files"));
  f.file1->setGeometry(platform::TwipsRect(3312, 96, 3132, 1584));
  f.file1->setFont(list_font);
  f.file1->setModel(f.file_model);
  f.file1->setSelectionMode(QAbstractItemView::ExtendedSelection);
  f.file1->setUniformItemSizes(true);
  f.file1->setEditTriggers(QAbstractItemView::NoEditTriggers);

  f.combo1 = Named(new RoleNamedComboBox(f.main_panel),
                   QStringLiteral("Combo1"), QStringLiteral("Document type"));
  f.combo1->setGeometry(platform::TwipsRect(3312, 1680, 3132, 288));
  f.combo1->setFont(list_font);
  f.combo1->setEditable(true);
  f.combo1->setInsertPolicy(QComboBox::NoInsert);
  // Qt takes a typed text that equals an item as picking that item; letter
  // case must match too, as for a pick.
  if (f.combo1->completer() != nullptr) {
    f.combo1->completer()->setCaseSensitivity(Qt::CaseSensitive);
  }
  NameComboBox(f.combo1, f.combo1->accessibleName());

  // Between the type box and the lists, across both lists.
  f.document_caption = new QLabel(f.main_panel);
  f.document_caption->setObjectName(QStringLiteral("DocumentCaption"));
  f.document_caption->setGeometry(platform::TwipsRect(96, 1992, 6348, 288));
  f.document_caption->setFont(list_font);
  f.document_caption->setTextFormat(Qt::PlainText);

  f.images_model = new PictureListModel(&window);
  f.pix_list = Named(NewPictureListView(f.main_panel, f.images_model),
                     QStringLiteral("PIXList"), QStringLiteral("Images"));
  f.pix_list->setGeometry(platform::TwipsRect(96, 2304, 3132, 1932));

  f.image_info_panel = Named(
      new QGroupBox(QStringLiteral("Image Attributes"), f.main_panel),
      QStringLiteral("ImageInfoPanel"), QStringLiteral("Image Attributes"));
  f.image_info_panel->setGeometry(platform::TwipsRect(96, 2304, 3132, 1932));
  const QFont panel_font =
      platform::LayoutFont(platform::FontFace::kArial, 9, /*bold=*/true);
  f.image_info_panel->setFont(panel_font);
  f.image_info_panel->hide();
  f.image_info_panel->raise();

  f.image_text =
      Named(new QPlainTextEdit(f.image_info_panel), QStringLiteral("ImageText"),
            QStringLiteral("Image attribute text"));
  f.image_text->setGeometry(platform::TwipsRect(0, 288, 3132, 1656));
  f.image_text->setFont(list_font);
  f.image_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // An attribute text is one line of a tag: Tab moves on, it is never typed.
  f.image_text->setTabChangesFocus(true);

  // An arrow pointing at the text: the attributes snap into it.
  f.attri_button =
      Named(new QPushButton(QStringLiteral("\u2798"), f.image_info_panel),
            QStringLiteral("AttriButton"), QStringLiteral("Snap attributes"));
  f.attri_button->setGeometry(platform::TwipsRect(2832, 0, 300, 300));
  QFont arrow_font = window.font();
  arrow_font.setBold(true);
  arrow_font.setPointSizeF(10.2);
  f.attri_button->setFont(arrow_font);
  f.attri_button->setAutoDefault(false);

  f.links_model = new PictureListModel(&window);
  f.url_list = Named(NewPictureListView(f.main_panel, f.links_model),
                     QStringLiteral("URLList"), QStringLiteral("Links"));
  f.url_list->setGeometry(platform::TwipsRect(3312, 2304, 3132, 1932));
}

void ApplyHelpTexts(MainForm& f) {
  // The pointers are copied and used at once, so both build functions must have filled the form
  // before this runs.
  const std::pair<QWidget*, const char*> helps[] = {
      {f.file1, "HMM...I COULD SELECT A DOCUMENT..."},
      {f.dir1,
       "HMM...I COULD SELECT A DIRECTORY FOLDER... OR CHECK IT AND ITS "
       "SUBFOLDERS (F7)..."},
      {f.drive1, "HMM...I COULD SELECT A DRIVE..."},
      {f.combo1, "HMM...I COULD SELECT A TYPE OF DOCUMENT..."},
      {f.image_text, "HMM...THESE ARE THE IMAGE ATTRIBUTES..."},
      {f.attri_button, "AH-HA! I COULD AUTOMATICALLY SNAP THE ATTRIBUTES,,,"},
      {f.pix_list, "IMAGE Listing"},
      {f.url_list, "URL Listing"},
  };
  for (const auto& [widget, help] : helps) {
    widget->setToolTip(QString::fromLatin1(help));
  }
  for (std::size_t i = 0; i < kActionButtonCount; ++i) {
    f.option_buttons[i]->setToolTip(
        QString::fromLatin1(kActionButtons[i].help));
  }
}

// Names the document the lists show, in the caption over them and in each
// list's description, so a screen reader tells whose entries it reads.
void ShowDocumentCaption(const MainForm& f, const scan::ScanResult& scan) {
  const std::string& path = scan.document_path;
  const QString name = TextFromBytes(path.substr(path.rfind('/') + 1));
  QString caption;
  QString of;
  if (path.empty()) {
    caption = QStringLiteral("No document: pick one in the file list.");
    of = QStringLiteral("no document");
  } else if (!scan.loaded) {
    caption = name + QStringLiteral(" cannot be read: nothing to list.");
    of = name + QStringLiteral(", which cannot be read");
  } else {
    caption = QStringLiteral("Images and links of ") + name;
    of = name;
  }
  f.document_caption->setText(caption);
  f.pix_list->setAccessibleDescription(QStringLiteral("Images of ") + of);
  f.url_list->setAccessibleDescription(QStringLiteral("Links of ") + of);
}

}  // namespace

MainForm BuildMainForm(QWidget& window) {
  MainForm f;
  ShowAsFrame(window);
  window.setObjectName(QStringLiteral("VovAdiz"));
  window.setWindowTitle(
      QStringLiteral("Vantrel Skeinly - (c) Vantrel Software"));
  window.setAccessibleName(QStringLiteral("Vantrel Skeinly"));
  // A fixed single frame: minimize and close, no maximize, no resizing.
  window.setWindowFlags(Qt::Window | Qt::CustomizeWindowHint |
                        Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                        Qt::WindowMinimizeButtonHint |
                        Qt::WindowCloseButtonHint);
  const QRect client = platform::TwipsRect(0, 0, 8220, 5052);
  window.setFixedSize(client.size());

  f.button_panel = Named(new QFrame(&window), QStringLiteral("ButtonPanel"),
                         QStringLiteral("Action bar"));
  f.button_panel->setGeometry(client);
  f.button_panel->setFrameShape(QFrame::Panel);
  f.button_panel->setFrameShadow(QFrame::Raised);

  f.title_pic =
      Named(new TitleBanner(f.button_panel), QStringLiteral("TitlePic"),
            QStringLiteral("Vantrel Skeinly"));
  f.title_pic->setGeometry(platform::TwipsRect(576, 96, 7212, 372));

  BuildActionBar(window, f);
  BuildLists(window, f);
  // From the attribute text forward: the snap, then the buttons that end
  // the editing, then the links.
  QWidget::setTabOrder(f.image_text, f.attri_button);
  QWidget::setTabOrder(f.attri_button, f.Button(ActionButton::kApply));
  QWidget::setTabOrder(f.Button(ActionButton::kApply),
                       f.Button(ActionButton::kCancel));
  QWidget::setTabOrder(f.Button(ActionButton::kCancel), f.url_list);
  ApplyHelpTexts(f);
  return f;
}

// The three buttons change together, so the form is in one of two states: Attributes enabled
// alone, or Apply and Cancel enabled without it.
void MainForm::ShowAttributesEditing(bool editing) const {
  Button(ActionButton::kAttributes)->setEnabled(!editing);
  Button(ActionButton::kApply)->setEnabled(editing);
  Button(ActionButton::kCancel)->setEnabled(editing);
}

void MainForm::SayWhy(ActionButton button, const std::string& reason) const {
  // Qt hides the current tool tip when given an empty text, so returning here also leaves a tip
  // that is already showing alone.
  if (reason.empty()) return;
  // A tool tip, not a message box: the note needs no answer and goes with
  // the next key or click.
  QPushButton* at = Button(button);
  // showText wants screen coordinates. The point is the middle of the button's lower edge: a
  // button 100 wide and 26 high gives (50, 26) before mapping.
  QToolTip::showText(at->mapToGlobal(QPoint(at->width() / 2, at->height())),
                     TextFromBytes(reason), at);
}

void MainForm::TrackSelections(scan::ScanResult& scan) const {
  for (auto [view, list] :
       {std::pair(pix_list, &scan.images), std::pair(url_list, &scan.links)}) {
    QObject::connect(
        view->selectionModel(), &QItemSelectionModel::currentChanged, view,
        [list](const QModelIndex& current) {
          list->SetListIndex(current.isValid() ? current.row() : -1);
        });
  }
  images_model->SetList(&scan.images);
  links_model->SetList(&scan.links);
  ShowDocumentCaption(*this, scan);
}

void MainForm::ShowScan(scan::ScanResult& scan) const {
  images_model->SetList(&scan.images);
  links_model->SetList(&scan.links);
  ShowDocumentCaption(*this, scan);
  // A reset clears the views' selection; keep the one the lists hold.
  for (auto [view, row] : {std::pair(pix_list, scan.images.ListIndex()),
                           std::pair(url_list, scan.links.ListIndex())}) {
    if (row >= 0) {
      view->selectionModel()->setCurrentIndex(
          view->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }
  }
}

}  // namespace skeinly::ui
