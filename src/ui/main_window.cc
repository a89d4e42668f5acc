/*
 * Wires the main window's controls to the objects that do the work and holds the state they share:
 * scan_, the scanned document with its links and images, and scan_origin_, where it came from.
 * Picking a file leads to ScanCurrentFile, which fills both, shows the lists and renews the disk
 * watch; a disk change or a reread comes back through FollowDisk, which refreshes the same state.
 * The constructor runs Connect before Load, because Load may already scan and watch. Button
 * routines read the scanned state, call a helper object and show any reason it gives for doing
 * nothing at the button.
 */
#include "ui/main_window.h"

#include <QDate>
#include <QDir>
#include <QEvent>
#include <QListView>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

#include "platform/editor_line.h"
#include "platform/file_mover.h"
#include "platform/pointer.h"
#include "platform/process_launcher.h"
#include "platform/qt/qt_geometry.h"
#include "scan/path_rules.h"
#include "settings/app_settings.h"
#include "settings/recent_sites.h"
#include "tools/dialogs/get_parms_dialog.h"
#include "tools/dialogs/info_form_dialog.h"
#include "tools/dialogs/picture_viewer_dialog.h"
#include "ui/file1_view.h"
#include "ui/folder_lists.h"
#include "ui/link_gestures.h"
#include "ui/list_view_rows.h"
#include "ui/picture_list_model.h"
#include "ui/remote_checks.h"
#include "ui/site_check_opener.h"
#include "ui/site_moves.h"
#include "ui/text_from_bytes.h"

namespace skeinly::ui {
namespace {

// Blocks until the box is closed, while exec runs its own event loop, so timers and disk notices
// can still reach the window meanwhile. `name` becomes the object name by which scripts find the
// box.
void ShowMessage(QWidget* parent, const char* name, const QString& text) {
  QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vantrel Skeinly"), text,
                  QMessageBox::Ok, parent);
  box.setObjectName(QString::fromLatin1(name));
  box.exec();
}

}  // namespace

// Members are initialised in the order the header declares them, not the order written here.
// services_ has to stay ahead of the editors and new_document_, which are built from its contents,
// and form_ ahead of attribute_panel_. The parameter `services` is moved from, so the later
// initialisers read services_.
VovAdiz::VovAdiz(MainWindowServices services, QWidget* parent)
    : QWidget(parent),
      services_(std::move(services)),
      editor1_(services_.fs),
      editor2_(services_.fs),
      form_(BuildMainForm(*this)),
      attribute_panel_(form_),
      new_document_(
          {services_.settings,
           services_.store,
           services_.fs,
           {&services_.processes, &services_.pointer, &services_.clipboard,
            &services_.windows, &services_.keys, services_.editor_waits}}) {
  Connect();
  Load();
}

// Defined here because the header only forward-declares several types held by unique_ptr, and
// deleting them needs their full definitions.
VovAdiz::~VovAdiz() = default;

