// Random tag texts through the attribute capture and the tag-end search:
// besides crashes, hangs and bad reads, it checks that the ranges lie in the
// text, that the tag end is a ">", and that the captured text holds the
// tag's own attributes unchanged with only the missing defaults added.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "scan/attribute_capture.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  if (size < 1) return 0;
  // The first byte picks where the target ends; the rest is the text.
  std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::size_t match_end = data[0] % (text.size() + 2);

  std::string attributes = skeinly::scan::CaptureAttributes(text, match_end);
  Check(!attributes.empty());
  auto range = skeinly::scan::FindAttributeRange(text, match_end);
  if (!range) {
    Check(attributes == "ALT=\"\" HEIGHT=? WIDTH=?");
    return 0;
  }
  Check(match_end <= range->begin && range->begin <= range->end &&
        range->end <= range->tag_end && range->tag_end < text.size());
  Check(text[range->tag_end] == '>');
  Check(text[range->begin - 1] == '"');
  auto tag_end = skeinly::scan::FindTagEnd(text, range->begin);
  Check(tag_end && *tag_end == range->tag_end);

  // The capture is the tag's own text, trimmed, with at most the three
  // defaults around it.
  std::string_view own = text.substr(range->begin, range->end - range->begin);
  const std::string_view spaces = " \t\n\r\f\v";
  while (!own.empty() && spaces.find(own.front()) != std::string_view::npos) {
    own.remove_prefix(1);
  }
  while (!own.empty() && spaces.find(own.back()) != std::string_view::npos) {
    own.remove_suffix(1);
  }
  Check(attributes.find(own) != std::string::npos);
  Check(attributes.size() <= own.size() + std::string_view("ALT=\"\" ").size() +
                                 std::string_view(" HEIGHT=? WIDTH=?").size());
  return 0;
}
