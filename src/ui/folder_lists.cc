/*
 * Keeps the drive, folder, file and type lists showing what one Navigation holds. Picks by the
 * user arrive through connected signals or eventFilter, change navigation_, and are brought to the
 * widgets by Show or by the parts it is made of. The models hold pointers to navigation_'s own
 * vectors, so SetNames and SetRows must be called again after a change to it. Clicks and key moves
 * in the file list leave navigation_ alone and ask for a scan.
 */
#include "ui/folder_lists.h"

#include <algorithm>

#include <QApplication>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QListView>

#include "ui/document_types.h"
#include "ui/drive_combo_box.h"
#include "ui/file1_view.h"
#include "ui/file_list_model.h"
#include "ui/folder_list_model.h"
#include "ui/list_view_rows.h"
#include "ui/text_from_bytes.h"

namespace skeinly::ui {

// navigation_ is built from a call to mounts_, so mounts_ must stay declared before it in the
// class. The closing Show calls the shown callback before the constructor returns, so that
// callback must not count on the owner already holding the finished object.
FolderLists::FolderLists(
    const MainForm& form, platform::FolderReader& folders,
    std::function<std::vector<platform::MountPoint>()> mounts,
    const std::string& start_folder, std::optional<int> double_click_ms,
    Callbacks callbacks)
    : form_(form),
      mounts_(std::move(mounts)),
      double_click_ms_(double_click_ms),
      callbacks_(std::move(callbacks)),
      navigation_(folders, mounts_(), start_folder,
                  std::string(DocumentTypes().front().pattern)) {
  click_clock_.start();
  for (const DocumentType& type : DocumentTypes()) {
    form_.combo1->addItem(QString::fromLatin1(
        type.caption.data(), static_cast<qsizetype>(type.caption.size())));
  }
  // Matches the pattern navigation_ was started with, which is that of the first type.
  form_.combo1->setCurrentIndex(0);
  connect(form_.drive1, &DriveComboBox::AboutToShowPopup, this,
          &FolderLists::RereadDrives);
  // QComboBox emits activated for the user's choice only, so the setCurrentIndex calls in this
  // class do not come back here as a change of drive.
  connect(form_.drive1, &QComboBox::activated, this, [this](int row) {
    // A drive that cannot be read changes nothing, the shown drive included.
    if (!navigation_.ChangeDrive(row)) {
      form_.drive1->setCurrentIndex(navigation_.DriveIndex());
      return;
    }
    Show();
  });
  form_.dir1->installEventFilter(this);
  connect(form_.dir1, &QListView::clicked, this, &FolderLists::FolderClicked);
  connect(form_.file1, &QListView::clicked, this,
          [this](const QModelIndex& index) {
            if (index.isValid()) callbacks_.scan();
          });
  connect(form_.file1, &File1View::CurrentMovedByKey, this,
          [this](const QModelIndex&) { callbacks_.scan(); });
  connect(form_.file1, &File1View::CurrentChosenByKey, this,
          [this](const QModelIndex&) { callbacks_.scan(); });
  connect(form_.combo1, &QComboBox::activated, this, [this] {
    const auto type =
        PatternForCaption(BytesFromText(form_.combo1->currentText()));
    if (!type) return;
    navigation_.SetPattern(std::string(*type));
    // Only the files change with the pattern, so the folder list is left as it is and the shown
    // callback is not called.
    form_.file_model->SetNames(&navigation_.Files());
  });
  ShowDrives();
  Show();
}

FolderLists::~FolderLists() = default;

int FolderLists::CurrentIndex() const {
  const QModelIndex current = form_.file1->currentIndex();
  return current.isValid() ? current.row() : -1;
}

std::vector<std::string> FolderLists::SelectedNames() const {
  std::vector<std::string> names;
  for (int row : RowsOf(*form_.file1).selected) names.push_back(Files()[row]);
  return names;
}

std::string FolderLists::FolderAt(int row) const {
  // A row of 0 or more must be one the folder list has.
  return row < 0 ? Folder() : navigation_.FolderList()[row].path;
}

void FolderLists::OpenFolder(const std::string& path) {
  navigation_.OpenFolder(path);
  Show();
}

bool FolderLists::SelectFile(const std::string& name) {
  const auto found = std::find(Files().begin(), Files().end(), name);
  if (found == Files().end()) return false;
  // The scan signals come from clicks and key presses, so a caller that also wants this file
  // scanned has to ask for it.
  SelectRow(*form_.file1, static_cast<int>(found - Files().begin()));
  return true;
}

void FolderLists::Show() {
  form_.drive1->setCurrentIndex(navigation_.DriveIndex());
  ShowFolderChain();
  form_.file_model->SetNames(&navigation_.Files());
  callbacks_.shown();
}

void FolderLists::ShowDrives() {
  form_.drive1->clear();
  for (const platform::MountPoint& mount : navigation_.Mounts()) {
    form_.drive1->addItem(TextFromBytes(mount.path));
  }
}

void FolderLists::ShowFolderChain() {
  form_.folder_model->SetRows(&navigation_.FolderList());
  form_.dir1->setCurrentIndex(
      form_.folder_model->index(navigation_.CurrentFolderRow(), 0));
}

void FolderLists::RereadDrives() {
  std::vector<platform::MountPoint> mounts = mounts_();
  // With the same drives the box is not cleared and refilled just as it is about to open.
  if (mounts == navigation_.Mounts()) return;
  navigation_.SetMounts(std::move(mounts));
  ShowDrives();
  // Refilling the box lost its current row.
  form_.drive1->setCurrentIndex(navigation_.DriveIndex());
}

void FolderLists::Reread() {
  // Names and rows are taken before the folder is read again: Files() is a reference into
  // navigation_, and `before` has to be a copy for CarryRows to match the old rows to the new list
  // by name.
  const std::vector<std::string> before = Files();
  const ListRows rows = RowsOf(*form_.file1);
  {
    KeepScroll keep({form_.file1, form_.dir1});
    navigation_.OpenFolder(Folder());
    ShowFolderChain();
    form_.file_model->SetNames(&navigation_.Files());
    Reselect(*form_.file1, CarryRows(before, rows, Files()));
  }
  // `keep` is gone by now, so the callback runs after the lists are settled.
  callbacks_.shown();
}

void FolderLists::FolderClicked(const QModelIndex& index) {
  const auto& rows = navigation_.FolderList();
  if (!index.isValid() || index.row() >= static_cast<int>(rows.size())) return;
  // The second click of a double click lands on the list the first one
  // rebuilt; it must not open whatever folder moved under the pointer.
  const QPoint where = QCursor::pos();
  // With an interval of 400 ms and a slop of 10 pixels, a click 250 ms after the first and 2 + 1
  // pixels away is the second of its pair and is dropped. The position is the pointer's on the
  // screen, so it does not depend on what the list now shows there.
  if (folder_clicks_.IsSecond(
          click_clock_.elapsed(), where.x(), where.y(),
          double_click_ms_.value_or(QApplication::doubleClickInterval()),
          QApplication::startDragDistance())) {
    return;
  }
  // A copy, because opening a folder changes the list that `rows` refers to.
  const std::string path = rows[index.row()].path;
  if (path != Folder()) {
    OpenFolder(path);
  } else {
    Reread();  // a click on the open folder shows it as it is now
  }
}

bool FolderLists::eventFilter(QObject* watched, QEvent* event) {
  if (watched == form_.dir1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      const QModelIndex current = form_.dir1->currentIndex();
      if (current.isValid() && FolderAt(current.row()) != Folder()) {
        OpenFolder(FolderAt(current.row()));
      }
      // Enter is used up even when the row is the open folder or there is no current row, so the
      // view does not handle it as well.
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace skeinly::ui
