#include "scan/html_tokenizer.h"

#include <array>
#include <cstring>

#include "platform/ascii.h"

namespace skeinly::scan {

namespace {

// What ends a run of a tag's bytes, by byte: white space (the HTML
// standard's, "\r" being "\n" after its input stage), and the bytes that
// end a tag name, an attribute name or an unquoted value.
enum : unsigned char {
  kSpace = 1,      // \t \n \f \r and " "
  kEndsName = 2,   // white space, "/" and ">": the end of a tag name
  kEndsAttr = 4,   // those and "=": the end of an attribute name
  kEndsValue = 8,  // white space and ">": the end of an unquoted value
};

constexpr auto kByteClasses = [] {
  std::array<unsigned char, 256> classes{};
  for (unsigned char c : {' ', '\t', '\n', '\f', '\r'}) {
    classes[c] = kSpace | kEndsName | kEndsAttr | kEndsValue;
  }
  classes['/'] = kEndsName | kEndsAttr;
  classes['>'] = kEndsName | kEndsAttr | kEndsValue;
  classes['='] = kEndsAttr;
  return classes;
}();

bool Is(char c, unsigned char what) {
  return (kByteClasses[static_cast<unsigned char>(c)] & what) != 0;
}

bool IsSpace(char c) { return Is(c, kSpace); }

using platform::FoldAscii;
using platform::IsAsciiLetter;

bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
  }
  return true;
}

// The elements whose content the tokenizer reads as text, in lower case.
constexpr std::string_view kRawTextElements[] = {
    "style", "xmp", "iframe", "noembed", "noframes", "textarea", "title"};

// Past this many attributes a tag's names are kept in a set, so a tag of
// very many attributes costs no more than a short one per attribute.
constexpr std::size_t kFewAttributes = 8;

// One attribute starting at text[i] (a byte that is neither white space,
// "/" nor ">"): its name may start with "=" and holds any byte but white
// space, "/", ">" and a later "="; its value is quoted with either quote or
// runs to white space or ">". Returns the offset past it. `cut` tells that
// the text ends after its "=" or inside its quoted value, which then runs to
// the end.
std::size_t ReadAttributeAt(std::string_view text, std::size_t i,
                            HtmlAttribute& a, bool& cut) {
  const std::size_t n = text.size();
  cut = false;
  a = HtmlAttribute{};
  a.begin = i;
  ++i;  // the first byte belongs to the name, even a "="
  while (i < n && !Is(text[i], kEndsAttr)) ++i;
  a.name = text.substr(a.begin, i - a.begin);
  a.end = a.value_begin = a.value_end = i;
  std::size_t k = i;
  while (k < n && IsSpace(text[k])) ++k;
  if (k >= n || text[k] != '=') return i;
  i = k + 1;
  while (i < n && IsSpace(text[i])) ++i;
  a.has_value = true;
  a.value_begin = a.value_end = a.end = i;
  if (i >= n) {
    cut = true;
    return n;
  }
  const char c = text[i];
  if (c == '"' || c == '\'') {
    a.quote = c;
    a.value_begin = i + 1;
    const void* close = std::memchr(text.data() + i + 1, c, n - (i + 1));
    if (close == nullptr) {
      cut = true;
      a.value_end = a.end = n;
      return n;
    }
    a.value_end =
        static_cast<std::size_t>(static_cast<const char*>(close) - text.data());
    a.end = a.value_end + 1;
    return a.end;
  }
  if (c != '>') {
    while (i < n && !Is(text[i], kEndsValue)) ++i;
  }
  a.value_end = a.end = i;
  return i;
}

}  // namespace

std::vector<HtmlAttribute> ReadAttributes(std::string_view attribute_text) {
  std::vector<HtmlAttribute> out;
  std::size_t i = 0;
  while (i < attribute_text.size()) {
    const char c = attribute_text[i];
    if (IsSpace(c) || c == '/' || c == '>') {
      ++i;
      continue;
    }
    bool cut = false;
    i = ReadAttributeAt(attribute_text, i, out.emplace_back(), cut);
  }
  return out;
}

const HtmlAttribute* HtmlToken::Find(std::string_view lower_name) const {
  for (const HtmlAttribute& a : attributes) {
    if (NameIs(a.name, lower_name)) return &a;
  }
  return nullptr;
}

bool HtmlTokenizer::Next(HtmlToken& token) {
  const std::size_t n = text_.size();
  while (true) {
    if (content_ != Content::kData) return ReadRawText(token);
    if (at_ >= n) return false;
    const void* lt = std::memchr(text_.data() + at_, '<', n - at_);
    if (lt == nullptr) {
      at_ = n;
      return false;
    }
    at_ = static_cast<std::size_t>(static_cast<const char*>(lt) - text_.data());
    if (ReadMarkup(token)) return true;
    ++markup_passed_;
  }
}

