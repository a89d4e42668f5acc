// The actions of the main window that work on a scanned document's sizes and
// images: the estimate, the image viewer and the attribute editor.
#include <optional>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>

#include "scan/path_rules.h"
#include "tools/attribute_apply.h"
#include "tools/dialogs/info_form_dialog.h"
#include "tools/dialogs/picture_viewer_dialog.h"
#include "tools/document_encoding.h"
#include "tools/image_attributes.h"
#include "tools/info_sizes.h"
#include "tools/picture_size.h"
#include "ui/main_window.h"

namespace skeinly::ui {

namespace {

QString PathText(const std::string& path) {
  return QFile::decodeName(QByteArray::fromStdString(path));
}

// A reference as a window title: its own characters, white space at both
// ends removed, "\" read as the folder separator.
QString ReferenceTitle(const std::string& reference) {
  const std::string slashes = scan::BackslashesToSlashes(reference);
  return QDir::toNativeSeparators(tools::TextFromBytes(slashes).trimmed());
}

}  // namespace

void VovAdiz::DoInfo() {
  const std::string name = File1CurrentName();
  if (name.empty()) {
    SayWhy(ActionButton::kWebInfo,
           File1Names().empty()
               ? "No document in this folder to measure."
               : "No document is selected: click one in the file list.");
    return;
  }
  info_ = tools::MeasureDocument(FolderPath(), name, scan_.images, Fs());
  tools::InfoForm form(tools::TextFromBytes(name), info_, QLocale::system(),
                       this);
  form.exec();
}

void VovAdiz::ShowViewImage() {
  const int i = SelectedImageIndex();
  if (i < 0 || i >= scan_.images.ListCount()) return;
  // The file the scan looked at for this entry, whatever folder the lists
  // show by now: a same-named picture there is another picture.
  const scan::PictureList::Entry& entry = scan_.images.EntryAt(i);
  const std::string& reference = entry.text;
  std::optional<QString> path;
  if (!entry.resolved_path.empty()) path = PathText(entry.resolved_path);
  tools::PictureViewerDialog viewer(Fs(), this);
  viewer.Open(ReferenceTitle(reference), path);
  viewer.exec();
}

void VovAdiz::DoImageAttributes() {
  const std::optional<tools::AttributeSession::Shown> shown =
      attributes_.Open(scan_, SelectedImageIndex(), editor1_);
  if (!shown) return;
  image_info_panel_->setTitle(shown->caption);
  // The caption holds the picture's size: screen readers read it too.
  image_info_panel_->setAccessibleName(shown->caption);
  image_text_->setPlainText(shown->text);
  pix_list_->hide();
  image_info_panel_->show();
  image_info_panel_->raise();
}

void VovAdiz::SnapImageAttributes() {
  if (const std::optional<QString> snapped =
          attributes_.Snap(image_text_->toPlainText())) {
    image_text_->setPlainText(*snapped);
  }
}

void VovAdiz::ApplyImageAttributes() {
  const std::optional<tools::AttributeSession::Applied> applied =
      attributes_.Apply(image_text_->toPlainText(), scan_, editor1_, Fs());
  if (!applied) return;
  image_info_panel_->hide();
  pix_list_->show();
  if (applied->notice == tools::AttributeSession::Notice::kAtButton) {
    SayWhy(ActionButton::kApply, applied->message.toStdString());
  } else if (applied->notice == tools::AttributeSession::Notice::kMessageBox) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vantrel Skeinly"),
                    applied->message, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ApplyRefused"));
    box.exec();
  }
}

}  // namespace skeinly::ui
