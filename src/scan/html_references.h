#ifndef SKEINLY_SCAN_HTML_REFERENCES_H_
#define SKEINLY_SCAN_HTML_REFERENCES_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace skeinly::scan {

// What a reference is for. The first group goes to the link list, the
// second to the image list.
enum class HtmlReferenceKind : std::uint8_t {
  kLink,        // a, area href
  kStylesheet,  // link href, rel stylesheet
  kIcon,        // link href, rel icon
  kRelated,     // link href, any other rel
  kScript,      // script src
  kFrame,       // iframe, frame src
  kObject,      // embed src, object data
  kMedia,       // audio, video, track src; source src outside picture
  kRefresh,     // the address of a meta refresh
  kStyleUrl,    // url() and @import of a style attribute or element
  kImage,       // img src
  kSrcset,      // each candidate of img or source srcset
  kPoster,      // video poster
  kInputImage,  // input type=image src
  kBackground,  // any element's background
};

// True for the kinds the image list holds.
bool IsImageKind(HtmlReferenceKind kind);

// The kind's word as reports and tool tips write it ("link", "stylesheet",
// "style url", "srcset", ...).
std::string_view HtmlReferenceKindName(HtmlReferenceKind kind);

// The words a row shows for its kind: empty for the plain kinds (kLink,
// kImage), else the kind's name.
std::string_view HtmlReferenceKindNote(HtmlReferenceKind kind);

// The largest document ReadHtml reads: its offsets are 32 bits wide, so a
// big page's references take little memory. Bytes beyond it are not read.
inline constexpr std::size_t kLargestHtmlDocument = 0xFFFFFFFFu;

// One reference of a document, as offsets into its bytes.
struct HtmlReference {
  // The reference as the document writes it (character references not yet
  // decoded): [begin, end).
  std::uint32_t begin = 0;
  std::uint32_t end = 0;
  // The start tag that holds it, from its "<" to past its ">"; for a
  // reference in a style element, that element's start tag.
  std::uint32_t tag_begin = 0;
  std::uint32_t tag_end = 0;
  // The attribute that holds it, from its name to past its value; empty
  // for a reference in a style element's text.
  std::uint32_t attribute_begin = 0;
  std::uint32_t attribute_end = 0;
  HtmlReferenceKind kind = HtmlReferenceKind::kLink;

  std::string_view Text(std::string_view document) const {
    return document.substr(begin, end - begin);
  }
};

// What one reading of a document gives.
struct HtmlReadout {
  // Every reference in document order (a style element's after its tag).
  std::vector<HtmlReference> references;
  // The href of the document's first base element that has one, as
  // written; nullopt when there is none.
  std::optional<std::string_view> base_href;
  // The anchors a fragment can name, decoded: every element's id and an
  // a element's name, in document order (when asked for).
  std::vector<std::string> anchors;
};

// Reads the references of an HTML document with HtmlTokenizer: nothing in
// a comment, a raw-text or RCDATA element (but a style element's url() and
// @import) or an end tag is a reference. `want_anchors` also collects the
// anchors. The readout's views point into `document`.
void ReadHtml(std::string_view document, HtmlReadout& out,
              bool want_anchors = false);

// Tells ReadHtml which of the references it finds the readout keeps; asked
// once for each, in document order.
class ReferenceFilter {
 public:
  virtual ~ReferenceFilter() = default;
  virtual bool Keep(const HtmlReference& reference) = 0;
};

// The same reading keeping only the references `keep` keeps, so a big
// page's readout need not hold every one at once.
void ReadHtml(std::string_view document, HtmlReadout& out, bool want_anchors,
              ReferenceFilter& keep);

// Reads the references of a style sheet (a .css file): its url() and
// @import addresses as kStyleUrl references, in order. No tag holds them:
// their tag and attribute spans are empty.
void ReadStyleSheet(std::string_view css, HtmlReadout& out);

// True for a name that a site serves as a style sheet: ".css" at its end,
// ASCII letter case ignored.
bool IsStyleSheetName(std::string_view name);

// The candidate addresses of a srcset value, as [begin, end) offsets into
// it, in order, as the HTML standard splits them; a candidate whose
// descriptors the standard rejects ("2x 3x", "0w", "50h" alone) is left
// out.
std::vector<std::pair<std::size_t, std::size_t>> SrcsetCandidates(
    std::string_view value);

// The address of a meta refresh's content, as [begin, end) into it, or
// nullopt when it names none.
std::optional<std::pair<std::size_t, std::size_t>> RefreshAddress(
    std::string_view content);

// The url() addresses of CSS text and, in a style sheet (not a style
// attribute), the @import addresses outside blocks, as [begin, end) offsets
// into it, in order; comments, other strings and bad URLs (an unquoted one
// holding a quote, "(" or inner white space) are passed over. CSS escapes
// are kept as written.
std::vector<std::pair<std::size_t, std::size_t>> CssAddresses(
    std::string_view css, bool style_sheet);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_HTML_REFERENCES_H_
