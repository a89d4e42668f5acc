#include "ui/main_window.h"

#include <QApplication>
#include <QComboBox>
#include <QCompleter>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/folder_reader.h"
#include "platform/mounts.h"
#include "platform/pointer.h"
#include "platform/qt/qt_fonts.h"
#include "platform/qt/qt_geometry.h"
#include "ui/action_bar.h"
#include "ui/document_types.h"
#include "ui/drive_combo_box.h"
#include "ui/file1_view.h"
#include "ui/file_list_model.h"
#include "ui/folder_list_model.h"
#include "ui/navigation.h"
#include "ui/picture_list_model.h"
#include "ui/site_check_window.h"
#include "ui/text_from_bytes.h"
#include "ui/title_banner.h"

namespace skeinly::ui {
namespace {

QFont ListFont() {
  return platform::LayoutFont(platform::FontFace::kArial, 7.8);
}

// Names a control for scripts (objectName) and for screen readers.
template <typename Widget>
Widget* Named(Widget* widget, const QString& object_name,
              const QString& accessible_name) {
  widget->setObjectName(object_name);
  widget->setAccessibleName(accessible_name);
  return widget;
}

// On Linux, Qt speaks a combo box by its value and takes its name from a
// label that names it as buddy; the layout has no visible labels, so each
// combo box gets a hidden one.
void NameComboBox(QComboBox* combo, const QString& name) {
  auto* label = new QLabel(name, combo->parentWidget());
  label->setBuddy(combo);
  label->hide();
  if (combo->lineEdit() != nullptr) combo->lineEdit()->setAccessibleName(name);
}

QListView* NewPictureListView(QWidget* parent, PictureListModel* model) {
  auto* view = new QListView(parent);
  view->setModel(model);
  view->setFont(ListFont());
  view->setSelectionMode(QAbstractItemView::SingleSelection);
  view->setUniformItemSizes(true);
  view->setIconSize(QSize(16, 16));
  view->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // A long reference keeps its file name in sight; the tool tip holds all.
  view->setTextElideMode(Qt::ElideMiddle);
  return view;
}

}  // namespace

VovAdiz::VovAdiz(MainWindowServices services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      editor1_(Fs()),
      editor2_(Fs()),
      new_document_(
          {services_.settings,
           services_.store,
           services_.fs,
           {&services_.processes, &services_.pointer, &services_.clipboard,
            &services_.windows, &services_.keys}}) {
  click_clock_.start();
  BuildControls();
  SetUpLaunch();
  SetUpWatch();
  SetUpRemote();
  SetUpSiteCheck();
  Load();
}

VovAdiz::~VovAdiz() = default;

platform::FileSystem& VovAdiz::Fs() { return services_.fs; }

void VovAdiz::BuildControls() {
  setObjectName(QStringLiteral("VovAdiz"));
  setWindowTitle(QStringLiteral("Vantrel Skeinly - (c) Vantrel Software"));
  setAccessibleName(QStringLiteral("Vantrel Skeinly"));
  // A fixed single frame: minimize and close, no maximize, no resizing.
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  const QRect client = platform::TwipsRect(0, 0, 8220, 5052);
  setFixedSize(client.size());

  button_panel_ = Named(new QFrame(this), QStringLiteral("ButtonPanel"),
                        QStringLiteral("Action bar"));
  button_panel_->setGeometry(client);
  button_panel_->setFrameShape(QFrame::Panel);
  button_panel_->setFrameShadow(QFrame::Raised);

  title_pic_ = Named(new TitleBanner(button_panel_), QStringLiteral("TitlePic"),
                     QStringLiteral("Vantrel Skeinly"));
  title_pic_->setGeometry(platform::TwipsRect(576, 96, 7212, 372));

  BuildActionBar();
  BuildLists();
  ApplyHelpTexts();
}

void VovAdiz::BuildActionBar() {
  QFont bold = font();
  bold.setBold(true);
  bold.setPointSizeF(9.6);
  for (std::size_t i = 0; i < kActionButtonCount; ++i) {
    const QString caption = QString::fromLatin1(kActionButtons[i].caption);
    auto* button = Named(new QPushButton(caption, button_panel_),
                         QStringLiteral("OptionButton(%1)").arg(i), caption);
    button->setGeometry(
        platform::TwipsRect(96, kActionButtons[i].y, 1500, 396));
    button->setFont(bold);
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this,
            [this, i] { OptionButtonClicked(static_cast<ActionButton>(i)); });
    option_buttons_[i] = button;
  }
  ShowAttributesEditing(false);
}

void VovAdiz::BuildLists() {
  main_panel_ = Named(new QFrame(button_panel_), QStringLiteral("MainPanel"),
                      QStringLiteral("Lists"));
  main_panel_->setGeometry(platform::TwipsRect(1632, 624, 6540, 4380));
  main_panel_->setFrameShape(QFrame::Panel);
  main_panel_->setFrameShadow(QFrame::Sunken);
  const QFont list_font = ListFont();

  auto* drives = new DriveComboBox(main_panel_);
  drive1_ = Named(drives, QStringLiteral("Drive1"), QStringLiteral("Drives"));
  connect(drives, &DriveComboBox::AboutToShowPopup, this,
          &VovAdiz::RereadDrives);
  drive1_->setGeometry(platform::TwipsRect(96, 96, 3132, 288));
  drive1_->setFont(list_font);
  NameComboBox(drive1_, drive1_->accessibleName());
  connect(drive1_, &QComboBox::activated, this, &VovAdiz::DriveActivated);

  folder_model_ = new FolderListModel(this);
  dir1_ = Named(new QListView(main_panel_), QStringLiteral("Dir1"),
                QStringLiteral("Folders"));
  dir1_->setGeometry(platform::TwipsRect(96, 432, 3132, 1536));
  dir1_->setFont(list_font);
  dir1_->setModel(folder_model_);
  dir1_->setItemDelegate(new FolderChainDelegate(dir1_));
  dir1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  dir1_->installEventFilter(this);
  connect(dir1_, &QListView::clicked, this, &VovAdiz::FolderClicked);

  file_model_ = new FileListModel(this);
  file1_ = Named(new File1View(main_panel_), QStringLiteral("File1"),
                 QStringLiteral("Files"));
  file1_->setGeometry(platform::TwipsRect(3312, 96, 3132, 1584));
  file1_->setFont(list_font);
  file1_->setModel(file_model_);
  file1_->setSelectionMode(QAbstractItemView::ExtendedSelection);
  file1_->setUniformItemSizes(true);
  file1_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  file1_->viewport()->installEventFilter(this);
  connect(file1_, &QListView::clicked, this, &VovAdiz::File1Clicked);
  connect(file1_, &File1View::CurrentMovedByKey, this,
          [this](const QModelIndex&) { ScanCurrentFile(); });

  combo1_ = Named(new QComboBox(main_panel_), QStringLiteral("Combo1"),
                  QStringLiteral("Document type"));
  combo1_->setGeometry(platform::TwipsRect(3312, 1680, 3132, 288));
  combo1_->setFont(list_font);
  combo1_->setEditable(true);
  combo1_->setInsertPolicy(QComboBox::NoInsert);
  // Qt takes a typed text that equals an item as picking that item; letter
  // case must match too, as for a pick.
  if (combo1_->completer() != nullptr) {
    combo1_->completer()->setCaseSensitivity(Qt::CaseSensitive);
  }
  NameComboBox(combo1_, combo1_->accessibleName());
  connect(combo1_, &QComboBox::activated, this, &VovAdiz::TypeActivated);

  images_model_ = new PictureListModel(this);
  pix_list_ = Named(NewPictureListView(main_panel_, images_model_),
                    QStringLiteral("PIXList"), QStringLiteral("Images"));
  pix_list_->setGeometry(platform::TwipsRect(96, 2304, 3132, 1932));
  connect(pix_list_->selectionModel(), &QItemSelectionModel::currentChanged,
          this, [this](const QModelIndex& current) {
            scan_.images.SetListIndex(current.isValid() ? current.row() : -1);
          });

  image_info_panel_ = Named(
      new QGroupBox(QStringLiteral("Image Attributes"), main_panel_),
      QStringLiteral("ImageInfoPanel"), QStringLiteral("Image Attributes"));
  image_info_panel_->setGeometry(platform::TwipsRect(96, 2304, 3132, 1932));
  const QFont panel_font =
      platform::LayoutFont(platform::FontFace::kArial, 9, /*bold=*/true);
  image_info_panel_->setFont(panel_font);
  image_info_panel_->hide();
  image_info_panel_->raise();

  image_text_ =
      Named(new QPlainTextEdit(image_info_panel_), QStringLiteral("ImageText"),
            QStringLiteral("Image attribute text"));
  image_text_->setGeometry(platform::TwipsRect(0, 288, 3132, 1656));
  image_text_->setFont(list_font);
  image_text_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

  // An arrow pointing at the text: the attributes snap into it.
  attri_button_ =
      Named(new QPushButton(QStringLiteral("\u2798"), image_info_panel_),
            QStringLiteral("AttriButton"), QStringLiteral("Snap attributes"));
  attri_button_->setGeometry(platform::TwipsRect(2832, 0, 300, 300));
  QFont arrow_font = font();
  arrow_font.setBold(true);
  arrow_font.setPointSizeF(10.2);
  attri_button_->setFont(arrow_font);
  attri_button_->setAutoDefault(false);
  connect(attri_button_, &QPushButton::clicked, this,
          &VovAdiz::SnapImageAttributes);

  links_model_ = new PictureListModel(this);
  url_list_ = Named(NewPictureListView(main_panel_, links_model_),
                    QStringLiteral("URLList"), QStringLiteral("Links"));
  url_list_->setGeometry(platform::TwipsRect(3312, 2304, 3132, 1932));
  url_list_->viewport()->installEventFilter(this);
  url_list_->installEventFilter(this);
  connect(url_list_->selectionModel(), &QItemSelectionModel::currentChanged,
          this, [this](const QModelIndex& current) {
            scan_.links.SetListIndex(current.isValid() ? current.row() : -1);
          });

  images_model_->SetList(&scan_.images);
  links_model_->SetList(&scan_.links);
}

void VovAdiz::ApplyHelpTexts() {
  const std::pair<QWidget*, const char*> helps[] = {
      {file1_, "HMM...I COULD SELECT A DOCUMENT..."},
      {dir1_,
       "HMM...I COULD SELECT A DIRECTORY FOLDER... OR CHECK IT AND ITS "
       "SUBFOLDERS (F7)..."},
      {drive1_, "HMM...I COULD SELECT A DRIVE..."},
      {combo1_, "HMM...I COULD SELECT A TYPE OF DOCUMENT..."},
      {image_text_, "HMM...THESE ARE THE IMAGE ATTRIBUTES..."},
      {attri_button_, "AH-HA! I COULD AUTOMATICALLY SNAP THE ATTRIBUTES,,,"},
      {pix_list_, "IMAGE Listing"},
      {url_list_, "URL Listing"},
  };
  for (const auto& [widget, help] : helps) {
    widget->setToolTip(QString::fromLatin1(help));
  }
  for (std::size_t i = 0; i < kActionButtonCount; ++i) {
    option_buttons_[i]->setToolTip(QString::fromLatin1(kActionButtons[i].help));
  }
}

void VovAdiz::Load() {
  // A missing template leaves Editor2 empty; nobody is told.
  PreloadTemplate();
  for (const DocumentType& type : DocumentTypes()) {
    combo1_->addItem(QString::fromLatin1(
        type.caption.data(), static_cast<qsizetype>(type.caption.size())));
  }
  combo1_->setCurrentIndex(0);
  const DocumentType& first = DocumentTypes().front();
  navigation_ = std::make_unique<Navigation>(
      services_.folders, services_.mounts(), services_.start_folder,
      std::string(first.pattern));
  ShowDrives();
  ShowNavigation();
  platform::CenterOnScreen(*this);
}

std::string VovAdiz::FolderPath() const { return navigation_->Folder(); }

std::string VovAdiz::File1CurrentName() const {
  const int row = File1CurrentIndex();
  return row < 0 ? std::string() : File1Names()[row];
}

int VovAdiz::File1CurrentIndex() const {
  const QModelIndex current = file1_->currentIndex();
  return current.isValid() ? current.row() : -1;
}

std::vector<std::string> VovAdiz::File1SelectedNames() const {
  QModelIndexList rows = file1_->selectionModel()->selectedRows();
  std::sort(rows.begin(), rows.end(),
            [](const QModelIndex& a, const QModelIndex& b) {
              return a.row() < b.row();
            });
  std::vector<std::string> names;
  names.reserve(rows.size());
  for (const QModelIndex& row : rows) names.push_back(File1Names()[row.row()]);
  return names;
}

const std::vector<std::string>& VovAdiz::File1Names() const {
  return navigation_->Files();
}

std::string VovAdiz::File1Pattern() const { return navigation_->Pattern(); }

const scan::PictureList& VovAdiz::Links() const { return scan_.links; }
const scan::PictureList& VovAdiz::Images() const { return scan_.images; }
const std::vector<std::string>& VovAdiz::AltList() const {
  return scan_.alt_list;
}
const std::string& VovAdiz::DocumentPath() const { return scan_.document_path; }
scan::TextBuffer& VovAdiz::Editor1() { return editor1_; }
scan::TextBuffer& VovAdiz::Editor2() { return editor2_; }
int VovAdiz::SelectedImageIndex() const { return scan_.images.ListIndex(); }
int VovAdiz::SelectedLinkIndex() const { return scan_.links.ListIndex(); }

void VovAdiz::OpenFolder(const std::string& path) {
  navigation_->OpenFolder(path);
  ShowNavigation();
}

void VovAdiz::ShowDrives() {
  drive1_->clear();
  for (const platform::MountPoint& mount : navigation_->Mounts()) {
    drive1_->addItem(TextFromBytes(mount.path));
  }
}

void VovAdiz::RereadDrives() {
  std::vector<platform::MountPoint> mounts = services_.mounts();
  if (mounts == navigation_->Mounts()) return;
  navigation_->SetMounts(std::move(mounts));
  ShowDrives();
  drive1_->setCurrentIndex(navigation_->DriveIndex());
}

void VovAdiz::ShowNavigation() {
  drive1_->setCurrentIndex(navigation_->DriveIndex());
  ShowFolderChain();
  ShowFiles();
  WatchShown();
}

void VovAdiz::ShowFolderChain() {
  folder_model_->SetRows(&navigation_->FolderList());
  dir1_->setCurrentIndex(
      folder_model_->index(navigation_->CurrentFolderRow(), 0));
}

void VovAdiz::ShowFiles() { file_model_->SetNames(&navigation_->Files()); }

void VovAdiz::DriveActivated(int row) {
  if (!navigation_->ChangeDrive(row)) {
    // A drive that cannot be read changes nothing, the shown drive included.
    drive1_->setCurrentIndex(navigation_->DriveIndex());
    return;
  }
  ShowNavigation();
}

void VovAdiz::FolderClicked(const QModelIndex& index) {
  const auto& rows = navigation_->FolderList();
  if (!index.isValid() || index.row() >= static_cast<int>(rows.size())) return;
  // The second click of a double click lands on the list the first one
  // rebuilt; it must not open whatever folder moved under the pointer.
  const QPoint where = QCursor::pos();
  if (folder_clicks_.IsSecond(click_clock_.elapsed(), where.x(), where.y(),
                              services_.double_click_ms.value_or(
                                  QApplication::doubleClickInterval()),
                              QApplication::startDragDistance())) {
    return;
  }
  const std::string path = rows[index.row()].path;
  if (path != navigation_->Folder()) {
    OpenFolder(path);
  } else {
    RereadLists();  // a click on the open folder shows it as it is now
  }
}

void VovAdiz::TypeActivated(int /*row*/) {
  const std::string text = BytesFromText(combo1_->currentText());
  const auto pattern = PatternForCaption(text);
  if (!pattern) return;
  navigation_->SetPattern(std::string(*pattern));
  ShowFiles();
}

void VovAdiz::File1Clicked(const QModelIndex& index) {
  if (index.isValid()) ScanCurrentFile();
}

void VovAdiz::ScanCurrentFile() {
  const std::string name = File1CurrentName();
  if (name.empty()) return;
  scan_ = scan::ScanDocument(FolderPath(), File1Names(), name, editor1_, Fs());
  services_.pointer.SetDefault();
  RefreshLists();
  NoteScanned();
}

void VovAdiz::RefreshLists() {
  images_model_->SetList(&scan_.images);
  links_model_->SetList(&scan_.links);
  // A reset clears the views' selection; keep the one the lists hold.
  const auto reselect = [](QListView* view, int row) {
    if (row >= 0) {
      view->selectionModel()->setCurrentIndex(
          view->model()->index(row, 0), QItemSelectionModel::ClearAndSelect);
    }
  };
  reselect(pix_list_, scan_.images.ListIndex());
  reselect(url_list_, scan_.links.ListIndex());
}

void VovAdiz::OptionButtonClicked(ActionButton button) {
  switch (button) {
    case ActionButton::kEditHtml:
      DoEditButton();
      break;
    case ActionButton::kEditText:
      DoEdit2Button();
      break;
    case ActionButton::kWebInfo:
      DoInfo();
      break;
    case ActionButton::kBrowse:
      DoBrowseButton(File1CurrentIndex());
      break;
    case ActionButton::kConfig:
      if (services_.open_config) services_.open_config(this);
      break;
    case ActionButton::kViewImage:
      ShowViewImage();
      break;
    case ActionButton::kEditImage:
      DoEditImage();
      break;
    case ActionButton::kAttributes:
      ShowAttributesEditing(true);
      DoImageAttributes();
      break;
    case ActionButton::kApply:
      ApplyImageAttributes();
      ShowAttributesEditing(false);
      break;
    case ActionButton::kCancel:
      attributes_.Close();
      ShowAttributesEditing(false);
      image_info_panel_->hide();
      pix_list_->show();
      break;
  }
}

void VovAdiz::ShowAttributesEditing(bool editing) {
  Button(ActionButton::kAttributes)->setEnabled(!editing);
  Button(ActionButton::kApply)->setEnabled(editing);
  Button(ActionButton::kCancel)->setEnabled(editing);
}

QPushButton* VovAdiz::Button(ActionButton button) const {
  return option_buttons_[IndexOf(button)];
}

bool VovAdiz::eventFilter(QObject* watched, QEvent* event) {
  // Filters are installed while the controls are built, so a control built
  // later may not exist yet when an earlier one gets its first events.
  const bool launch_target =
      (file1_ != nullptr && watched == file1_->viewport()) ||
      (url_list_ != nullptr && watched == url_list_->viewport());
  const bool link_list =
      url_list_ != nullptr &&
      (watched == url_list_ || watched == url_list_->viewport());
  if (link_list && LinkMenuEventFilter(watched, event)) return true;
  if (launch_target && LaunchEventFilter(watched, event)) return true;
  if (watched == dir1_ && navigation_ != nullptr &&
      event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      const QModelIndex current = dir1_->currentIndex();
      if (current.isValid()) {
        const std::string path = navigation_->FolderList()[current.row()].path;
        if (path != navigation_->Folder()) OpenFolder(path);
      }
      return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

}  // namespace skeinly::ui
