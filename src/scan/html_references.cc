/*
 * Finds the addresses that HTML and CSS text refer to and records them as byte offsets into that
 * text. For HTML, a Reader pulls tokens from the tokenizer, looks up the few attributes it needs
 * in each start tag, and appends references, anchors and the base address to the caller's readout.
 * Attribute values with an inner syntax (srcset, meta refresh, CSS) go through small parsers that
 * return spans relative to their own input, which the Reader shifts back to document offsets.
 * State carried from token to token covers open picture elements, the ignore comment and the
 * latest style tag, so tokens must be handled in document order. Style sheets skip the Reader and
 * use the CSS parser directly.
 */
#include "scan/html_references.h"

#include <algorithm>
#include <array>
#include <utility>

#include "scan/char_refs.h"
#include "scan/html_tokenizer.h"

namespace skeinly::scan {

namespace {

using Span = std::pair<std::size_t, std::size_t>;

// The white space of HTML: vertical tab is not in it, and the locale has no say, unlike with
// std::isspace.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r';
}

bool StartsWithIgnoringCase(std::string_view text, std::size_t at,
                            std::string_view lower) {
  // The length test comes first, so a text that ends too early is a plain mismatch and substr
  // never gets an offset past the end.
  return at + lower.size() <= text.size() &&
         NameIs(text.substr(at, lower.size()), lower);
}

// [begin, end) without the white space at either end.
Span Trimmed(std::string_view text, std::size_t begin, std::size_t end) {
  while (begin < end && IsSpace(text[begin])) ++begin;
  while (end > begin && IsSpace(text[end - 1])) --end;
  // A span of nothing but white space comes back empty, with both offsets at its old end.
  return {begin, end};
}

// An attribute's value, decoded when it holds a character reference (for
// values compared as words: rel, type, http-equiv).
std::string ValueOf(std::string_view document, const HtmlAttribute& a) {
  return DecodeAttributeValue(
      document.substr(a.value_begin, a.value_end - a.value_begin));
}

// Looks for a whole word in a list parted by white space: "shortcut icon" is read as [0, 8) and
// [9, 13), so "icon" is found there but not in "icons".
bool HasWord(std::string_view words, std::string_view lower) {
  std::size_t i = 0;
  while (i < words.size()) {
    while (i < words.size() && IsSpace(words[i])) ++i;
    const std::size_t start = i;
    while (i < words.size() && !IsSpace(words[i])) ++i;
    // White space at the end of the list leaves i equal to start; that empty word is not compared.
    if (i > start && NameIs(words.substr(start, i - start), lower)) return true;
  }
  return false;
}

// The order of the tests decides when rel holds several words: "icon stylesheet" is a style sheet.
// An empty or missing rel ends up as kRelated.
HtmlReferenceKind LinkElementKind(std::string_view rel) {
  if (HasWord(rel, "stylesheet")) return HtmlReferenceKind::kStylesheet;
  if (HasWord(rel, "icon")) return HtmlReferenceKind::kIcon;
  return HtmlReferenceKind::kRelated;
}

// A CSS string starting at its quote: the offset of its closing quote, or
// of the line break or end that cuts it short.
std::size_t CssStringEnd(std::string_view css, std::size_t quote) {
  const char q = css[quote];
  std::size_t i = quote + 1;
  while (i < css.size() && css[i] != q && css[i] != '\n') {
    // A backslash takes the next byte with it, so an escaped quote or line break does not end the
    // string: in "a\"b", with the opening quote at 0, the scan goes 1, 2, 4, 5 and stops at the
    // last quote.
    i += css[i] == '\\' ? 2 : 1;
  }
  // A backslash as the last byte moves i one past the end; callers use the result as a span's end,
  // so it is brought back.
  return std::min(i, css.size());
}

// Tells whether a byte could continue a CSS name, so that "url(" inside a longer name is not taken
// for the function. Bytes from 0x80 up belong to non-ASCII characters, which CSS allows in names;
// the cast is needed where char is signed.
bool IsCssNameByte(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
         (c >= '0' && c <= '9') || c == '-' || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}

// At "url(" of css: appends its address and returns the offset past it. An
// unquoted address holding a quote, a "(", white space before its end or a
// bad escape is a bad URL, which a browser ignores.
std::size_t ReadCssUrl(std::string_view css, std::size_t at,
                       std::vector<Span>& out) {
  const std::size_t n = css.size();
  // Past the four bytes of "url(", which the caller has already matched.
  std::size_t i = at + 4;
  while (i < n && IsSpace(css[i])) ++i;
  if (i < n && (css[i] == '"' || css[i] == '\'')) {
    const std::size_t close = CssStringEnd(css, i);
    out.emplace_back(i + 1, close);
    // Only the string is consumed here; the ")" after it means nothing to the caller's loop, which
    // steps over it.
    return close + 1;
  }
  const std::size_t begin = i;
  bool bad = false;
  // A bad address is still read up to its ")", so that its remaining bytes are not taken for
  // strings, blocks or further addresses.
  while (i < n && css[i] != ')') {
    const char c = css[i];
    if (IsSpace(c)) {
      const std::size_t end = i;
      while (i < n && IsSpace(css[i])) ++i;
      // White space is allowed only before the ")" or the end of the text: "url( a.png )" gives
      // the span of "a.png" alone, while "url(a b.png)" turns bad and the loop goes on.
      if (i >= n || css[i] == ')') {
        if (!bad) out.emplace_back(begin, end);
        return i + 1;
      }
      bad = true;
      continue;
    }
    if (c == '"' || c == '\'' || c == '(') bad = true;
    if (c == '\\') {
      if (i + 1 >= n || css[i + 1] == '\n') bad = true;
      // The escaped byte is skipped unseen, so "\)" does not close the address and "\(" does not
      // spoil it.
      i += 2;
      continue;
    }
    ++i;
  }
  if (!bad) out.emplace_back(begin, std::min(i, n));
  return i + 1;
}

// The descriptors of a srcset candidate from `i` (past its address), as
// the standard's descriptor tokenizer splits them; leaves `i` past the
// comma that ends the candidate.
void ReadDescriptors(std::string_view value, std::size_t& i,
                     std::vector<std::string_view>& out) {
  const std::size_t n = value.size();
  while (i < n && IsSpace(value[i])) ++i;
  std::size_t start = i;
  bool in_parens = false;
  // Takes the text from `start` up to `end` as one descriptor. Empty pieces are dropped, which
  // DescriptorsAreValid relies on when it looks at the last byte of each.
  auto push = [&](std::size_t end) {
    if (end > start) out.push_back(value.substr(start, end - start));
  };
  while (i < n) {
    const char c = value[i];
    // Inside parentheses neither white space nor a comma splits anything; an unclosed "("
    // therefore takes the rest of the value into one descriptor.
    if (in_parens) {
      if (c == ')') in_parens = false;
      ++i;
      continue;
    }
    if (IsSpace(c)) {
      push(i);
      while (i < n && IsSpace(value[i])) ++i;
      start = i;
      continue;
    }
    if (c == ',') {
      push(i);
      ++i;
      return;
    }
    if (c == '(') in_parens = true;
    ++i;
  }
  // The last candidate has no comma after it, so its final descriptor is still pending here.
  push(i);
}

// A valid non-negative integer greater than zero.
bool IsPositiveInteger(std::string_view text) {
  if (text.empty()) return false;
  bool nonzero = false;
  // Checked digit by digit without computing the number, so a very long one cannot overflow. "007"
  // passes; "0", "+5" and the empty text do not.
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    nonzero = nonzero || c != '0';
  }
  return nonzero;
}