// Runs while lists_ is still null. The lambdas capture `this` and look up lists_, moves_ and
// site_check_ when called, so the objects built here must not call them from their constructors.
void VovAdiz::Connect() {
  for (std::size_t i = 0; i < kActionButtonCount; ++i) {
    // The index is captured by value, one per button. Casting it back to ActionButton must undo
    // IndexOf, which MainForm::Button uses to find the same array slot.
    connect(form_.option_buttons[i], &QPushButton::clicked, this,
            [this, i] { OptionButtonClicked(static_cast<ActionButton>(i)); });
  }
  form_.ShowAttributesEditing(false);
  // The form keeps writing current rows into this very object, so a new scan is assigned into
  // scan_ and the object itself is never replaced.
  form_.TrackSelections(scan_);
  connect(form_.attri_button, &QPushButton::clicked, this,
          &VovAdiz::SnapImageAttributes);

  // Has to exist before Load, since WatchShown does nothing while watch_ is null and the first
  // folder would go unwatched.
  watch_ = std::make_unique<FolderWatch>(
      [this](bool folder_changed) { FollowDisk(folder_changed, false); },
      nullptr);
  // Parented to the window, which deletes it; no member needs to keep it.
  auto* refresh = new QShortcut(QKeySequence::Refresh, this);
  refresh->setObjectName(QStringLiteral("RereadAll"));
  connect(refresh, &QShortcut::activated, this, &VovAdiz::RereadAll);
  auto* help = new QShortcut(QKeySequence::HelpContents, this);
  help->setObjectName(QStringLiteral("UserGuide"));
  connect(help, &QShortcut::activated, this, [this] {
    form_.SayWhy(
        ActionButton::kBrowse,
        Programs().OpenManual(services_.settings, services_.manual_path));
  });

  // Created before the SetRemoteVerdicts calls below, which take the address of its verdicts. The
  // callback tells both models that verdicts changed, as a link and an image may be remote alike.
  remote_ = std::make_unique<RemoteChecks>(
      services_.remote, services_.store,
      [this] {
        form_.links_model->RemoteVerdictsChanged();
        form_.images_model->RemoteVerdictsChanged();
      },
      this, services_.remote_cache);
  form_.links_model->SetRemoteVerdicts(&remote_->Verdicts());
  // The models hold pointers into caveats_, so ShowScan assigns new caveats in place and does so
  // before it refreshes the lists.
  form_.links_model->SetCaveats(&caveats_.links);
  form_.images_model->SetCaveats(&caveats_.images);
  form_.images_model->SetRemoteVerdicts(&remote_->Verdicts());

  link_gestures_ = std::make_unique<LinkGestures>(
      *form_.url_list, *form_.file1, scan_.links,
      LinkGestures::Callbacks{
          [this](int row) { new_document_.Pick(LinkOf(row)); },
          [this](int row) { CreateDocumentFromLink(row); },
          [this](QMenu& menu) { remote_->AddActions(menu, ScannedLists()); }},
      nullptr);

  // These callbacks are collected first and moved into the opener at the end; after that `site`
  // must not be used.
  SiteCheckWindow::Callbacks site;
  site.show = [this](const std::string& document, const std::string& ref) {
    ShowDocumentReference(document, ref);
  };
  site.edit = [this](const std::string& document) {
    const auto [folder, name] = SplitPath(document);
    (void)Programs().OpenInHtmlEditor(services_.settings, folder, {name});
  };
  site.edit_at = [this](const std::string& document, std::uint32_t line,
                        std::uint32_t column) {
    return EditAt(document, line, column);
  };
  site.undo = [this] { UndoMove(); };
  // Goes through moves_, which is created just below; that is fine because the lambda runs only
  // when the site check applies changes.
  site.apply = [this](const std::vector<fix::FileChange>& changes) {
    return moves_->ApplyChanges(changes);
  };

  moves_ = std::make_unique<SiteMoves>(
      *this, *form_.file1, *form_.dir1,
      SiteMoves::Services{services_.fs, services_.site_fs,
                          services_.site_folders, services_.mover,
                          services_.journal_path},
      SiteMoves::Callbacks{[this] {
                             // Lists the folder of the site check first, if that window exists,
                             // even when it is hidden, and then the start folder.
                             std::vector<std::string> sites;
                             if (SiteCheckWindow* window =
                                     SiteCheckWindowShown()) {
                               sites.push_back(window->Report().site_folder);
                             }
                             sites.push_back(services_.start_folder);
                             return sites;
                           },
                           [this](const std::string& from,
                                  const std::string& to) { Moved(from, to); }},
      [this](int row) {
        return scan::DocumentPath(FolderPath(), File1Names()[row]);
      },
      [this](int row) { return lists_->FolderAt(row); });
  site_check_ = std::make_unique<SiteCheckOpener>(
      *this, *form_.dir1, services_.site_fs, services_.site_folders,
      services_.site_pictures,
      [this](int row) { return lists_->FolderAt(row); }, std::move(site),
      [this](SiteCheckWindow& window) { remote_->Offer(window); },
      [this](QMenu& menu, const std::string& folder) {
        moves_->AddActions(menu, folder);
        menu.addSeparator();
        AddRecentSites(menu);
      });
}

void VovAdiz::MoveItem(const std::string& from, const std::string& to) {
  moves_->Move(from, to);
}

