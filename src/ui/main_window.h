#ifndef SKEINLY_UI_MAIN_WINDOW_H_
#define SKEINLY_UI_MAIN_WINDOW_H_

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QElapsedTimer>
#include <QPoint>
#include <QWidget>

#include "scan/document_scan.h"
#include "scan/picture_list.h"
#include "scan/remote_verdicts.h"
#include "scan/text_buffer.h"
#include "tools/attribute_session.h"
#include "tools/info_sizes.h"
#include "tools/new_document.h"
#include "ui/action_bar.h"
#include "ui/click_pairing.h"
#include "ui/external_programs.h"
#include "ui/link_drag.h"
#include "ui/main_window_services.h"
#include "ui/new_document_from_link.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QListView;
class QMenu;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;

namespace skeinly::ui {

class File1View;
class FileListModel;
class FolderListModel;
class Navigation;
class PictureListModel;
class SiteCheckWindow;
class TitleBanner;

// The main window: the action bar on the left, the drive, folder, file and
// type lists, the image list with the attribute panel laid over it and the
// link list. A click on a document scans it into the two lists; the buttons
// act on the scanned document or the selected image.
class VovAdiz : public QWidget {
  Q_OBJECT

 public:
  explicit VovAdiz(MainWindowServices services, QWidget* parent = nullptr);
  ~VovAdiz() override;

  VovAdiz(const VovAdiz&) = delete;
  VovAdiz& operator=(const VovAdiz&) = delete;

  // The folder the file list shows (no trailing slash except for "/").
  std::string FolderPath() const;
  // File1's current entry (the one last clicked or moved to), empty when
  // there is none; and its row, -1 when there is none.
  std::string File1CurrentName() const;
  int File1CurrentIndex() const;
  // The selected names of File1 in list order.
  std::vector<std::string> File1SelectedNames() const;
  // Every name File1 lists, in list order.
  const std::vector<std::string>& File1Names() const;
  // The file pattern File1 lists by, e.g. "*.ht*".
  std::string File1Pattern() const;

  // The last scanned document: its links, images and attribute texts (one per
  // image, same order), kept until the next click on a file.
  const scan::PictureList& Links() const;
  const scan::PictureList& Images() const;
  const std::vector<std::string>& AltList() const;
  // The path of the last scanned document, empty before the first scan.
  const std::string& DocumentPath() const;

  scan::TextBuffer& Editor1();
  scan::TextBuffer& Editor2();

  // Rows of the selected entries of PIXList and URLList, -1 when none.
  int SelectedImageIndex() const;
  int SelectedLinkIndex() const;

  const MainWindowServices& Services() const { return services_; }

  // Opens a folder in the folder and file lists, as a click on it in Dir1.
  void OpenFolder(const std::string& path);
  // Runs the scan on File1's current entry and shows the result.
  void ScanCurrentFile();
  // Shows the current scan result again after it was changed in place.
  void RefreshLists();

  // The click on an action bar button.
  void OptionButtonClicked(ActionButton button);

  // Action routines the buttons dispatch to.
  void DoEditButton();
  void DoEdit2Button();
  void DoBrowseButton(int index);
  void DoEditImage();
  void DoInfo();
  void ShowViewImage();
  void DoImageAttributes();
  void SnapImageAttributes();
  void ApplyImageAttributes();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void BuildActionBar();
  void BuildLists();
  void ApplyHelpTexts();
  void Load();
  // Attributes is enabled outside editing; Apply and Cancel only inside.
  void ShowAttributesEditing(bool editing);
  QPushButton* Button(ActionButton button) const;

  void ShowNavigation();
  void ShowDrives();
  void RereadDrives();
  void ShowFolderChain();
  void ShowFiles();
  void DriveActivated(int row);
  void FolderClicked(const QModelIndex& index);
  void TypeActivated(int row);
  void File1Clicked(const QModelIndex& index);

  platform::FileSystem& Fs();

  MainWindowServices services_;
  scan::TextBuffer editor1_;
  scan::TextBuffer editor2_;
  scan::ScanResult scan_;
  std::unique_ptr<Navigation> navigation_;

  QFrame* button_panel_ = nullptr;
  TitleBanner* title_pic_ = nullptr;
  std::array<QPushButton*, kActionButtonCount> option_buttons_{};
  QFrame* main_panel_ = nullptr;
  QComboBox* drive1_ = nullptr;
  QListView* dir1_ = nullptr;
  File1View* file1_ = nullptr;
  QComboBox* combo1_ = nullptr;
  QListView* pix_list_ = nullptr;
  QGroupBox* image_info_panel_ = nullptr;
  QPlainTextEdit* image_text_ = nullptr;
  QPushButton* attri_button_ = nullptr;
  QListView* url_list_ = nullptr;