// A valid floating-point number of the HTML standard that is not negative.
bool IsDensity(std::string_view text) {
  std::size_t i = 0;
  const std::size_t n = text.size();
  // Moves i past a run of digits and tells whether there was at least one.
  auto digits = [&] {
    const std::size_t from = i;
    while (i < n && text[i] >= '0' && text[i] <= '9') ++i;
    return i > from;
  };
  bool negative = false;
  bool nonzero = false;
  if (i < n && text[i] == '-') {
    negative = true;
    ++i;
  }
  const std::size_t whole = i;
  const bool has_whole = digits();
  bool has_fraction = false;
  if (i < n && text[i] == '.') {
    ++i;
    has_fraction = digits();
    // A point needs digits after it: ".5" and "1.5" pass, "1." does not.
    if (!has_fraction) return false;
  }
  if (!has_whole && !has_fraction) return false;
  // Only the digits before the exponent decide whether the number is zero, so this runs before the
  // exponent is read: "-0e5" is still zero and passes.
  for (std::size_t k = whole; k < i; ++k) {
    if (text[k] >= '1' && text[k] <= '9') nonzero = true;
  }
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < n && (text[i] == '-' || text[i] == '+')) ++i;
    if (!digits()) return false;
  }
  // Anything left over, such as a second point, makes the number invalid. A minus sign is accepted
  // only on zero: "-0" passes, "-1.5" does not.
  return i == n && !(negative && nonzero);
}

