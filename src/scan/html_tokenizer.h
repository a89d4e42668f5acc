#ifndef SKEINLY_SCAN_HTML_TOKENIZER_H_
#define SKEINLY_SCAN_HTML_TOKENIZER_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/ascii.h"

namespace skeinly::scan {

// One attribute of a tag, as offsets into the document's bytes.
struct HtmlAttribute {
  std::string_view name;  // as written; compare with NameIs
  std::size_t begin = 0;  // the name's first byte
  std::size_t end = 0;    // past the value (and its closing quote)
  // The value as written, without its quotes: [value_begin, value_end);
  // empty (at `end`) for an attribute written without "=".
  std::size_t value_begin = 0;
  std::size_t value_end = 0;
  char quote = '\0';  // '"', '\'' or '\0' for an unquoted value or none
  bool has_value = false;
};

// A start tag, an end tag, or the text content of a raw-text or RCDATA
// element (script, style, textarea, title, xmp, iframe, noembed, noframes,
// plaintext), whose tags are text.
struct HtmlToken {
  enum class Type { kStartTag, kEndTag, kRawText };
  Type type = Type::kStartTag;
  // The tag's name as written (ASCII letter case as the author wrote it);
  // for raw text, the name of the element holding it.
  std::string_view name;
  // A tag: from its "<" to past its ">". Raw text: its own bytes, up to the
  // "<" of the end tag that closes it or the end of the document.
  std::size_t begin = 0;
  std::size_t end = 0;
  // A tag: where the attributes end, at the "/" of a final "/>" or at the
  // ">" itself.
  std::size_t attributes_end = 0;
  bool self_closing = false;
  // A start tag's attributes in document order; of several with the same
  // name (ASCII letter case aside) only the first. An end tag's are read
  // past, never kept.
  std::vector<HtmlAttribute> attributes;

  // The first attribute named `lower_name` (ASCII lower case), or nullptr.
  const HtmlAttribute* Find(std::string_view lower_name) const;
};

// True when `name` is `lower` with ASCII letter case aside; `lower` must be
// in lower case. Inline: the readers ask it of every tag and attribute.
inline bool NameIs(std::string_view name, std::string_view lower) {
  if (name.size() != lower.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (platform::FoldAscii(name[i]) != lower[i]) return false;
  }
  return true;
}

// The attributes of a tag's inside, `attribute_text`, read as the tokenizer
// reads them (duplicates kept); a quoted value that does not close runs to
// the end. Offsets are into `attribute_text`.
std::vector<HtmlAttribute> ReadAttributes(std::string_view attribute_text);

// Reads a document's bytes into tokens the way a browser's HTML tokenizer
// does, as far as tags and their attributes go: tag names and attributes in
// every quoting form and letter case, white space and line breaks between
// them, "/>", attributes without a value, comments (also "<!-->", "--!>"
// and bogus comments such as "<?...>", "<!...>" and "</ x>"), doctypes, and
// the raw-text and RCDATA elements, whose content holds no tags (a script's
// "<!--" and "<script>" escapes included). Text, comments and doctypes give
// no token. A tag the document ends inside gives no token. Works on bytes
// of any ASCII-compatible encoding; every offset is a byte offset into the
// text, which must outlive the tokenizer. One pass, linear in the text.
class HtmlTokenizer {
 public:
  explicit HtmlTokenizer(std::string_view text, std::size_t from = 0)
      : text_(text), at_(from) {}

  // The next token, false at the end of the document. `token` is reused
  // from call to call.
  bool Next(HtmlToken& token);

  // How many times the tokenizer has read past a "<" that gave no token (a
  // comment, a doctype, a bogus comment, a "<" that is text). Text between
  // two tokens holds a "<" only when this count grew between them.
  std::size_t markup_passed() const { return markup_passed_; }

 private:
  enum class Content { kData, kRawText, kScript, kPlaintext };

  bool ReadMarkup(HtmlToken& token);
  bool ReadTag(std::size_t lt, bool end_tag, HtmlToken& token);
  void SkipComment(std::size_t after_open);
  void EnterContent(std::string_view name);
  void SkipToGreaterThan(std::size_t from);
  bool ReadRawText(HtmlToken& token);
  std::size_t FindEndTag(std::size_t from) const;
  std::size_t FindScriptEnd(std::size_t from) const;
  bool IsEndTagOf(std::size_t lt, std::string_view lower) const;
  bool IsFirstOfItsName(const HtmlToken& token);

  std::string_view text_;
  std::size_t at_ = 0;
  std::size_t markup_passed_ = 0;
  Content content_ = Content::kData;
  std::string_view raw_element_;  // lower case, while content_ is not kData
  std::unordered_set<std::string> seen_names_;  // a tag with many attributes
  std::string folded_;
};

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_HTML_TOKENIZER_H_
