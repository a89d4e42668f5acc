#ifndef SKEINLY_TOOLS_ATTRIBUTE_SESSION_H_
#define SKEINLY_TOOLS_ATTRIBUTE_SESSION_H_

#include <functional>
#include <optional>
#include <string>

#include <QString>

#include "platform/file_system.h"
#include "scan/document_scan.h"
#include "scan/text_buffer.h"
#include "tools/attribute_apply.h"
#include "tools/document_encoding.h"
#include "tools/image_attributes.h"
#include "tools/picture_size.h"

namespace skeinly::tools {

// Why the Attributes panel does not apply to a picture of `kind`: an img
// tag's src and a background (whose tag the panel shows and Apply leaves
// alone) have none; a srcset candidate, a video's poster and an image
// button name a picture whose ALT, HEIGHT and WIDTH are not theirs to set.
std::optional<std::string> WhyNoAttributes(scan::HtmlReferenceKind kind);

// One editing of an image's attribute text in the attribute panel, from
// "Attributes" to "Apply" or "Cancel". The image is fixed when the session
// opens: Apply writes into that document's tag for that reference, whatever
// document or folder the lists show by then.
class AttributeSession {
 public:
  // Reads the pixel size of the picture file at a path; nullopt when it is
  // not a picture that can be read.
  using SizeReader =
      std::function<std::optional<PictureSize>(const std::string& path)>;

  explicit AttributeSession(SizeReader read_size = ReadPictureSizeAt)
      : read_size_(std::move(read_size)) {}

  // What the panel shows: its caption (with the picture's size) and the
  // attribute text in the document's own characters.
  struct Shown {
    QString caption;
    QString text;
  };

  // Opens the session for image `index` of `scan`, whose document text
  // `document` holds; nullopt (and the session closed) when `index` names no
  // image with an attribute text. The size is that of the file the scan
  // found for the entry, so a same-named picture in another folder never
  // gives its size to this tag.
  std::optional<Shown> Open(const scan::ScanResult& scan, int index,
                            const scan::TextBuffer& document);
  // "Cancel": nothing is applied later.
  void Close() { open_ = false; }
  bool IsOpen() const { return open_; }

  // The text with HEIGHT and WIDTH set to the picture's size, written as
  // the tag writes its attributes; nullopt while closed or without a known
  // size (0 x 0 would squash the image in every browser).
  std::optional<QString> Snap(const QString& typed) const;

  // How the outcome of an Apply is told.
  enum class Notice {
    kNone,       // it was written
    kAtButton,   // briefly at the Apply button: nothing needed writing
    kMessageBox  // a refused or failed save: the change is not saved
  };
  struct Applied {
    ApplyStatus status = ApplyStatus::kUnreadable;
    Notice notice = Notice::kNone;
    QString message;
  };

  // "Apply": writes `typed` into the document's tag and closes the session;
  // nullopt when it was not open. `editor` is used as the document's buffer
  // only while it still holds that document. When `scan` is still the scan
  // the session opened on, its attribute text of the image becomes `typed`.
  std::optional<Applied> Apply(const QString& typed, scan::ScanResult& scan,
                               scan::TextBuffer& editor,
                               platform::FileSystem& fs);

 private:
  SizeReader read_size_;
  bool open_ = false;
  std::string document_path_;
  std::string reference_;
  int index_ = -1;
  // The entry is the page's background: its text is not an image tag's.
  bool background_ = false;
  std::optional<PictureSize> size_;
  DocumentEncoding encoding_ = DocumentEncoding::kUtf8;
  // How the snap writes what it adds: as the tag writes its own.
  AttributeStyle style_;
};

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_ATTRIBUTE_SESSION_H_