// At a "<": reads what it opens, leaving at_ past it; true when that is a
// tag.
bool HtmlTokenizer::ReadMarkup(HtmlToken& token) {
  const std::size_t n = text_.size();
  const std::size_t lt = at_;
  const std::size_t q = lt + 1;
  if (q >= n) {
    at_ = n;
    return false;
  }
  const char c = text_[q];
  if (c == '!') {
    if (text_.substr(q + 1).starts_with("--")) {
      SkipComment(q + 3);
    } else {
      SkipToGreaterThan(q + 1);  // a doctype, or a bogus comment
    }
    return false;
  }
  if (c == '/') {
    if (q + 1 >= n) {
      at_ = n;
      return false;
    }
    const char d = text_[q + 1];
    if (IsAsciiLetter(d)) return ReadTag(lt, /*end_tag=*/true, token);
    if (d == '>') {
      at_ = q + 2;
    } else {
      SkipToGreaterThan(q + 1);
    }
    return false;
  }
  if (c == '?') {
    SkipToGreaterThan(q + 1);
    return false;
  }
  if (IsAsciiLetter(c)) return ReadTag(lt, /*end_tag=*/false, token);
  at_ = q;  // a "<" that is text
  return false;
}

void HtmlTokenizer::SkipToGreaterThan(std::size_t from) {
  const std::size_t gt = text_.find('>', from);
  at_ = gt == std::string_view::npos ? text_.size() : gt + 1;
}

// `after_open` is just past "<!--".
void HtmlTokenizer::SkipComment(std::size_t after_open) {
  const std::size_t n = text_.size();
  std::size_t i = after_open;
  if (i < n && text_[i] == '>') {  // "<!-->"
    at_ = i + 1;
    return;
  }
  if (i + 1 < n && text_[i] == '-' && text_[i + 1] == '>') {  // "<!--->"
    at_ = i + 2;
    return;
  }
  while (true) {
    const std::size_t dashes = text_.find("--", i);
    if (dashes == std::string_view::npos) {
      at_ = n;
      return;
    }
    std::size_t j = dashes + 2;
    while (j < n && text_[j] == '-') ++j;
    if (j < n && text_[j] == '>') {
      at_ = j + 1;
      return;
    }
    if (j + 1 < n && text_[j] == '!' && text_[j + 1] == '>') {
      at_ = j + 2;
      return;
    }
    i = j;
  }
}

// Whether the attribute last in `token`'s list is the first of its name.
bool HtmlTokenizer::IsFirstOfItsName(const HtmlToken& token) {
  const std::vector<HtmlAttribute>& kept = token.attributes;
  const std::string_view name = kept.back().name;
  const std::size_t before = kept.size() - 1;
  if (before < kFewAttributes) {
    for (std::size_t k = 0; k < before; ++k) {
      if (SameName(kept[k].name, name)) return false;
    }
    return true;
  }
  auto fold = [this](std::string_view name) -> const std::string& {
    folded_.assign(name);
    for (char& c : folded_) c = FoldAscii(c);
    return folded_;
  };
  if (seen_names_.empty()) {
    for (std::size_t k = 0; k < before; ++k) {
      seen_names_.insert(fold(kept[k].name));
    }
  }
  return seen_names_.insert(fold(name)).second;
}

// At the "<" of a tag whose name starts with a letter. Follows the
// standard's tag states: a name runs to white space, "/" or ">"; an
// attribute's name may start with "=" and holds any byte but white space,
// "/", ">" and a later "="; a value is quoted with either quote or runs to
// white space or ">"; a "/" not followed by ">" is passed over.
bool HtmlTokenizer::ReadTag(std::size_t lt, bool end_tag, HtmlToken& token) {
  const std::size_t n = text_.size();
  std::size_t i = lt + (end_tag ? 2 : 1);
  const std::size_t name_begin = i;
  while (i < n && !Is(text_[i], kEndsName)) ++i;
  token.type = end_tag ? HtmlToken::Type::kEndTag : HtmlToken::Type::kStartTag;
  token.name = text_.substr(name_begin, i - name_begin);
  token.begin = lt;
  token.self_closing = false;
  token.attributes.clear();
  if (!seen_names_.empty()) seen_names_.clear();
  while (true) {
    while (i < n && IsSpace(text_[i])) ++i;
    if (i >= n) break;
    if (text_[i] == '>') {
      token.attributes_end = token.self_closing ? i - 1 : i;
      token.end = i + 1;
      at_ = token.end;
      if (!end_tag) EnterContent(token.name);
      return true;
    }
    if (text_[i] == '/') {
      // "/>" closes the tag; a "/" elsewhere is passed over.
      token.self_closing = i + 1 < n && text_[i + 1] == '>';
      ++i;
      continue;
    }
    // Read in place at the end of the list, and let go of again when it
    // repeats a name or belongs to an end tag.
    HtmlAttribute& a = token.attributes.emplace_back();
    bool cut = false;
    i = ReadAttributeAt(text_, i, a, cut);
    if (cut) break;
    if (end_tag || !IsFirstOfItsName(token)) token.attributes.pop_back();
  }
  at_ = n;  // the document ends inside the tag: no tag
  return false;
}

