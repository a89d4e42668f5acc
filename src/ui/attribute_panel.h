#ifndef SKEINLY_UI_ATTRIBUTE_PANEL_H_
#define SKEINLY_UI_ATTRIBUTE_PANEL_H_

#include <optional>

#include "platform/file_system.h"
#include "scan/document_scan.h"
#include "scan/text_buffer.h"
#include "tools/attribute_session.h"
#include "ui/main_form.h"

namespace skeinly::ui {

// The attribute panel laid over the image list (ImageInfoPanel with
// ImageText and AttriButton), showing one AttributeSession.
class AttributePanel {
 public:
  explicit AttributePanel(const MainForm& form) : form_(form) {}

  // "Attributes": opens the session on image `index` of `scan` (whose text
  // `document` holds) and shows the panel in place of the image list;
  // nothing when `index` names no image.
  void Open(const scan::ScanResult& scan, int index,
            const scan::TextBuffer& document);
  // The arrow: the picture's size snapped into the text.
  void Snap();
  // "Apply": writes the text into the document, shows the image list again;
  // nullopt when no session was open.
  std::optional<tools::AttributeSession::Applied> Apply(
      scan::ScanResult& scan, scan::TextBuffer& editor,
      platform::FileSystem& fs);
  // "Cancel": shows the image list again; nothing is applied later.
  void Cancel();

 private:
  void ShowPanel(bool shown);

  const MainForm& form_;
  tools::AttributeSession session_;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_ATTRIBUTE_PANEL_H_
