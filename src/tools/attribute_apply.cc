#include "tools/attribute_apply.h"

#include <utility>

#include "tools/image_attributes.h"

namespace skeinly::tools {

ApplyResult ApplyAttributesToFile(scan::TextBuffer& document,
                                  const std::string& path,
                                  std::string_view reference,
                                  const QString& attribute_text,
                                  platform::FileSystem& fs) {
  ApplyResult result;
  scan::TextBuffer current(fs);
  if (path.empty() || !current.LoadFile(path)) return result;
  const std::string_view text = current.WholeText();
  result.encoding = DetectEncoding(text);
  const auto edit = RewriteImageTag(
      text, reference, EncodeDocumentText(attribute_text, result.encoding));
  if (!edit) {
    result.status = ApplyStatus::kTagMissing;
  } else if (text.substr(edit->start, edit->end - edit->start) == edit->text) {
    result.status = ApplyStatus::kUnchanged;
  } else {
    current.SetSelectionStart(edit->start);
    current.SetSelectionEnd(edit->end);
    current.SetSelectedText(edit->text);
    result.status = current.SaveFile(path) ? ApplyStatus::kWritten
                                           : ApplyStatus::kWriteFailed;
  }
  document = std::move(current);
  return result;
}

}  // namespace skeinly::tools