void VovAdiz::UndoMove() { moves_->Undo(); }

// `from` and `to` are both empty after an undo, so the steps that rename are skipped and only the
// search for an existing folder, the reread and the site check remain.
void VovAdiz::Moved(const std::string& from, const std::string& to) {
  std::string folder = FolderPath();
  if (!from.empty()) {
    // The shown folder, or one above it, moved: the lists go with it.
    if (folder == from || folder.starts_with(scan::DocumentFolder(from))) {
      // Swaps the moved prefix and keeps the rest. With from "/s/a" and to "/s/c", a shown "/s/a"
      // leaves an empty rest and becomes "/s/c"; a shown "/s/a/b" keeps "/b" and becomes "/s/c/b".
      folder = to + folder.substr(from.size());
    }
  }
  // A folder an undo took away: the nearest one still there.
  while (folder != "/" && services_.mover != nullptr &&
         !services_.mover->IsFolder(folder)) {
    // Goes up one level per round and stops at "/" at the latest. Without a mover there is nothing
    // to ask, and the folder stays as it is.
    folder = SplitPath(folder).first;
  }
  // A copy, not a reference: opening another folder makes FolderShown clear scan_, and the path is
  // still needed below to recognise the renamed page.
  const std::string scanned = scan_.document_path;
  if (folder != FolderPath()) OpenFolder(folder);
  RereadAll();
  // A renamed page stays the one shown, under its new name.
  if (!from.empty() && scanned == from && SplitPath(to).first == FolderPath() &&
      lists_->SelectFile(SplitPath(to).second)) {
    ScanCurrentFile();
  }
  if (SiteCheckWindow* window = SiteCheckWindowShown();
      window != nullptr && window->isVisible()) {
    window->CheckAgain();
  }
}

// False both when no arguments can be made for a place and when the editor fails to start. The
// first test also guards the dereference of `arguments`.
bool VovAdiz::EditAt(const std::string& document, std::uint32_t line,
                     std::uint32_t column) {
  const std::optional<std::vector<std::string>> arguments =
      platform::ArgumentsAtPlace(services_.settings.Editor, document, line,
                                 column);
  return arguments &&
         services_.processes.Start(services_.settings.Editor, *arguments);
}

void VovAdiz::AddRecentSites(QMenu& menu) {
  QMenu* recent = menu.addMenu(QStringLiteral("Recent sites"));
  recent->setObjectName(QStringLiteral("RecentSitesMenu"));
  const std::vector<std::string> sites =
      skeinly::settings::LoadRecentSites(services_.store);
  recent->setEnabled(!sites.empty());
  for (const std::string& site : sites) {
    QAction* open = recent->addAction(TextFromBytes(site));
    open->setObjectName(QStringLiteral("RecentSite"));
    // `site` is captured by value, as the menu entry is triggered after the loop's list of sites
    // is gone.
    connect(open, &QAction::triggered, this, [this, site] {
      OpenFolder(site);
      form_.dir1->setFocus();
    });
  }
}

void VovAdiz::Load() {
  // A missing template leaves Editor2 empty; nobody is told.
  if (!services_.template_path.empty()) {
    (void)editor2_.LoadFile(services_.template_path);
  }
  // While this constructor runs, lists_ is still null, so a FolderShown call from inside it
  // returns at once.
  lists_ = std::make_unique<FolderLists>(
      form_, services_.folders, services_.mounts, services_.start_folder,
      services_.double_click_ms,
      FolderLists::Callbacks{[this] { FolderShown(); },
                             [this] { ScanCurrentFile(); }});
  // Set by hand because FolderShown skipped the first showing. Left empty, the next reread of the
  // same folder would count as a move and clear the document.
  shown_folder_ = FolderPath();
  // A document named at the start is scanned as a click on it would.
  if (!services_.start_document.empty() &&
      lists_->SelectFile(services_.start_document)) {
    ScanCurrentFile();  // which watches what it shows
  } else {
    WatchShown();
  }
  platform::CenterOnScreen(*this);
}

std::string VovAdiz::FolderPath() const { return lists_->Folder(); }

