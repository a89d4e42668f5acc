// The actions of the main window that work on a scanned document's sizes and
// images: the estimate, the image viewer and the attribute editor.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QListView>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <optional>
#include <string>

#include "scan/path_rules.h"
#include "tools/attribute_apply.h"
#include "tools/document_encoding.h"
#include "tools/image_attributes.h"
#include "tools/info_form_dialog.h"
#include "tools/info_sizes.h"
#include "tools/picture_size.h"
#include "tools/view_image_dialog.h"
#include "ui/main_window.h"

namespace skeinly::ui {

struct VovAdiz::ToolsState {
  // DocumentSize and ImagesTotalSize of the last "WEB Info".
  tools::InfoSizes info;

  // The image the attribute panel shows, fixed when "Attributes" opens it:
  // "Apply" writes into this document's tag for this reference, whatever
  // document or folder the lists show by then.
  bool panel_open = false;
  std::string document_path;
  std::string reference;
  int index = -1;
  // The entry is the page's background: its text is not an image tag's.
  bool background = false;
  std::optional<tools::PictureSize> size;
  tools::DocumentEncoding encoding = tools::DocumentEncoding::kUtf8;
  // How the snap writes what it adds: as the tag writes its own.
  tools::AttributeStyle style;
};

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

void VovAdiz::SetUpTools() { tools_ = std::make_shared<ToolsState>(); }

void VovAdiz::DoInfo() {
  const std::string name = File1CurrentName();
  if (name.empty()) {
    SayWhy(ActionButton::kWebInfo,
           File1Names().empty()
               ? "No document in this folder to measure."
               : "No document is selected: click one in the file list.");
    return;
  }
  tools_->info = tools::MeasureDocument(FolderPath(), name, scan_.images, Fs());
  tools::InfoForm form(tools::TextFromBytes(name), tools_->info,
                       QLocale::system(), this);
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
  tools::ViewImage viewer(Fs(), this);
  viewer.Open(ReferenceTitle(reference), path);
  viewer.exec();
}

void VovAdiz::DoImageAttributes() {
  // A panel closed by "Cancel" must not be applied later.
  tools_->panel_open = false;
  const int i = SelectedImageIndex();
  if (i < 0 || i >= scan_.images.ListCount() ||
      i >= static_cast<int>(scan_.alt_list.size())) {
    return;
  }
  ToolsState& state = *tools_;
  state.panel_open = true;
  state.document_path = scan_.document_path;
  state.reference = scan_.images.List(i);
  state.index = i;
  state.background = scan_.has_background && i == 0;
  state.encoding = tools::DetectEncoding(editor1_.WholeText());
  state.style = tools::ImageTagStyle(editor1_.WholeText(), state.reference);
  state.size.reset();
  // The picture the scan found next to the document, even when the folder
  // list has moved on since: a same-named picture elsewhere must not give
  // its size to this tag.
  const scan::PictureList::Entry& entry = scan_.images.EntryAt(i);
  if (entry.status == scan::LinkStatus::Found) {
    state.size = tools::ReadPictureSize(PathText(entry.resolved_path));
  }
  image_info_panel_->setTitle(tools::AttributesCaption(state.size));
  // The caption holds the picture's size: screen readers read it too.
  image_info_panel_->setAccessibleName(image_info_panel_->title());
  image_text_->setPlainText(
      tools::DecodeDocumentText(scan_.alt_list[i], state.encoding));
  pix_list_->hide();
  image_info_panel_->show();
  image_info_panel_->raise();
}

void VovAdiz::SnapImageAttributes() {
  const ToolsState& state = *tools_;
  // Without a known picture size there is nothing to set: writing 0 x 0
  // would squash the image in every browser.
  if (!state.panel_open || !state.size) return;
  const std::string text = image_text_->toPlainText().toStdString();
  image_text_->setPlainText(QString::fromStdString(
      tools::SnapAttributes(text, *state.size, state.style)));
}

void VovAdiz::ApplyImageAttributes() {
  ToolsState& state = *tools_;
  if (!state.panel_open) return;
  state.panel_open = false;
  const QString typed = image_text_->toPlainText();

  // Editor1 follows the file only while it still holds this document.
  scan::TextBuffer other(Fs());
  scan::TextBuffer& document =
      editor1_.LoadedPath() == state.document_path ? editor1_ : other;
  tools::ApplyResult result;
  if (state.background) {
    result.status = tools::ApplyStatus::kBackground;
  } else {
    result = tools::ApplyAttributesToFile(document, state.document_path,
                                          state.reference, typed, Fs());
  }
  const tools::DocumentEncoding encoding =
      result.status == tools::ApplyStatus::kUnreadable ||
              result.status == tools::ApplyStatus::kBackground
          ? state.encoding
          : result.encoding;

  const bool same_scan =
      scan_.document_path == state.document_path &&
      state.index < static_cast<int>(scan_.alt_list.size()) &&
      scan_.images.List(state.index) == state.reference;
  if (same_scan) {
    scan_.alt_list[state.index] = tools::EncodeDocumentText(typed, encoding);
  }
  image_info_panel_->hide();
  pix_list_->show();

  const QString message = tools::ApplyMessage(
      result.status,
      QFileInfo(tools::TextFromBytes(state.document_path)).fileName());
  // An Apply that had nothing to write is told at its button; a refused or
  // failed save, which leaves the typed change unsaved, asks to be read.
  if (result.status == tools::ApplyStatus::kUnchanged) {
    SayWhy(ActionButton::kApply,
           "Nothing was changed: the document was not written.");
  } else if (result.status == tools::ApplyStatus::kTagMissing ||
             result.status == tools::ApplyStatus::kBackground) {
    SayWhy(ActionButton::kApply, message.toStdString());
  } else if (!message.isEmpty()) {
    QMessageBox box(QMessageBox::NoIcon, QStringLiteral("Vantrel Skeinly"),
                    message, QMessageBox::Ok, this);
    box.setObjectName(QStringLiteral("ApplyRefused"));
    box.exec();
  }
}

}  // namespace skeinly::ui
