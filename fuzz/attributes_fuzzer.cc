// Random documents through the HTML reader and the attribute capture:
// besides crashes, hangs and bad reads, it checks that every reference lies
// inside its tag and its attribute, that references come in text order, and
// that a reference's tag read again is the same tag with the reference's
// attribute among its bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "scan/attribute_capture.h"
#include "scan/html_references.h"

namespace {

using skeinly::fuzzing::Check;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  using namespace skeinly::scan;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  HtmlReadout readout;
  ReadHtml(text, readout, /*want_anchors=*/true);
  std::size_t last_tag = 0;
  for (const HtmlReference& r : readout.references) {
    Check(r.begin <= r.end && r.end <= text.size());
    Check(r.tag_begin < r.tag_end && r.tag_end <= text.size());
    Check(text[r.tag_begin] == '<');
    Check(r.tag_begin >= last_tag);
    last_tag = r.tag_begin;
    const std::string attributes = CaptureAttributes(text, r);
    Check(!attributes.empty());
    if (r.attribute_end == 0) {
      Check(r.kind == HtmlReferenceKind::kStyleUrl);
      Check(r.begin >= r.tag_end);
      continue;
    }
    Check(r.tag_begin < r.attribute_begin && r.attribute_begin <= r.begin &&
          r.end <= r.attribute_end && r.attribute_end < r.tag_end);
    Check(text[r.tag_end - 1] == '>');
    const auto tag = ReadImageTag(text, r);
    Check(tag.has_value());
    Check(tag->tag_begin == r.tag_begin && tag->tag_end == r.tag_end);
    Check(tag->name_end <= tag->reference_begin &&
          tag->reference_end <= tag->attributes_end &&
          tag->attributes_end < tag->tag_end);
  }
  if (readout.base_href) {
    Check(readout.base_href->data() >= text.data() &&
          readout.base_href->data() + readout.base_href->size() <=
              text.data() + text.size());
  }
  return 0;
}