// The standard's rule for a candidate's descriptors: at most one width
// ("100w") or one density ("2x"), a height ("50h") only with a width.
bool DescriptorsAreValid(const std::vector<std::string_view>& descriptors) {
  bool width = false;
  bool density = false;
  bool height = false;
  // Each descriptor is judged against those before it, in any order: "50h 100w" and "100w 50h"
  // both pass, "100w 2x" fails at "2x" and "2x 50h" at "50h". No descriptors at all is valid too.
  for (std::string_view d : descriptors) {
    const char last = d.back();
    const std::string_view number = d.substr(0, d.size() - 1);
    if (last == 'w' && !width && !density && IsPositiveInteger(number)) {
      width = true;
    } else if (last == 'x' && !width && !density && !height &&
               IsDensity(number)) {
      density = true;
    } else if (last == 'h' && !height && !density &&
               IsPositiveInteger(number)) {
      height = true;
    } else {
      return false;
    }
  }
  // The width may come after the height, so a height without one can be told only at the end.
  return !height || width;
}

// The elements whose start tags hold references, by name.
enum class Element {
  kOther,
  kA,
  kArea,
  kImg,
  kLink,
  kScript,
  kFrame,
  kEmbed,
  kObject,
  kVideo,
  kMedia,
  kSource,
  kPicture,
  kInput,
  kMeta,
  kBase,
  kStyle
};

// Maps a tag name to its element, with cheap tests first because this runs for each start tag. A
// name added to the table must also have its first letter in the switch and fit the length limit,
// or it will never be found.
Element ElementOf(std::string_view name) {
  static constexpr std::pair<std::string_view, Element> kNames[] = {
      {"a", Element::kA},
      {"area", Element::kArea},
      {"img", Element::kImg},
      {"image", Element::kImg},
      {"link", Element::kLink},
      {"script", Element::kScript},
      {"iframe", Element::kFrame},
      {"frame", Element::kFrame},
      {"embed", Element::kEmbed},
      {"object", Element::kObject},
      {"video", Element::kVideo},
      {"audio", Element::kMedia},
      {"track", Element::kMedia},
      {"source", Element::kSource},
      {"picture", Element::kPicture},
      {"input", Element::kInput},
      {"meta", Element::kMeta},
      {"base", Element::kBase},
      {"style", Element::kStyle},
  };
  // The longest name in the table, "picture", has seven letters.
  if (name.empty() || name.size() > 7) return Element::kOther;
  switch (name[0] | 0x20) {  // the first letter, in lower case
    case 'a':
    case 'b':
    case 'e':
    case 'f':
    case 'i':
    case 'l':
    case 'm':
    case 'o':
    case 'p':
    case 's':
    case 't':
    case 'v':
      break;
    default:
      return Element::kOther;
  }
  // "a" is the only one-letter name in the table, so tags such as "p", "b" and "i" are settled
  // without the search.
  if (name.size() == 1) {
    return (name[0] | 0x20) == 'a' ? Element::kA : Element::kOther;
  }
  for (const auto& [lower, element] : kNames) {
    if (lower.size() == name.size() && NameIs(name, lower)) return element;
  }
  return Element::kOther;
}

// The attributes of a start tag that its reading looks at, found in one
// pass over them (a tag keeps one attribute of each name): named[kHref] is
// the tag's href, or nullptr.
enum AttributeName {
  kHref,
  kSrc,
  kSrcset,
  kData,
  kPoster,
  kType,
  kRel,
  kHttpEquiv,
  kContent,
  kBackground,
  kStyleAttribute,
  kId,
  kNameAttribute,
  kIgnoreMark,
  kNamesRead
};

// Holds pointers into the tag's own attribute list, so it may be used only while that token is
// alive and unchanged.
class NamedAttributes {
 public:
  explicit NamedAttributes(const HtmlToken& tag) {
    // In the order of AttributeName, whose values index this table and found_; a name added to one
    // must be added at the same place in the other.
    static constexpr std::string_view kNames[kNamesRead] = {
        "href",    "src",
        "srcset",  "data",
        "poster",  "type",
        "rel",     "http-equiv",
        "content", "background",
        "style",   "id",
        "name",    "data-skeinly-ignore"};
    for (const HtmlAttribute& a : tag.attributes) {
      for (int k = 0; k < kNamesRead; ++k) {
        if (kNames[k].size() == a.name.size() && NameIs(a.name, kNames[k])) {
          found_[k] = &a;
          break;
        }
      }
    }
  }
  const HtmlAttribute* operator[](AttributeName name) const {
    return found_[name];
  }