// Checks the row first, since -1 must not index the names.
std::string VovAdiz::File1CurrentName() const {
  const int row = File1CurrentIndex();
  return row < 0 ? std::string() : File1Names()[row];
}

int VovAdiz::File1CurrentIndex() const { return lists_->CurrentIndex(); }

std::vector<std::string> VovAdiz::File1SelectedNames() const {
  return lists_->SelectedNames();
}

const std::vector<std::string>& VovAdiz::File1Names() const {
  return lists_->Files();
}

std::string VovAdiz::File1Pattern() const { return lists_->Pattern(); }

void VovAdiz::OpenFolder(const std::string& path) { lists_->OpenFolder(path); }

// Without a current entry the previous scan stays in place. Otherwise the order matters: the stamp
// needs the path the scan found, and ShowScan and WatchShown both read the new scan_.
void VovAdiz::ScanCurrentFile() {
  const std::string name = File1CurrentName();
  if (name.empty()) return;
  scan_ = scan::ScanDocument(FolderPath(), File1Names(), name, editor1_,
                             services_.fs);
  // Kept so that FollowDisk can later hand FollowDocument the folder, entry, file names and stamp
  // this scan was made with.
  scan_origin_ = {FolderPath(), name, File1Names(),
                  services_.fs.Stamp(scan_.document_path)};
  // Where a document was read is where the user works: the next start from
  // the desktop opens there.
  if (scan_.loaded && FolderPath() != remembered_site_) {
    skeinly::settings::RememberSite(FolderPath(), services_.store);
    // Saves a write for each further scan in the same folder. Scans in A, A, B and A write three
    // times, because only the last folder is remembered.
    remembered_site_ = FolderPath();
  }
  ShowScan();
  services_.pointer.SetDefault();
  WatchShown();
}

void VovAdiz::ShowScan() {
  // What the site check would say of a Found entry, shown with its own
  // ball; the statuses stay as the scan gave them.
  caveats_ = scan_.document_path.empty()
                 ? ScanCaveats{}
                 : JudgeCaveats(scan_, scan_origin_.folder,
                                editor1_.WholeText(), services_.fs);
  form_.ShowScan(scan_);
}

void VovAdiz::FolderShown() {
  // Called once while the lists are built, before they can be asked.
  if (!lists_) return;
  // A reread of the same folder leaves `moved` false, so the document stays and only the watch is
  // renewed.
  const bool moved = FolderPath() != shown_folder_;
  shown_folder_ = FolderPath();
  if (moved) {
    // The lists belong to one named document; another folder shows none of
    // them, so no tool can act on a document the file list no longer shows.
    if (!scan_.document_path.empty()) {
      scan_ = scan::ScanResult{};
      scan_origin_ = ScanOrigin{};
      ShowScan();
    }
    // Opened while the user works in the file list: its current entry is
    // the one to show, as a move to it would.
    if (form_.file1->hasFocus() && !File1Names().empty()) {
      // Keeps a current entry if there is one; otherwise the first name is selected, so that the
      // scan below has a name to work on.
      if (File1CurrentIndex() < 0) lists_->SelectFile(File1Names().front());
      ScanCurrentFile();
      return;  // the scan watches what it shows
    }
  }
  WatchShown();
}

// The watched paths depend on both the folder and scan_, so this is called after either changes.
// The test covers construction, when one of the two objects may not exist yet.
void VovAdiz::WatchShown() {
  if (watch_ && lists_) {
    watch_->Watch(FolderPath(), PathsToWatch(FolderPath(), scan_));
  }
}

// The folder is read first, because FollowDocument compares against the current File1Names. The
// lists are shown anew only if it reports something other than kNothing.
void VovAdiz::FollowDisk(bool folder_changed, bool force_rescan) {
  if (folder_changed) lists_->Reread();
  {
    // Lives just for this block: ShowScan has to run inside it, and it ends before the watch is
    // renewed.
    KeepScroll keep({form_.url_list, form_.pix_list});
    if (FollowDocument(scan_origin_, FolderPath(), File1Names(), force_rescan,
                       scan_, editor1_, services_.fs) != Followed::kNothing) {
      ShowScan();
    }
  }
  WatchShown();
}