  FolderListModel* folder_model_ = nullptr;
  FileListModel* file_model_ = nullptr;
  PictureListModel* images_model_ = nullptr;
  PictureListModel* links_model_ = nullptr;

  // Dir1's clicks, timed by `click_clock_`, started with the window.
  ClickPairing folder_clicks_;
  QElapsedTimer click_clock_;

  // Hooks the tools and the launcher fill in their own files.
  void SetUpLaunch();
  void PreloadTemplate();
  // Gets the events of File1's and URLList's viewports first; true when the
  // launcher took the event (drag start, drop of a link on File1).
  bool LaunchEventFilter(QObject* watched, QEvent* event);

  // --- tools ---
  // DocumentSize and ImagesTotalSize of the last "WEB Info".
  tools::InfoSizes info_;
  tools::AttributeSession attributes_;

  // Shows at `button`, briefly, why its action did nothing; nothing for an
  // empty reason.
  void SayWhy(ActionButton button, const std::string& reason);

  // --- disk watch ---
 public:
  // Reads the drives, the folder and file lists and the shown document
  // again, keeping the selections (F5).
  void RereadAll();

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The lists follow the disk (main_window_watch.cc): the shown folder, the
  // scanned document and the folders its entries point into are watched.
  struct WatchState;
  std::shared_ptr<WatchState> watch_;
  void SetUpWatch();
  // Watches what the lists now show; called after every change of folder
  // and every scan.
  void WatchShown();
  void NoteScanned();
  void PathChanged(const QString& path);
  void FollowDisk(bool folder_changed, bool force_rescan);
  // Reads the shown folder again, keeping File1's selection and current
  // entry and both lists' scroll positions.
  void RereadLists();
  void RescanDocument();

  // --- remote checks ---
 public:
  // Asks every remote (http, https) link and image of the shown document
  // that has no verdict yet in this session, off the user-interface thread
  // with a progress window and Cancel ("Check remote links" of the link
  // list's menu). With `again`, the document's verdicts are forgotten
  // first and every one is asked anew. Nothing happens while a check runs
  // or without a remote checker.
  void CheckRemoteLinks(bool again = false);
  // Stops the running check; its unchecked entries stay as they were.
  void CancelRemoteCheck();
  bool RemoteCheckRunning() const;
  // The verdicts learned in this session.
  const scan::RemoteVerdicts& RemoteVerdicts() const;

 private:
  // main_window_remote.cc
  struct RemoteState;
  void SetUpRemote();
  void AddRemoteActions(QMenu& menu);
  // Gives the site-check window the remote checker and the settings' limits.
  void OfferRemoteChecks(SiteCheckWindow& window);
  std::shared_ptr<RemoteState> remote_;

  // --- launch ---
 public:
  // The full path of the missing document whose link was last picked.
  const std::string& DragTargetPath() const {
    return new_document_.TargetPath();
  }
  // The parameters of the last new document confirmed with "Okay".
  const tools::DocumentParameters& Parameters() const {
    return new_document_.Parameters();
  }

 private:
  ExternalPrograms Programs();
  NewDocumentFromLink::Link LinkOf(int link_index) const;
  // Creates the missing document a link names, dropped on File1.
  void CreateDocumentFromLink(int link_index);
  // The link list's context menu (mouse, Menu key, Shift+F10); true when the
  // event was taken.
  bool LinkMenuEventFilter(QObject* watched, QEvent* event);
  void ShowLinkMenuAtCurrent();
  // Shows the menu for link `row` (-1: none) at the global point `where`.
  void ShowLinkMenu(int row, const QPoint& where);

  NewDocumentFromLink new_document_;
  LinkPress link_press_;

  // --- site check ---
 public:
  // Opens the "Site check" window (one per main window) and checks `folder`
  // and its subfolders (the folder list's context menu, F7).
  void OpenSiteCheck(const std::string& folder);
  // Shows `document` (absolute path): the folder and file lists moved to it,
  // its scan run and `reference` selected in the link (else image) list.
  void ShowDocumentReference(const std::string& document,
                             const std::string& reference);
  // The site check window, nullptr before the first check.
  SiteCheckWindow* SiteCheckWindowShown() const;

 private:
  // main_window_site.cc
  void SetUpSiteCheck();
  std::unique_ptr<SiteCheckWindow> site_check_;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_MAIN_WINDOW_H_
