#ifndef SKEINLY_UI_MAIN_WINDOW_H_
#define SKEINLY_UI_MAIN_WINDOW_H_

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <QWidget>

#include "scan/document_scan.h"
#include "scan/remote_verdicts.h"
#include "scan/text_buffer.h"
#include "ui/action_bar.h"
#include "ui/attribute_panel.h"
#include "ui/external_programs.h"
#include "ui/folder_watch.h"
#include "ui/main_form.h"
#include "ui/main_window_services.h"
#include "ui/new_document_from_link.h"
#include "ui/reference_caveats.h"

class QMenu;

namespace skeinly::ui {

class FolderLists;
class LinkGestures;
class RemoteChecks;
class SiteCheckOpener;
class SiteCheckWindow;
class SiteMoves;

// The main window: the action bar on the left, the drive, folder, file and
// type lists, the image list with the attribute panel laid over it and the
// link list. A click on a document scans it into the two lists; the buttons
// act on the scanned document or the selected image. The window wires its
// controls (MainForm) to the objects that hold the rules.
class VovAdiz : public QWidget {
  Q_OBJECT

 public:
  explicit VovAdiz(MainWindowServices services, QWidget* parent = nullptr);
  ~VovAdiz() override;

  // The folder the file list shows (no trailing slash except for "/").
  std::string FolderPath() const;
  // File1's current entry (the one last clicked or moved to), empty when
  // there is none; and its row, -1 when there is none.
  std::string File1CurrentName() const;
  int File1CurrentIndex() const;
  // The selected names of File1 in list order.
  std::vector<std::string> File1SelectedNames() const;
  // Every name File1 lists, in list order, and the pattern it lists by.
  const std::vector<std::string>& File1Names() const;
  std::string File1Pattern() const;

  // The scanned document: its links, images and attribute texts (one per
  // image, same order), kept until the next scan or until the folder lists
  // move to another folder; its path, empty while no document is shown.
  const scan::PictureList& Links() const { return scan_.links; }
  const scan::PictureList& Images() const { return scan_.images; }
  const std::vector<std::string>& AltList() const { return scan_.alt_list; }
  const std::string& DocumentPath() const { return scan_.document_path; }

  scan::TextBuffer& Editor1() { return editor1_; }
  scan::TextBuffer& Editor2() { return editor2_; }

  // Rows of the selected entries of PIXList and URLList, -1 when none.
  int SelectedImageIndex() const { return scan_.images.ListIndex(); }
  int SelectedLinkIndex() const { return scan_.links.ListIndex(); }

  // Opens a folder in the folder and file lists, as a click on it in Dir1.
  void OpenFolder(const std::string& path);
  // Runs the scan on File1's current entry and shows the result.
  void ScanCurrentFile();
  // Reads the drives, the folder and file lists and the shown document
  // again, keeping the selections (F5).
  void RereadAll();

  // The click on an action bar button, and the routines it dispatches to.
  void OptionButtonClicked(ActionButton button);
  void DoEditButton();
  void DoEdit2Button();
  void DoBrowseButton(int index);
  void DoEditImage();
  void DoInfo();
  void ShowViewImage();
  void DoImageAttributes();
  void SnapImageAttributes();
  void ApplyImageAttributes();

  // Asks every remote (http, https) link and image of the shown document
  // that has no verdict yet in this session, off the user-interface thread
  // with a progress window and Cancel; with `again`, the document's
  // verdicts are forgotten first. Nothing while a check runs or without a
  // remote checker.
  void CheckRemoteLinks(bool again = false);
  bool RemoteCheckRunning() const;
  const scan::RemoteVerdicts& RemoteVerdicts() const;

  // The full path of the missing document whose link was last picked, and
  // the parameters of the last new document confirmed with "Okay".
  const std::string& DragTargetPath() const {
    return new_document_.TargetPath();
  }
  const tools::DocumentParameters& Parameters() const {
    return new_document_.Parameters();
  }

  // Opens the "Site check" window and checks `folder` and its subfolders
  // (the folder list's context menu, F7); the window, nullptr before.
  void OpenSiteCheck(const std::string& folder);
  SiteCheckWindow* SiteCheckWindowShown() const;
  // Plans moving the file or folder `from` to `to` (into it when `to` ends
  // in "/"), every reference of its site following, and writes it once the
  // preview is agreed to, as a drop on the folder list does; Undo takes
  // the last move back (Ctrl+Z, the lists' menus).
  void MoveItem(const std::string& from, const std::string& to);
  void UndoMove();

  // Shows `document` (absolute path): the folder and file lists moved to it,
  // its scan run and `reference` selected in the link (else image) list.
  void ShowDocumentReference(const std::string& document,
                             const std::string& reference);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // The folder list menu's "Recent sites": the folders of [RecentSites].
  void AddRecentSites(QMenu& menu);
  void Connect();
  void Load();
  // The lists follow the disk: what they show is watched, and a settled
  // change reads the folder again and follows the document.
  void WatchShown();
  // The folder lists show a folder (another one, or the same read again).
  void FolderShown();
  // Shows scan_ in the lists, with the caveats of its entries.
  void ShowScan();
  void FollowDisk(bool folder_changed, bool force_rescan);
  // After a move from `from` to `to` (both empty for an undo): the lists
  // follow a shown folder that moved, everything is read again, and an open
  // site check checks again.
  void Moved(const std::string& from, const std::string& to);
  // Opens `document` in the HTML editor at `line` and `column`; false when
  // the editor takes no place on its command line.
  bool EditAt(const std::string& document, std::uint32_t line,
              std::uint32_t column);

  ExternalPrograms Programs();
  NewDocumentFromLink::Link LinkOf(int link_index) const;
  void CreateDocumentFromLink(int link_index);
  std::vector<const scan::PictureList*> ScannedLists() const;

  MainWindowServices services_;
  scan::TextBuffer editor1_;
  scan::TextBuffer editor2_;
  scan::ScanResult scan_;
  ScanOrigin scan_origin_;
  ScanCaveats caveats_;       // of scan_'s entries
  std::string shown_folder_;  // by the folder lists, at their last showing
  // The folder last written to the recent sites, so scans there write no
  // more.
  std::string remembered_site_;
  MainForm form_;
  std::unique_ptr<FolderLists> lists_;

  AttributePanel attribute_panel_;
  NewDocumentFromLink new_document_;
  std::unique_ptr<FolderWatch> watch_;
  std::unique_ptr<RemoteChecks> remote_;
  std::unique_ptr<LinkGestures> link_gestures_;
  std::unique_ptr<SiteCheckOpener> site_check_;
  std::unique_ptr<SiteMoves> moves_;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_MAIN_WINDOW_H_