 private:
  std::array<const HtmlAttribute*, kNamesRead> found_{};
};

// One pass over one document. It appends to the readout without clearing it, so the ReadHtml
// functions empty the readout first.
class Reader {
 public:
  Reader(std::string_view document, HtmlReadout& out, bool want_anchors,
         ReferenceFilter* keep)
      : document_(document),
        out_(out),
        want_anchors_(want_anchors),
        keep_(keep) {}

  void Read() {
    HtmlTokenizer tokenizer(document_);
    HtmlToken token;
    std::size_t last_end = 0;
    std::size_t markup_passed = 0;
    while (tokenizer.Next(token)) {
      // Only a gap the tokenizer found markup in can hold the comment.
      if (tokenizer.markup_passed() != markup_passed) {
        markup_passed = tokenizer.markup_passed();
        // The gap runs from the end of the last token to the start of this one. The flag outlives
        // end tags and raw text and waits for the next start tag, which uses it up.
        if (HoldsIgnoreComment(
                document_.substr(last_end, token.begin - last_end))) {
          ignore_next_ = true;
        }
      }
      last_end = token.end;
      switch (token.type) {
        case HtmlToken::Type::kStartTag:
          StartTag(token);
          break;
        case HtmlToken::Type::kEndTag:
          // A stray "</picture>" must not take the count below zero: a source element outside any
          // picture would then fail the test for zero and lose its src.
          if (NameIs(token.name, "picture") && pictures_ > 0) --pictures_;
          break;
        case HtmlToken::Type::kRawText:
          if (token.name == "style" && !style_ignored_) StyleText(token);
          break;
      }
    }
  }

 private:
  // True when the text between two tokens holds the comment
  // "<!-- skeinly-ignore -->" (blanks inside it aside): the next start
  // tag gives no reference.
  static bool HoldsIgnoreComment(std::string_view gap) {
    constexpr std::string_view kWord = "skeinly-ignore";
    for (std::size_t at = gap.find("<!--"); at != std::string_view::npos;
         at = gap.find("<!--", at + 4)) {
      const std::size_t body = at + 4;
      // Without a closing "-->" the comment runs to the end of the gap, and no later one can
      // follow it.
      const std::size_t close = gap.find("-->", body);
      const Span words = Trimmed(
          gap, body, close == std::string_view::npos ? gap.size() : close);
      // The word must be all the comment holds, in this exact letter case; a comment that merely
      // mentions it marks nothing.
      if (gap.substr(words.first, words.second - words.first) == kWord) {
        return true;
      }
      if (close == std::string_view::npos) break;
    }
    return false;
  }

 public:
 private:
  // Appends one reference with its offsets narrowed to 32 bits, which is lossless because ReadHtml
  // cuts the document to kLargestHtmlDocument first. A null `a` leaves the attribute span empty,
  // as for style element text.
  void Add(HtmlReferenceKind kind, const HtmlToken& tag, const HtmlAttribute* a,
           std::size_t begin, std::size_t end) {
    HtmlReference r;
    r.kind = kind;
    r.begin = static_cast<std::uint32_t>(begin);
    r.end = static_cast<std::uint32_t>(end);
    r.tag_begin = static_cast<std::uint32_t>(tag.begin);
    r.tag_end = static_cast<std::uint32_t>(tag.end);
    if (a != nullptr) {
      r.attribute_begin = static_cast<std::uint32_t>(a->begin);
      r.attribute_end = static_cast<std::uint32_t>(a->end);
    }
    out_.references.push_back(r);
  }

  // The whole value of the attribute `a` of the tag, when the tag has it.
  void AddValue(HtmlReferenceKind kind, const HtmlToken& tag,
                const HtmlAttribute* a) {
    if (a != nullptr) Add(kind, tag, a, a->value_begin, a->value_end);
  }

  // `base` is where the parsed text starts in the document, as the spans count from the start of
  // that text.
  void AddSpans(HtmlReferenceKind kind, const HtmlToken& tag,
                const HtmlAttribute* a, std::size_t base,
                const std::vector<Span>& spans) {
    for (const auto& [b, e] : spans) Add(kind, tag, a, base + b, base + e);
  }

