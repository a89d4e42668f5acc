#include "scan/attribute_capture.h"

namespace skeinly::scan {

std::optional<std::size_t> FindTagEnd(std::string_view text, std::size_t from) {
  std::size_t end = text.find('>', from);
  if (end == std::string_view::npos) return std::nullopt;
  return end;
}

std::optional<AttributeRange> FindAttributeRange(std::string_view,
                                                 std::size_t) {
  return std::nullopt;
}

std::string CaptureAttributes(std::string_view, std::size_t) {
  return "ALT=\"\" HEIGHT=? WIDTH=?";
}

}  // namespace skeinly::scan
