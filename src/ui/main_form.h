#ifndef SKEINLY_UI_MAIN_FORM_H_
#define SKEINLY_UI_MAIN_FORM_H_

#include <array>
#include <string>

#include "scan/document_scan.h"
#include "ui/action_bar.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QListView;
class QPlainTextEdit;
class QPushButton;
class QWidget;

namespace skeinly::ui {

class DriveComboBox;
class File1View;
class FileListModel;
class FolderListModel;
class PictureListModel;
class TitleBanner;

// The main window's controls: built, laid out, named for scripts and screen
// readers and given their help texts; nothing is connected yet. All are
// owned by the window they were built into.
struct MainForm {
  QFrame* button_panel = nullptr;
  TitleBanner* title_pic = nullptr;
  std::array<QPushButton*, kActionButtonCount> option_buttons{};
  QFrame* main_panel = nullptr;
  DriveComboBox* drive1 = nullptr;
  QListView* dir1 = nullptr;
  File1View* file1 = nullptr;
  QComboBox* combo1 = nullptr;
  // Over the image and link lists: names the document they belong to.
  QLabel* document_caption = nullptr;
  QListView* pix_list = nullptr;
  QGroupBox* image_info_panel = nullptr;  // over pix_list, hidden at first
  QPlainTextEdit* image_text = nullptr;
  QPushButton* attri_button = nullptr;
  QListView* url_list = nullptr;

  FolderListModel* folder_model = nullptr;
  FileListModel* file_model = nullptr;
  PictureListModel* images_model = nullptr;
  PictureListModel* links_model = nullptr;

  QPushButton* Button(ActionButton button) const {
    return option_buttons[IndexOf(button)];
  }
  // Attributes is enabled outside editing; Apply and Cancel only inside.
  void ShowAttributesEditing(bool editing) const;
  // Shows at `button`, briefly, why its action did nothing; nothing for an
  // empty reason.
  void SayWhy(ActionButton button, const std::string& reason) const;
  // Shows `scan`'s images and links, each list's selection as `scan` holds
  // it, under a caption naming the document they belong to (none before a
  // scan and after a folder change).
  void ShowScan(scan::ScanResult& scan) const;
  // Shows `scan` and, from now on, keeps the image and link lists' current
  // rows in it; `scan` must outlive the form.
  void TrackSelections(scan::ScanResult& scan) const;
};

// Builds the controls into `window`, which becomes the fixed frame "VovAdiz"
// with its title.
MainForm BuildMainForm(QWidget& window);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_MAIN_FORM_H_
