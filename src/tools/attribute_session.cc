/*
 * Carries one edit of an image's attribute text from the panel to the document file. Open fixes
 * the image's path, reference, index, encoding, tag style and size in the members; Snap and Apply
 * work from these and refuse while open_ is false. Apply ends the session, hands the write to
 * ApplyAttributesToFile and turns the status into the notice the user gets.
 */
#include "tools/attribute_session.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

namespace skeinly::tools {

std::optional<std::string> WhyNoAttributes(scan::HtmlReferenceKind kind) {
  switch (kind) {
    case scan::HtmlReferenceKind::kSrcset:
      return "This picture is a srcset candidate: ALT, HEIGHT and WIDTH "
             "belong to its tag's src picture. Select that one to edit them.";
    case scan::HtmlReferenceKind::kPoster:
      return "This picture is a video's poster: it has no ALT, HEIGHT or "
             "WIDTH of its own.";
    case scan::HtmlReferenceKind::kInputImage:
      return "This picture is an image button (input type=image): the "
             "panel edits the attributes of img tags only.";
    default:
      return std::nullopt;
  }
}

std::optional<AttributeSession::Shown> AttributeSession::Open(
    const scan::ScanResult& scan, int index, const scan::TextBuffer& document) {
  // Closed first, so a refused index leaves no earlier session that Apply could still write for.
  open_ = false;
  // Both lists are indexed below, so the index must fit the shorter one: with 5 images and 3
  // texts, index 3 is refused.
  if (index < 0 || index >= scan.images.ListCount() ||
      index >= static_cast<int>(scan.alt_list.size())) {
    return std::nullopt;
  }
  open_ = true;
  document_path_ = scan.document_path;
  reference_ = scan.images.List(index);
  index_ = index;
  background_ =
      (scan.has_background && index == 0) ||
      scan.images.EntryAt(index).kind == scan::HtmlReferenceKind::kBackground;
  encoding_ = DetectEncoding(document.WholeText());
  style_ = ImageTagStyle(document.WholeText(), reference_);
  // Only a picture the scan found is measured; otherwise size_ stays empty and Snap returns
  // nullopt.
  size_.reset();
  const scan::PictureList::Entry& entry = scan.images.EntryAt(index);
  if (entry.status == scan::LinkStatus::Found) {
    size_ = read_size_(entry.resolved_path);
  }
  return Shown{AttributesCaption(size_),
               DecodeDocumentText(scan.alt_list[index], encoding_)};
}

std::optional<QString> AttributeSession::Snap(const QString& typed) const {
  if (!open_ || !size_) return std::nullopt;
  return QString::fromStdString(
      SnapAttributes(typed.toStdString(), *size_, style_));
}

std::optional<AttributeSession::Applied> AttributeSession::Apply(
    const QString& typed, scan::ScanResult& scan, scan::TextBuffer& editor,
    platform::FileSystem& fs) {
  if (!open_) return std::nullopt;
  // Closed before the write, so a second Apply returns nullopt whatever comes of this one.
  open_ = false;

  scan::TextBuffer other(fs);
  scan::TextBuffer& document =
      editor.LoadedPath() == document_path_ ? editor : other;
  ApplyResult result;
  if (background_) {
    result.status = ApplyStatus::kBackground;
  } else {
    result =
        ApplyAttributesToFile(document, document_path_, reference_, typed, fs);
  }
  // In these two cases the result brings no encoding taken from the file, so the one detected at
  // Open is used.
  const DocumentEncoding encoding =
      result.status == ApplyStatus::kUnreadable ||
              result.status == ApplyStatus::kBackground
          ? encoding_
          : result.encoding;

  // The lists may have been refilled since Open, so the entry is overwritten only when the path
  // matches and the same reference still stands at index_. Open has already refused negative
  // indexes.
  const bool same_scan = scan.document_path == document_path_ &&
                         index_ < static_cast<int>(scan.alt_list.size()) &&
                         index_ < scan.images.ListCount() &&
                         scan.images.List(index_) == reference_;
  if (same_scan) scan.alt_list[index_] = EncodeDocumentText(typed, encoding);

  Applied applied;
  applied.status = result.status;
  const QString name = QFileInfo(TextFromBytes(document_path_)).fileName();
  applied.message = ApplyMessage(result.status, name);
  switch (result.status) {
    case ApplyStatus::kUnchanged:
      applied.notice = Notice::kAtButton;
      applied.message =
          QStringLiteral("Nothing was changed: the document was not written.");
      break;
    case ApplyStatus::kTagMissing:
    case ApplyStatus::kBackground:
      applied.notice = Notice::kAtButton;
      break;
    // A written file has an empty message and gets no notice; an unreadable or write-protected
    // file and a failed save have one and get a box.
    default:
      applied.notice =
          applied.message.isEmpty() ? Notice::kNone : Notice::kMessageBox;
      break;
  }
  return applied;
}

}  // namespace skeinly::tools
