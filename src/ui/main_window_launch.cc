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
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QTimer>

#include "app/app_settings.h"
#include "platform/file_system.h"
#include "scan/path_rules.h"
#include "tools/get_parms_dialog.h"
#include "tools/new_document.h"
#include "tools/template_fill.h"
#include "ui/external_programs.h"
#include "ui/file1_view.h"
#include "ui/main_window.h"
#include "ui/text_from_bytes.h"

namespace skeinly::ui {

namespace {

// A page with a green plus: the link becomes a new document where it lands.
QPixmap NewDocumentDragIcon() {
  QPixmap icon(32, 32);
  icon.fill(Qt::transparent);
  QPainter painter(&icon);
  painter.setRenderHint(QPainter::Antialiasing);
  const QPolygonF page({QPointF(6, 2), QPointF(20, 2), QPointF(26, 8),
                        QPointF(26, 30), QPointF(6, 30)});
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::white);
  painter.drawPolygon(page);
  painter.drawPolyline(
      QPolygonF({QPointF(20, 2), QPointF(20, 8), QPointF(26, 8)}));
  painter.setPen(QPen(QColor(0, 140, 0), 3, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(16, 13), QPointF(16, 25));
  painter.drawLine(QPointF(10, 19), QPointF(22, 19));
  return icon;
}

// The link index a drag from URLList carries, nullopt for any other drag.
std::optional<int> DraggedLink(const QMimeData* mime) {
  if (mime == nullptr || !mime->hasFormat(VovAdiz::kLinkMimeType)) {
    return std::nullopt;
  }
  bool ok = false;
  const int index =
      QString::fromLatin1(mime->data(VovAdiz::kLinkMimeType)).toInt(&ok);
  if (!ok) return std::nullopt;
  return index;
}

}  // namespace

void VovAdiz::SetUpLaunch() { file1_->setAcceptDrops(true); }

void VovAdiz::PreloadTemplate() {
  if (services_.template_path.empty()) return;
  (void)editor2_.LoadFile(services_.template_path);
}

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

bool VovAdiz::LaunchEventFilter(QObject* watched, QEvent* event) {
  if (watched == url_list_->viewport()) {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      const QModelIndex at = url_list_->indexAt(mouse->position().toPoint());
      link_press_row_ = -1;
      if (mouse->button() == Qt::LeftButton && at.isValid() &&
          Links().Status(at.row()) == scan::LinkStatus::NotFound) {
        link_press_row_ = at.row();
        link_press_pos_ = mouse->position().toPoint();
        drag_target_path_ = LinkTargetPath(at.row());
      }
      return false;  // the list still selects the entry
    }
    if (event->type() == QEvent::MouseMove && link_press_row_ >= 0) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if ((mouse->buttons() & Qt::LeftButton) &&
          (mouse->position().toPoint() - link_press_pos_).manhattanLength() >=
              QApplication::startDragDistance()) {
        const int row = link_press_row_;
        link_press_row_ = -1;
        StartLinkDrag(row);
        return true;
      }
    }
    if (event->type() == QEvent::MouseButtonRelease) link_press_row_ = -1;
    return false;
  }

  if (watched == file1_->viewport()) {
    switch (event->type()) {
      case QEvent::DragEnter:
      case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (!DraggedLink(drag->mimeData())) return false;
        drag->setDropAction(Qt::CopyAction);
        drag->accept();
        return true;
      }
      case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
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

std::string VovAdiz::LinkTargetPath(int link_index) {
  // The file the link names, as the presence test resolved it (references
  // and escapes decoded, fragment cut, existing folder names matched, a
  // folder's index page), so the new document is the one the link will find.
  const std::string& text = Links().List(link_index);
  std::optional<std::string> resolved =
      scan::ResolveLinkReference(FolderPath(), text, Fs());
  return resolved ? *resolved : scan::DocumentPath(FolderPath(), text);
}

void VovAdiz::StartLinkDrag(int link_index) {
  auto* mime = new QMimeData;
  mime->setData(kLinkMimeType, QByteArray::number(link_index));
  mime->setText(TextFromBytes(Links().List(link_index)));
  auto* drag = new QDrag(url_list_);
  drag->setMimeData(mime);
  drag->setPixmap(NewDocumentDragIcon());
  drag->setHotSpot(QPoint(16, 16));
  drag->exec(Qt::CopyAction);
}

void VovAdiz::RememberIdentity(const tools::DocumentEntries& entries) {
  app::AppSettings& settings = services_.settings;
  if (settings.Name == entries.Name && settings.Mail == entries.Mail) return;
  settings.Name = entries.Name;
  settings.Mail = entries.Mail;
  // Kept for the next start too, or the next page would be signed by nobody.
  app::SaveIdentity(settings, services_.store);
}

void VovAdiz::CreateDocumentFromLink(int link_index) {
  if (Links().Status(link_index) != scan::LinkStatus::NotFound) return;
  drag_target_path_ = LinkTargetPath(link_index);

  if (std::optional<std::string> message = tools::AlreadyExistsMessage(
          drag_target_path_, FolderPath(), File1Names(), Fs())) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vantrel Skeinly"),
                    TextFromBytes(*message), QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("AlreadyExists"));
    box.exec();
    return;
  }

  const app::AppSettings& settings = services_.settings;
  tools::GetParmsDefaults defaults;
  defaults.link_text = tools::TitleFromReference(Links().List(link_index));
  defaults.previous_page =
      TextFromBytes(tools::PreviousPageLink(DocumentPath(), drag_target_path_));
  defaults.user = TextFromBytes(settings.Name);
  defaults.mail = TextFromBytes(settings.Mail);
  defaults.todays_date =
      tools::TodaysDateText(QDate::currentDate(), QLocale::system());
  defaults.picture_folder = QDir::currentPath();
  document_parameters_.TodaysDate = defaults.todays_date.toStdString();

  tools::GetParmsDialog dialog(defaults, this);
  dialog.exec();
  std::optional<tools::DocumentEntries> entries = dialog.Entries();
  parameters_cancelled_ = !entries.has_value();
  if (!entries) return;  // cancelled: nothing changes
  document_parameters_ = entries->parameters;
  RememberIdentity(*entries);

  tools::TemplateValues values{document_parameters_.Title,
                               document_parameters_.MainHeading,
                               document_parameters_.PreviousPage,
                               settings.Name,
                               settings.Mail,
                               document_parameters_.TodaysDate};
  (void)tools::CreateNewDocument(
      drag_target_path_, editor2_.WholeText(), values, settings.TextEditor,
      settings.TextEditorName,
      {&services_.processes, &services_.pointer, &services_.clipboard,
       &services_.windows, &services_.keys});
}

}  // namespace skeinly::ui