  // The spans `find` gives in an attribute's value as a browser reads it,
  // character references decoded, each as the document's own text.
  template <typename Find>
  void AddValueSpans(HtmlReferenceKind kind, const HtmlToken& tag,
                     const HtmlAttribute& a, Find&& find) {
    const std::string_view raw = Raw(a);
    // Without an "&" there is nothing to decode, so the raw value is parsed in place and no string
    // is built.
    if (raw.find('&') == std::string_view::npos) {
      AddSpans(kind, tag, &a, a.value_begin, find(raw));
      return;
    }
    // raw_at_ gives, for an offset in the decoded text, the offset in the raw value. For
    // url(&quot;a.png&quot;) the parser sees url("a.png") and returns [5, 10), which maps back to
    // [10, 15). An end offset may equal the decoded length, so that position is looked up as well.
    const std::string decoded = DecodeAttributeValue(raw, raw_at_);
    for (const auto& [b, e] : find(std::string_view(decoded))) {
      Add(kind, tag, &a, a.value_begin + raw_at_[b],
          a.value_begin + raw_at_[e]);
    }
  }

  std::string_view Raw(const HtmlAttribute& a) const {
    return document_.substr(a.value_begin, a.value_end - a.value_begin);
  }

  void StartTag(const HtmlToken& tag) {
    // A tag the author marked, with the attribute or the comment before
    // it, gives no reference; its anchors still count.
    const NamedAttributes named(tag);
    // The exchange stands first so that it always runs. After the "||" it would be skipped for a
    // tag that has the attribute, and the comment's mark would wrongly fall on the following tag.
    const bool ignored =
        std::exchange(ignore_next_, false) || named[kIgnoreMark] != nullptr;
    if (ignored) {
      IgnoredTag(tag, named);
      return;
    }
    // Marks where this tag's references begin, so that sorting and filtering leave those of
    // earlier tags alone.
    const std::size_t first = out_.references.size();
    ElementReferences(tag, named);
    AddValue(HtmlReferenceKind::kBackground, tag, named[kBackground]);
    if (named[kStyleAttribute] != nullptr) {
      AddValueSpans(HtmlReferenceKind::kStyleUrl, tag, *named[kStyleAttribute],
                    [](std::string_view css) {
                      return CssAddresses(css, /*style_sheet=*/false);
                    });
    }
    Anchors(tag, named);
    // The tag's references in the order its bytes hold them.
    if (out_.references.size() - first >= 2) {
      std::stable_sort(
          out_.references.begin() + static_cast<std::ptrdiff_t>(first),
          out_.references.end(),
          [](const HtmlReference& x, const HtmlReference& y) {
            return x.begin < y.begin;
          });
    }
    // Comes after the sort, since the filter is promised the references in document order.
    Filter(first);
  }

  // Lets go of the references from `first` on that the filter does not
  // keep.
  void Filter(std::size_t first) {
    if (keep_ == nullptr) return;
    std::vector<HtmlReference>& all = out_.references;
    std::size_t kept = first;
    for (std::size_t i = first; i < all.size(); ++i) {
      // Moves the kept references down over the dropped ones, in order; `kept` never runs ahead of
      // i, so nothing unread is overwritten.
      if (keep_->Keep(all[i])) all[kept++] = all[i];
    }
    all.resize(kept);
  }

  // What an ignored tag still tells: the anchors, where pictures begin,
  // that a style element's text is left out too.
  void IgnoredTag(const HtmlToken& tag, const NamedAttributes& named) {
    const Element element = ElementOf(tag.name);
    // The end tag lowers the count whether or not the start tag was ignored, so an ignored picture
    // must be counted too.
    if (element == Element::kPicture) ++pictures_;
    if (element == Element::kStyle) style_ignored_ = true;
    Anchors(tag, named);
  }

  // The tag's id, and an a element's name, when anchors are asked for.
  void Anchors(const HtmlToken& tag, const NamedAttributes& named) {
    if (!want_anchors_) return;
    if (named[kId] != nullptr) {
      out_.anchors.push_back(ValueOf(document_, *named[kId]));
    }
    if (named[kNameAttribute] != nullptr && NameIs(tag.name, "a")) {
      out_.anchors.push_back(ValueOf(document_, *named[kNameAttribute]));
    }
  }

