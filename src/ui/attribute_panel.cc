#include "ui/attribute_panel.h"

#include <QGroupBox>
#include <QListView>
#include <QPlainTextEdit>

namespace skeinly::ui {

void AttributePanel::Open(const scan::ScanResult& scan, int index,
                          const scan::TextBuffer& document) {
  const std::optional<tools::AttributeSession::Shown> shown =
      session_.Open(scan, index, document);
  if (!shown) return;
  form_.image_info_panel->setTitle(shown->caption);
  // The caption holds the picture's size: screen readers read it too.
  form_.image_info_panel->setAccessibleName(shown->caption);
  form_.image_text->setPlainText(shown->text);
  ShowPanel(true);
}

void AttributePanel::Snap() {
  // The text is set only when there is a new one, since setPlainText drops the undo history and
  // the cursor position.
  if (const std::optional<QString> snapped =
          session_.Snap(form_.image_text->toPlainText())) {
    form_.image_text->setPlainText(*snapped);
  }
}

std::optional<tools::AttributeSession::Applied> AttributePanel::Apply(
    scan::ScanResult& scan, scan::TextBuffer& editor,
    platform::FileSystem& fs) {
  std::optional<tools::AttributeSession::Applied> applied =
      session_.Apply(form_.image_text->toPlainText(), scan, editor, fs);
  // Without a result the panel stays up with the typed text.
  if (applied) ShowPanel(false);
  return applied;
}

void AttributePanel::Cancel() {
  session_.Close();
  ShowPanel(false);
}

void AttributePanel::ShowPanel(bool shown) {
  // The focus goes where the work goes on: into the text while it is
  // edited, back to the image list after.
  if (shown) {
    form_.pix_list->hide();
    form_.image_info_panel->show();
    form_.image_info_panel->raise();
    form_.image_text->setFocus(Qt::OtherFocusReason);
  } else {
    form_.image_info_panel->hide();
    form_.pix_list->show();
    form_.pix_list->setFocus(Qt::OtherFocusReason);
  }
}

}  // namespace skeinly::ui
