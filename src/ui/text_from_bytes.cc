#include "ui/text_from_bytes.h"

namespace skeinly::ui {

std::string BytesFromText(const QString& text) { return text.toStdString(); }

}  // namespace skeinly::ui