void VovAdiz::RereadAll() {
  lists_->RereadDrives();
  lists_->Reread();
  // folder_changed is false because the lists were reread just above; true would read them a
  // second time.
  FollowDisk(/*folder_changed=*/false, /*force_rescan=*/true);
}

// Rereads on activation only while the watch is incomplete; with a full watch the notices do this
// work and switching windows costs no disk reads.
void VovAdiz::changeEvent(QEvent* event) {
  QWidget::changeEvent(event);
  // Where a watch could not be set, coming back to the window is the moment
  // the user expects it to show the disk as it is.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && watch_ &&
      watch_->Incomplete()) {
    lists_->Reread();
    FollowDisk(/*folder_changed=*/false, /*force_rescan=*/false);
  }
}

void VovAdiz::OptionButtonClicked(ActionButton button) {
  switch (button) {
    case ActionButton::kEditHtml:
      return DoEditButton();
    case ActionButton::kEditText:
      return DoEdit2Button();
    case ActionButton::kWebInfo:
      return DoInfo();
    case ActionButton::kBrowse:
      return DoBrowseButton(File1CurrentIndex());
    case ActionButton::kConfig:
      if (services_.open_config) services_.open_config(this);
      return;
    case ActionButton::kViewImage:
      return ShowViewImage();
    case ActionButton::kEditImage:
      return DoEditImage();
    case ActionButton::kAttributes:
      // Switched on before the call, because DoImageAttributes switches it off again when the
      // selected image has nothing to edit.
      form_.ShowAttributesEditing(true);
      return DoImageAttributes();
    case ActionButton::kApply:
      // Editing ends after an apply whatever notice ApplyImageAttributes showed.
      ApplyImageAttributes();
      return form_.ShowAttributesEditing(false);
    case ActionButton::kCancel:
      attribute_panel_.Cancel();
      return form_.ShowAttributesEditing(false);
  }
}

// Builds a fresh object for each use. It holds pointers into services_, so it must not outlive the
// window.
ExternalPrograms VovAdiz::Programs() {
  return ExternalPrograms({&services_.processes, &services_.windows,
                           &services_.keys, &services_.events, &services_.fs,
                           services_.editor_waits});
}

void VovAdiz::DoEditButton() {
  form_.SayWhy(ActionButton::kEditHtml,
               Programs().OpenInHtmlEditor(services_.settings, FolderPath(),
                                           File1SelectedNames()));
}

void VovAdiz::DoEdit2Button() {
  form_.SayWhy(ActionButton::kEditText,
               Programs().OpenInTextEditor(services_.settings, FolderPath(),
                                           File1SelectedNames()));
}

// `index` may be -1 when the file list has no current entry; it is passed on as it is.
void VovAdiz::DoBrowseButton(int index) {
  form_.SayWhy(ActionButton::kBrowse,
               Programs().OpenInBrowser(services_.settings, FolderPath(),
                                        File1Names(), index));
}

void VovAdiz::DoEditImage() {
  form_.SayWhy(ActionButton::kEditImage,
               Programs().OpenInGraphicsEditor(services_.settings, Images(),
                                               SelectedImageIndex()));
}

void VovAdiz::DoInfo() {
  // The document the lists show, with the images they show.
  if (scan_.document_path.empty()) {
    return form_.SayWhy(ActionButton::kWebInfo, NothingToMeasure(File1Names()));
  }
  const std::string& name = scan_origin_.entry;
  // Uses the folder and entry recorded at the scan, so that the sizes belong to the document the
  // lists show and not to the file list's current entry.
  const scan::InfoSizes sizes = scan::MeasureDocument(
      scan_origin_.folder, name, scan_.links, scan_.images, services_.fs);
  tools::InfoForm form(TextFromBytes(name), sizes, QLocale::system(), this);
  form.exec();
}

void VovAdiz::ShowViewImage() {
  const std::optional<PictureToView> picture =
      PictureOf(scan_.images, SelectedImageIndex());
  if (!picture) return;
  tools::PictureViewerDialog viewer(services_.fs, this);
  viewer.Open(picture->title, picture->path);
  viewer.exec();
}