  void ElementReferences(const HtmlToken& tag, const NamedAttributes& named) {
    using K = HtmlReferenceKind;
    switch (ElementOf(tag.name)) {
      case Element::kOther:
        break;
      case Element::kA:
      case Element::kArea:
        AddValue(K::kLink, tag, named[kHref]);
        break;
      case Element::kImg:
        AddValue(K::kImage, tag, named[kSrc]);
        Srcset(tag, named);
        break;
      case Element::kLink:
        if (const HtmlAttribute* href = named[kHref]) {
          const HtmlAttribute* rel = named[kRel];
          // The value is decoded into a string that lives only for this lookup; the reference
          // itself keeps the raw offsets of the href.
          const std::string words = rel ? ValueOf(document_, *rel) : "";
          Add(LinkElementKind(words), tag, href, href->value_begin,
              href->value_end);
        }
        break;
      case Element::kScript:
        AddValue(K::kScript, tag, named[kSrc]);
        break;
      case Element::kFrame:
        AddValue(K::kFrame, tag, named[kSrc]);
        break;
      case Element::kEmbed:
        AddValue(K::kObject, tag, named[kSrc]);
        break;
      case Element::kObject:
        AddValue(K::kObject, tag, named[kData]);
        break;
      case Element::kVideo:
        AddValue(K::kMedia, tag, named[kSrc]);
        AddValue(K::kPoster, tag, named[kPoster]);
        break;
      case Element::kMedia:
        AddValue(K::kMedia, tag, named[kSrc]);
        break;
      case Element::kSource:
        // Inside a picture a source element offers images through srcset alone, so its src is
        // passed over there.
        if (pictures_ == 0) AddValue(K::kMedia, tag, named[kSrc]);
        Srcset(tag, named);
        break;
      case Element::kPicture:
        ++pictures_;
        break;
      case Element::kInput: {
        const HtmlAttribute* type = named[kType];
        if (type && NameIs(ValueOf(document_, *type), "image")) {
          AddValue(K::kInputImage, tag, named[kSrc]);
        }
        break;
      }
      case Element::kMeta:
        Refresh(tag, named);
        break;
      case Element::kBase: {
        // The first base element with an href wins. One marked as ignored does not get here, so it
        // leaves the base address to a later one.
        if (named[kHref] && !out_.base_href)
          out_.base_href = Raw(*named[kHref]);
        break;
      }
      case Element::kStyle:
        // The style element's text comes as a later token, so its start tag is remembered here for
        // StyleText. Clearing the flag ends the effect of an earlier ignored style element.
        style_tag_ = {tag.begin, tag.end};
        style_ignored_ = false;
        break;
    }
  }

  void Srcset(const HtmlToken& tag, const NamedAttributes& named) {
    if (const HtmlAttribute* a = named[kSrcset]) {
      AddValueSpans(HtmlReferenceKind::kSrcset, tag, *a, SrcsetCandidates);
    }
  }

  void Refresh(const HtmlToken& tag, const NamedAttributes& named) {
    const HtmlAttribute* equiv = named[kHttpEquiv];
    const HtmlAttribute* content = named[kContent];
    // Other http-equiv values have content that is no address, so it is parsed only for "refresh".
    if (!equiv || !content || !NameIs(ValueOf(document_, *equiv), "refresh")) {
      return;
    }
    AddValueSpans(HtmlReferenceKind::kRefresh, tag, *content,
                  [](std::string_view text) {
                    std::vector<Span> spans;
                    if (const auto address = RefreshAddress(text)) {
                      spans.push_back(*address);
                    }
                    return spans;
                  });
  }

  void StyleText(const HtmlToken& text) {
    // A stand-alone token that carries only the start tag's span, which is all Add reads from it.
    HtmlToken tag;
    tag.begin = style_tag_.first;
    tag.end = style_tag_.second;
    const std::string_view css =
        document_.substr(text.begin, text.end - text.begin);
    const std::size_t first = out_.references.size();
    // Raw text holds no character references, so the spans need only a shift by the text's start.
    // They come in document order already and need no sort before the filter.
    AddSpans(HtmlReferenceKind::kStyleUrl, tag, nullptr, text.begin,
             CssAddresses(css, /*style_sheet=*/true));
    Filter(first);
  }

  std::string_view document_;
  HtmlReadout& out_;
  const bool want_anchors_;
  ReferenceFilter* const keep_;        // nullptr: every reference is kept
  int pictures_ = 0;                   // open picture elements
  bool ignore_next_ = false;           // after "<!-- skeinly-ignore -->"
  bool style_ignored_ = false;         // the style element's tag was
  std::vector<std::uint32_t> raw_at_;  // reused by AddValueSpans
  // [begin, end) of the start tag of the latest style element that was not ignored.
  Span style_tag_{0, 0};
};

}  // namespace

// Relies on the enum's order, with all the image kinds from kImage on; a new kind must be placed
// on the proper side of it.
bool IsImageKind(HtmlReferenceKind kind) {
  return kind >= HtmlReferenceKind::kImage;
}

