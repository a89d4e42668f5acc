// The actions of the main window that start external programs, and the
// creation of a missing document by dropping its link on the file list.
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>

#include "tools/dialogs/get_parms_dialog.h"
#include "ui/external_programs.h"
#include "ui/file1_view.h"
#include "ui/link_drag.h"
#include "ui/main_window.h"
#include "ui/text_from_bytes.h"

namespace skeinly::ui {

// Qt sends drag events only to widgets that accept drops, so without this the drag cases in
// LaunchEventFilter would not run for the file list.
void VovAdiz::SetUpLaunch() { file1_->setAcceptDrops(true); }

void VovAdiz::PreloadTemplate() {
  // With no template configured, Editor2 is left as it is, and CreateDocumentFromLink passes on
  // whatever text it holds.
  if (services_.template_path.empty()) return;
  (void)editor2_.LoadFile(services_.template_path);
}

// A fresh object for each action, built from pointers to the window's services, so no state
// carries over from one launch to the next.
ExternalPrograms VovAdiz::Programs() {
  return ExternalPrograms({&services_.processes, &services_.windows,
                           &services_.keys, &services_.events, &Fs()});
}

void VovAdiz::DoEditButton() {
  SayWhy(ActionButton::kEditHtml,
         Programs().OpenInHtmlEditor(services_.settings, FolderPath(),
                                     File1SelectedNames()));
}

void VovAdiz::DoEdit2Button() {
  SayWhy(ActionButton::kEditText,
         Programs().OpenInTextEditor(services_.settings, FolderPath(),
                                     File1SelectedNames()));
}

// The index is a row of File1Names(), so it must come from the list as it stands now.
void VovAdiz::DoBrowseButton(int index) {
  SayWhy(ActionButton::kBrowse,
         Programs().OpenInBrowser(services_.settings, FolderPath(),
                                  File1Names(), index));
}

void VovAdiz::DoEditImage() {
  SayWhy(ActionButton::kEditImage,
         Programs().OpenInGraphicsEditor(services_.settings, Images(),
                                         SelectedImageIndex()));
}

// Returning true consumes the event; false lets the list handle it as usual. Item views receive
// mouse and drag events on their viewport, so that is what watched is compared with.
bool VovAdiz::LaunchEventFilter(QObject* watched, QEvent* event) {
  if (watched == url_list_->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex at = url_list_->indexAt(mouse->position().toPoint());
      // Another button, or a press below the last entry, gives -1. The test for row >= 0 in the
      // call below then keeps Status from being asked about row -1.
      const int row =
          mouse->button() == Qt::LeftButton && at.isValid() ? at.row() : -1;
      if (link_press_.Press(
              row,
              row >= 0 && Links().Status(row) == scan::LinkStatus::NotFound,
              mouse->position().toPoint())) {
        // The link is picked at the press, before it is known whether a drag will follow.
        new_document_.Pick(LinkOf(row));
      }
      return false;  // the list still selects the entry
    }
    if (event->type() == QEvent::MouseMove) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A row comes back only when the press has turned into a drag, judged by the left button,
      // the position and the platform's start distance.
      if (const std::optional<int> row = link_press_.Move(
              mouse->buttons() & Qt::LeftButton, mouse->position().toPoint(),
              QApplication::startDragDistance())) {
        auto* drag = new QDrag(url_list_);
        drag->setMimeData(NewLinkDragData(*row, Links().List(*row)));
        drag->setPixmap(NewDocumentDragIcon());
        drag->setHotSpot(QPoint(16, 16));
        // exec returns only when the drag has ended; Qt deletes the QDrag object itself.
        drag->exec(Qt::CopyAction);
        // Consumed, so the list does not also treat this move as a change of selection.
        return true;
      }
    }
    if (event->type() == QEvent::MouseButtonRelease) link_press_.Release();
    return false;
  }

  if (watched == file1_->viewport()) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        // QDragEnterEvent derives from QDragMoveEvent, so one cast serves both cases.
        auto* drag = static_cast<QDragMoveEvent*>(event);
        // Data that carries no link is left to the list's own handling.
        if (!DraggedLink(drag->mimeData())) return false;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        // The row is copied out as a plain number because the event's data does not outlive the
        // drop, while the timer fires after it.
        const std::optional<int> link = DraggedLink(drop->mimeData());
        if (!link) return false;
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The dialog and the editor run after the drag has ended, not inside
        // the drag's own event loop.
        QTimer::singleShot(
            0, this, [this, index = *link] { CreateDocumentFromLink(index); });
        return true;
      }
      default:
        return false;
    }
  }
  return false;
}

NewDocumentFromLink::Link VovAdiz::LinkOf(int link_index) const {
  return {DocumentPath(), FolderPath(), File1Names(), &scan_.links, link_index};
}

void VovAdiz::CreateDocumentFromLink(int link_index) {
  const NewDocumentFromLink::Begun begun =
      new_document_.Begin(LinkOf(link_index), QDate::currentDate(),
                          QLocale::system(), QDir::currentPath());
  // Tells the user and then falls through to the next test, which returns for this step as well.
  if (begun.step == NewDocumentFromLink::Step::kExists) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vantrel Skeinly"),
                    TextFromBytes(begun.message), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("AlreadyExists"));
    box.exec();
  }
  if (begun.step != NewDocumentFromLink::Step::kAsk) return;
  tools::GetParmsDialog dialog(begun.defaults, this);
  dialog.exec();
  // Called whatever way the dialog was closed, so Finish has to tell from the entries whether to
  // go on.
  new_document_.Finish(dialog.Entries(), editor2_.WholeText());
}

}  // namespace skeinly::ui
