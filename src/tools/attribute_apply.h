#ifndef SKEINLY_TOOLS_ATTRIBUTE_APPLY_H_
#define SKEINLY_TOOLS_ATTRIBUTE_APPLY_H_

#include <string>
#include <string_view>

#include <QString>

#include "platform/file_system.h"
#include "scan/text_buffer.h"
#include "tools/document_encoding.h"

namespace skeinly::tools {

enum class ApplyStatus {
  kWritten,      // the tag was rewritten and the file saved
  kUnchanged,    // the new tag equals the old one: nothing was written
  kTagMissing,   // no image tag names the reference: nothing was written
  kUnreadable,   // the document file cannot be read: nothing was written
  kReadOnly,     // the document file is write-protected: nothing was written
  kWriteFailed,  // the save failed; the file on disk is as it was
  // The entry is the page's background, whose attribute text belongs to the
  // tag holding BACKGROUND=" (e.g. BODY): no image tag is rewritten.
  kBackground
};

// What the user is told after an Apply that wrote nothing although a change
// was asked for; empty for kWritten and kUnchanged. `document` is the
// document's name as shown.
QString ApplyMessage(ApplyStatus status, const QString& document);

struct ApplyResult {
  ApplyStatus status = ApplyStatus::kUnreadable;
  // The encoding of the document's current text, in which `attribute_text`
  // was written.
  DocumentEncoding encoding = DocumentEncoding::kUtf8;
};

// Writes the attributes typed for the image `reference` into the document
// file at `path`. The file is read again first, so the tag is rewritten in the
// text the file holds now: an edit made elsewhere since the document was
// scanned is kept, and when the tag is gone the file is left as it is.
// Once the file has been read, `document` holds its current text with the
// rewrite (it is left alone when the file cannot be read). The text is
// written in the document's encoding with the document's line breaks (see
// RewriteImageTag for the tag) and saved atomically through `fs`, only when
// it changed and the file is not write-protected.
ApplyResult ApplyAttributesToFile(scan::TextBuffer& document,
                                  const std::string& path,
                                  std::string_view reference,
                                  const QString& attribute_text,
                                  platform::FileSystem& fs);

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_ATTRIBUTE_APPLY_H_