// After a start tag: the raw-text and RCDATA elements read their content
// as text. Most tags are none of them: their first letter tells.
void HtmlTokenizer::EnterContent(std::string_view name) {
  if (name.size() < 3 || name.size() == 4 || name.size() > 9) return;
  switch (FoldAscii(name[0])) {
    case 's':
    case 'p':
    case 'x':
    case 'i':
    case 'n':
    case 't':
      break;
    default:
      return;
  }
  if (NameIs(name, "script")) {
    content_ = Content::kScript;
    raw_element_ = "script";
  } else if (NameIs(name, "plaintext")) {
    content_ = Content::kPlaintext;
    raw_element_ = "plaintext";
  } else {
    for (std::string_view raw : kRawTextElements) {
      if (NameIs(name, raw)) {
        content_ = Content::kRawText;
        raw_element_ = raw;
        return;
      }
    }
  }
}

bool HtmlTokenizer::IsEndTagOf(std::size_t lt, std::string_view lower) const {
  const std::size_t name = lt + 2;
  if (name + lower.size() >= text_.size()) return false;
  if (text_[lt] != '<' || text_[lt + 1] != '/') return false;
  if (!NameIs(text_.substr(name, lower.size()), lower)) return false;
  const char after = text_[name + lower.size()];
  return IsSpace(after) || after == '/' || after == '>';
}

std::size_t HtmlTokenizer::FindEndTag(std::size_t from) const {
  while (true) {
    const std::size_t lt = text_.find("</", from);
    if (lt == std::string_view::npos) return text_.size();
    if (IsEndTagOf(lt, raw_element_)) return lt;
    from = lt + 2;
  }
}

// The end of a script's content, through the standard's escaped states: in
// "<!--" ... "-->" a "<script" starts a part in which "</script" does not
// end the element.
std::size_t HtmlTokenizer::FindScriptEnd(std::size_t from) const {
  const std::size_t n = text_.size();
  enum class State { kData, kEscaped, kDoubleEscaped };
  State state = State::kData;
  int dashes = 0;
  std::size_t i = from;
  auto starts_tag = [&](std::size_t at, std::string_view lower) {
    // "<script" or "</script" at `at` (its name begins there), followed by
    // white space, "/" or ">".
    if (at + lower.size() >= n) return false;
    if (!NameIs(text_.substr(at, lower.size()), lower)) return false;
    const char after = text_[at + lower.size()];
    return IsSpace(after) || after == '/' || after == '>';
  };
  while (i < n) {
    if (state == State::kData) {
      const std::size_t lt = text_.find('<', i);
      if (lt == std::string_view::npos) return n;
      if (IsEndTagOf(lt, "script")) return lt;
      if (text_.substr(lt + 1).starts_with("!--")) {
        state = State::kEscaped;
        dashes = 2;
        i = lt + 4;
      } else {
        i = lt + 1;
      }
      continue;
    }
    const char c = text_[i];
    if (c == '-') {
      ++dashes;
      ++i;
      continue;
    }
    if (c == '>' && dashes >= 2) {
      state = State::kData;
      dashes = 0;
      ++i;
      continue;
    }
    dashes = 0;
    if (c == '<') {
      if (state == State::kEscaped) {
        if (IsEndTagOf(i, "script")) return i;
        if (starts_tag(i + 1, "script")) {
          state = State::kDoubleEscaped;
          i += 7;
          continue;
        }
      } else if (i + 1 < n && text_[i + 1] == '/' &&
                 starts_tag(i + 2, "script")) {
        state = State::kEscaped;
        i += 8;
        continue;
      }
    }
    ++i;
  }
  return n;
}

bool HtmlTokenizer::ReadRawText(HtmlToken& token) {
  const std::size_t start = at_;
  std::size_t end = text_.size();
  if (content_ == Content::kScript) {
    end = FindScriptEnd(start);
  } else if (content_ == Content::kRawText) {
    end = FindEndTag(start);
  }
  token.type = HtmlToken::Type::kRawText;
  token.name = raw_element_;
  token.begin = start;
  token.end = end;
  token.attributes_end = end;
  token.self_closing = false;
  token.attributes.clear();
  content_ = Content::kData;
  at_ = end;
  return true;
}

}  // namespace skeinly::scan