// The range test guards EntryAt. An index outside the list, such as -1 for no selection, skips the
// refusal and goes on to the panel.
void VovAdiz::DoImageAttributes() {
  const int index = SelectedImageIndex();
  if (index >= 0 && index < scan_.images.ListCount()) {
    if (const auto why =
            tools::WhyNoAttributes(scan_.images.EntryAt(index).kind)) {
      form_.ShowAttributesEditing(false);  // nothing to edit or apply
      return form_.SayWhy(ActionButton::kAttributes, *why);
    }
  }
  attribute_panel_.Open(scan_, index, editor1_);
}

void VovAdiz::SnapImageAttributes() { attribute_panel_.Snap(); }

// Shows the result where its notice says: briefly at the button or in a message box. An empty
// result or another notice shows nothing.
void VovAdiz::ApplyImageAttributes() {
  using Notice = tools::AttributeSession::Notice;
  const auto applied = attribute_panel_.Apply(scan_, editor1_, services_.fs);
  if (applied && applied->notice == Notice::kAtButton) {
    form_.SayWhy(ActionButton::kApply, applied->message.toStdString());
  } else if (applied && applied->notice == Notice::kMessageBox) {
    ShowMessage(this, "ApplyRefused", applied->message);
  }
}

// Carries a pointer to scan_.links, not a copy, so a later scan changes what it points to; build a
// new one for each action.
NewDocumentFromLink::Link VovAdiz::LinkOf(int link_index) const {
  return {DocumentPath(), FolderPath(), File1Names(), &scan_.links, link_index};
}

// Begin decides the course: kAsk opens the dialog, kExists shows a message and stops, and other
// steps stop silently.
void VovAdiz::CreateDocumentFromLink(int link_index) {
  const NewDocumentFromLink::Begun begun =
      new_document_.Begin(LinkOf(link_index), QDate::currentDate(),
                          QLocale::system(), QDir::currentPath());
  if (begun.step == NewDocumentFromLink::Step::kExists) {
    ShowMessage(this, "AlreadyExists", TextFromBytes(begun.message));
  }
  if (begun.step != NewDocumentFromLink::Step::kAsk) return;
  tools::GetParmsDialog dialog(begun.defaults, this);
  dialog.exec();
  // The result of exec is not looked at, so Finish has only Entries to go by, however the dialog
  // was closed. The new text comes from editor2_, which Load filled from the template.
  new_document_.Finish(dialog.Entries(), editor2_.WholeText());
}

// The addresses stay valid as long as the window, but a new scan changes the contents behind them.
std::vector<const scan::PictureList*> VovAdiz::ScannedLists() const {
  return {&scan_.links, &scan_.images};
}

void VovAdiz::CheckRemoteLinks(bool again) {
  remote_->Check(ScannedLists(), again);
}
bool VovAdiz::RemoteCheckRunning() const { return remote_->Running(); }
const scan::RemoteVerdicts& VovAdiz::RemoteVerdicts() const {
  return remote_->Verdicts();
}

void VovAdiz::OpenSiteCheck(const std::string& folder) {
  site_check_->Open(folder);
}

SiteCheckWindow* VovAdiz::SiteCheckWindowShown() const {
  return site_check_->Window();
}

// If the file is not listed, the folder lists have already moved but nothing is scanned and the
// window is not raised.
void VovAdiz::ShowDocumentReference(const std::string& document,
                                    const std::string& reference) {
  const auto [folder, name] = SplitPath(document);
  OpenFolder(folder);
  if (!lists_->SelectFile(name)) return;
  ScanCurrentFile();
  const ReferenceRows rows = FindReference(scan_, reference);
  // A link row wins over an image row. Link 2 and image 0 select row 2 of the link list; link -1
  // and image 0 select row 0 of the image list; with both -1 no row is selected, yet the window
  // still comes to the front.
  QListView* list = rows.link >= 0 ? form_.url_list : form_.pix_list;
  if (rows.link >= 0 || rows.image >= 0) {
    SelectRow(*list, rows.link >= 0 ? rows.link : rows.image);
    list->setFocus();
  }
  window()->raise();
  window()->activateWindow();
}

}  // namespace skeinly::ui