std::string_view HtmlReferenceKindName(HtmlReferenceKind kind) {
  switch (kind) {
    case HtmlReferenceKind::kLink:
      return "link";
    case HtmlReferenceKind::kStylesheet:
      return "stylesheet";
    case HtmlReferenceKind::kIcon:
      return "icon";
    case HtmlReferenceKind::kRelated:
      return "related";
    case HtmlReferenceKind::kScript:
      return "script";
    case HtmlReferenceKind::kFrame:
      return "frame";
    case HtmlReferenceKind::kObject:
      return "object";
    case HtmlReferenceKind::kMedia:
      return "media";
    case HtmlReferenceKind::kRefresh:
      return "refresh";
    case HtmlReferenceKind::kStyleUrl:
      return "style url";
    case HtmlReferenceKind::kImage:
      return "image";
    case HtmlReferenceKind::kSrcset:
      return "srcset";
    case HtmlReferenceKind::kPoster:
      return "poster";
    case HtmlReferenceKind::kInputImage:
      return "input image";
    case HtmlReferenceKind::kBackground:
      return "background";
  }
  // Reached only by a value outside the enumerators. With no default case, compilers can warn when
  // a new kind has no name here.
  return "link";
}

std::string_view HtmlReferenceKindNote(HtmlReferenceKind kind) {
  if (kind == HtmlReferenceKind::kLink || kind == HtmlReferenceKind::kImage) {
    return {};
  }
  return HtmlReferenceKindName(kind);
}

void ReadHtml(std::string_view document, HtmlReadout& out, bool want_anchors) {
  // The readout may be reused from document to document: clearing drops the old results but leaves
  // the vectors their memory.
  out.references.clear();
  out.base_href.reset();
  out.anchors.clear();
  document = document.substr(0, kLargestHtmlDocument);
  // About one reference in 128 bytes on a page full of links: a big page's
  // list grows once or twice, not twenty times.
  out.references.reserve(document.size() / 128);
  Reader(document, out, want_anchors, nullptr).Read();
}

void ReadHtml(std::string_view document, HtmlReadout& out, bool want_anchors,
              ReferenceFilter& keep) {
  out.references.clear();
  out.base_href.reset();
  out.anchors.clear();
  // Nothing is reserved here, since how many references stay depends on the filter.
  Reader(document.substr(0, kLargestHtmlDocument), out, want_anchors, &keep)
      .Read();
}

void ReadStyleSheet(std::string_view css, HtmlReadout& out) {
  css = css.substr(0, kLargestHtmlDocument);
  out.references.clear();
  out.base_href.reset();
  out.anchors.clear();
  for (const auto& [b, e] : CssAddresses(css, /*style_sheet=*/true)) {
    // Only kind, begin and end are set; the zero defaults are the empty tag and attribute spans.
    HtmlReference& r = out.references.emplace_back();
    r.kind = HtmlReferenceKind::kStyleUrl;
    r.begin = static_cast<std::uint32_t>(b);
    r.end = static_cast<std::uint32_t>(e);
  }
}

bool IsStyleSheetName(std::string_view name) {
  // A name that is just ".css", with nothing before it, does not count.
  return name.size() > 4 && NameIs(name.substr(name.size() - 4), ".css");
}

std::vector<Span> SrcsetCandidates(std::string_view value) {
  std::vector<Span> out;
  const std::size_t n = value.size();
  std::size_t i = 0;
  std::vector<std::string_view> descriptors;
  while (true) {
    while (i < n && (IsSpace(value[i]) || value[i] == ',')) ++i;
    if (i >= n) break;
    // The byte here is neither white space nor a comma, so the address has at least one byte and
    // value[end - 1] below lies inside it.
    const std::size_t start = i;
    while (i < n && !IsSpace(value[i])) ++i;
    std::size_t end = i;
    descriptors.clear();
    // A comma inside an address belongs to it, but one at its end closes the candidate without
    // descriptors: "a.png, b.png 2x" gives [0, 5) and [7, 12), while "a.png,b.png 2x" is one
    // address.
    if (value[end - 1] == ',') {
      while (end > start && value[end - 1] == ',') --end;
    } else {
      ReadDescriptors(value, i, descriptors);
    }
    if (end > start && DescriptorsAreValid(descriptors)) {
      out.emplace_back(start, end);
    }
  }
  return out;
}

// Steps over the delay, one separator and an optional "url=", then takes the address in quotes or
// up to the end. In "0;url='a.html'" the separator is at 1, "url" at 2, the quote at 6, and the
// result is [7, 13).
std::optional<Span> RefreshAddress(std::string_view content) {
  const std::size_t n = content.size();
  std::size_t i = 0;
  while (i < n && IsSpace(content[i])) ++i;
  const std::size_t digits = i;
  while (i < n && content[i] >= '0' && content[i] <= '9') ++i;
  // The delay needs a digit or a point to start with: ".5;a.html" names an address, ";a.html" does
  // not.
  if (i == digits && (i >= n || content[i] != '.')) return std::nullopt;
  while (i < n &&
         ((content[i] >= '0' && content[i] <= '9') || content[i] == '.')) {
    ++i;
  }
  if (i >= n) return std::nullopt;
  // The delay must end at a separator or white space, so "5a.html" names no address.
  if (content[i] != ';' && content[i] != ',' && !IsSpace(content[i])) {
    return std::nullopt;
  }
  while (i < n && IsSpace(content[i])) ++i;
  if (i < n && (content[i] == ';' || content[i] == ',')) ++i;
  while (i < n && IsSpace(content[i])) ++i;
  if (i >= n) return std::nullopt;
  // Kept in case "url" turns out to be part of the address: in "0;urls.html" no "=" follows it,
  // and the address is all of "urls.html".
  const std::size_t url_string = i;
  std::size_t at = i;
  bool skip_quotes = true;
  if (StartsWithIgnoringCase(content, at, "url")) {
    at += 3;
    while (at < n && IsSpace(content[at])) ++at;
    if (at < n && content[at] == '=') {
      ++at;
      while (at < n && IsSpace(content[at])) ++at;
    } else {
      skip_quotes = false;  // "url" begins the address itself
    }
  } else if (content[at] == 'u' || content[at] == 'U') {
    skip_quotes = false;
  }
  if (!skip_quotes) {
    // Cannot be empty, since the byte at url_string is known not to be white space.
    const Span address = Trimmed(content, url_string, n);
    return address;
  }
  std::size_t end = n;
  if (at < n && (content[at] == '\'' || content[at] == '"')) {
    const char quote = content[at++];
    const std::size_t close = content.find(quote, at);
    // With no closing quote the address runs to the end of the content.
    if (close != std::string_view::npos) end = close;
  }
  const Span address = Trimmed(content, at, end);
  // Nothing after "url=", or an empty pair of quotes, counts as no address.
  if (address.first == address.second) return std::nullopt;
  return address;
}

// Walks the text once, each branch moving i forward past what it recognizes. Comments, strings and
// escapes are stepped over whole, so an address or a brace inside them is not seen. Blocks matter
// only to @import; a url() counts at any depth.
std::vector<Span> CssAddresses(std::string_view css, bool style_sheet) {
  std::vector<Span> out;
  int depth = 0;  // open blocks: an @import counts only outside them
  std::size_t i = 0;
  while (i < css.size()) {
    const char c = css[i];
    if (c == '/' && i + 1 < css.size() && css[i + 1] == '*') {
      const std::size_t close = css.find("*/", i + 2);
      i = close == std::string_view::npos ? css.size() : close + 2;
    } else if (c == '"' || c == '\'') {
      i = CssStringEnd(css, i) + 1;
    } else if (c == '\\') {
      i += 2;
    } else if (c == '{') {
      ++depth;
      ++i;
    } else if (c == '}') {
      // A stray "}" must not make the depth negative, or a later @import outside all blocks would
      // fail the test for zero.
      if (depth > 0) --depth;
      ++i;
    } else if ((c == 'u' || c == 'U') &&
               StartsWithIgnoringCase(css, i, "url(") &&
               (i == 0 || !IsCssNameByte(css[i - 1]))) {
      i = ReadCssUrl(css, i, out);
    } else if (c == '@' && style_sheet && depth == 0 &&
               StartsWithIgnoringCase(css, i, "@import")) {
      // Past the seven bytes of "@import". Only a quoted address is taken here; one written as
      // url() is left to the next turns of the loop, which would otherwise skip a plain string.
      i += 7;
      while (i < css.size() && IsSpace(css[i])) ++i;
      if (i < css.size() && (css[i] == '"' || css[i] == '\'')) {
        const std::size_t close = CssStringEnd(css, i);
        out.emplace_back(i + 1, close);
        i = close + 1;
      }
    } else {
      ++i;
    }
  }
  return out;
}

}  // namespace skeinly::scan
