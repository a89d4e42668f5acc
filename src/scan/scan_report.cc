#include "scan/scan_report.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "platform/ascii.h"
#include "platform/text_controls.h"
#include "scan/char_refs.h"
#include "scan/html_references.h"
#include "scan/path_rules.h"

namespace skeinly::scan {

namespace {

// The size of the parts a long text is converted in.
constexpr std::size_t kUtf8Part = std::size_t{64} << 10;

bool NeedsJsonEscape(unsigned char c) {
  return c == '"' || c == '\\' || c < 0x20;
}

// The characters of UTF-8 `text` as a JSON string's inside; the runs that
// need no escape are appended whole.
void AppendJsonEscaped(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t run = i;
    while (run < text.size() &&
           !NeedsJsonEscape(static_cast<unsigned char>(text[run]))) {
      ++run;
    }
    out.append(text, i, run - i);
    if (run == text.size()) break;
    const auto c = static_cast<unsigned char>(text[run]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
    } else {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", c);
      out += escape;
    }
    i = run + 1;
  }
}

// A short text (a path, a verdict's words) at once.
void AppendJson(std::string& out, std::string_view bytes) {
  out += '"';
  AppendJsonEscaped(out, Utf8FromBytes(bytes));
  out += '"';
}

// A report's text, handed on whenever it has grown past a piece's size.
class Pieces {
 public:
  explicit Pieces(const ReportPieces& write) : write_(write) {}
  std::string& out() { return out_; }
  // Hands on what was made when it passed a piece's size (or, with `all`,
  // whatever there is); false once a piece was refused.
  bool Flush(bool all = false) {
    constexpr std::size_t kPiece = std::size_t{64} << 10;
    if (out_.size() >= kPiece || (all && !out_.empty())) {
      ok_ = ok_ && write_(out_);
      out_.clear();
    }
    return ok_;
  }

 private:
  const ReportPieces& write_;
  std::string out_;
  bool ok_ = true;
};

// The entries of a list as JSON objects; with `attributes`, each also gets
// the attribute text at its index.
bool AppendJsonEntries(Pieces& pieces, const PictureList& list,
                       const std::vector<std::string>* attributes,
                       const RemoteVerdicts* remote) {
  std::string& out = pieces.out();
  const std::function<void()> grown = [&pieces] { (void)pieces.Flush(); };
  for (int i = 0; i < list.ListCount(); ++i) {
    if (!pieces.Flush()) return false;
    const PictureList::Entry& entry = list.EntryAt(i);
    out += i == 0 ? "\n  " : ",\n  ";
    out += "{\"reference\": ";
    AppendJsonString(out, entry.text, grown);
    out += ", \"kind\": \"";
    out += HtmlReferenceKindName(entry.kind);
    out += "\", \"url\": ";
    // A reference without "&" is its own decoded text: no copy of it.
    std::string decoded;
    const std::string_view url =
        entry.text.find('&') == std::string::npos
            ? std::string_view(entry.text)
            : std::string_view(decoded = DecodeAttributeValue(entry.text));
    AppendJsonString(out, platform::TrimAsciiSpace(url), grown);
    out += ", \"status\": \"";
    out += LinkStatusName(entry.status);
    out += '"';
    if (attributes != nullptr) {
      std::size_t index = static_cast<std::size_t>(i);
      out += ", \"attributes\": ";
      AppendJsonString(out,
                       index < attributes->size()
                           ? std::string_view((*attributes)[index])
                           : std::string_view(),
                       grown);
    }
    const platform::RemoteResult* checked =
        remote != nullptr ? remote->Find(entry.text) : nullptr;
    if (checked != nullptr) {
      out += ", \"remote\": {\"verdict\": \"";
      out += platform::RemoteVerdictName(checked->verdict);
      out += "\", \"words\": ";
      AppendJson(out, checked->words);
      out += ", \"http_status\": " + std::to_string(checked->http_status);
      out += ", \"final_url\": ";
      AppendJson(out, checked->final_url);
      out += '}';
    }
    out += '}';
  }
  return true;
}

// The bytes as text for a terminal: as Utf8FromBytes, but every control
// character (C0, DEL and C1), which a terminal would obey instead of showing,
// is written as \xHH, and every invisible control
// (platform::IsInvisibleControl) as \uHHHH, so a document cannot move the
// cursor, recolour the screen or disguise a name for whoever reads the table.
void AppendTerminalEscaped(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    unsigned int code = c;
    char escape[8];
    if (c == 0xC2 && i + 1 < text.size() &&
        static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
      code = static_cast<unsigned char>(text[++i]);  // U+0080..U+009F
    } else if ((c == 0xD8 || c == 0xE2) && i + 1 < text.size()) {
      // The invisible controls are two-byte (U+061C) or three-byte
      // sequences; the text is valid UTF-8 here.
      const std::size_t length = c == 0xD8 ? 2 : 3;
      char32_t point = c & (c == 0xD8 ? 0x1F : 0x0F);
      for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
        point = (point << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
      }
      if (i + length <= text.size() && platform::IsInvisibleControl(point)) {
        std::snprintf(escape, sizeof escape, "\\u%04X",
                      static_cast<unsigned int>(point));
        out += escape;
        i += length - 1;
      } else {
        out += static_cast<char>(c);
      }
      continue;
    } else if (c >= 0x20 && c != 0x7F) {
      out += static_cast<char>(c);
      continue;
    }
    std::snprintf(escape, sizeof escape, "\\x%02X", code);
    out += escape;
  }
}

std::string TerminalText(std::string_view bytes) {
  const std::string text = Utf8FromBytes(bytes);
  std::string out;
  out.reserve(text.size());
  AppendTerminalEscaped(out, text);
  return out;
}

// An image counts only when its reference is local, while a link counts on its NotFound status
// alone. The table's "looked for" line and MissingLocalReferences share this test.
bool CountsAsMissing(const PictureList::Entry& entry, bool image) {
  if (entry.status != LinkStatus::NotFound) return false;
  return !image || IsLocalReference(entry.text);
}

bool AppendTableRows(Pieces& pieces, const char* title, const PictureList& list,
                     const ScanResult* images, const RemoteVerdicts* remote) {
  std::string& out = pieces.out();
  const std::function<void()> grown = [&pieces] { (void)pieces.Flush(); };
  out += title;
  out += " (" + std::to_string(list.ListCount()) + "):\n";
  for (int i = 0; i < list.ListCount(); ++i) {
    if (!pieces.Flush()) return false;
    const PictureList::Entry& entry = list.EntryAt(i);
    std::string status = LinkStatusName(entry.status);
    status.resize(10, ' ');
    out += "  " + status;
    if (entry.text.empty()) {
      out += "(empty reference)";
    } else {
      AppendTerminalSafeText(out, entry.text, grown);
    }
    if (images != nullptr &&
        static_cast<std::size_t>(i) < images->alt_list.size()) {
      out += "\n            ";
      AppendTerminalSafeText(out, images->alt_list[static_cast<std::size_t>(i)],
                             grown);
    }
    if (CountsAsMissing(entry, images != nullptr) &&
        !entry.resolved_path.empty()) {
      out += "\n            looked for ";
      AppendTerminalSafeText(out, entry.resolved_path, grown);
      if (entry.note != StatusNote::kNone) {
        out +=
            std::string(" (") + LinkStatusWords(entry.status, entry.note) + ")";
      }
    }
    const platform::RemoteResult* checked =
        remote != nullptr ? remote->Find(entry.text) : nullptr;
    if (checked != nullptr) {
      out += "\n            " + TerminalText(checked->words);
    }
    out += '\n';
  }
  return true;
}

}  // namespace

void ForEachUtf8Piece(std::string_view bytes,
                      const std::function<void(std::string_view)>& piece) {
  // The whole decides the encoding. Bytes judged UTF-8 are their own text,
  // handed on in place; a part then never ends inside a UTF-8 sequence (a
  // windows-1252 byte is a character of its own).
  const DocumentEncoding encoding = DetectEncoding(bytes);
  if (bytes.size() <= kUtf8Part) {
    if (encoding == DocumentEncoding::kUtf8) {
      piece(bytes);
    } else {
      piece(Utf8FromBytes(bytes, encoding));
    }
    return;
  }
  std::size_t at = 0;
  while (at < bytes.size()) {
    std::size_t end = std::min(bytes.size(), at + kUtf8Part);
    if (encoding == DocumentEncoding::kUtf8) {
      while (end < bytes.size() &&
             (static_cast<unsigned char>(bytes[end]) & 0xC0) == 0x80) {
        --end;
      }
    }
    const std::string_view part = bytes.substr(at, end - at);
    if (encoding == DocumentEncoding::kUtf8) {
      piece(part);
    } else {
      piece(Utf8FromBytes(part, encoding));
    }
    at = end;
  }
}

void AppendJsonString(std::string& out, std::string_view bytes,
                      const std::function<void()>& grown) {
  out += '"';
  // Most texts are short and plain ASCII: one piece, as it stands.
  if (bytes.size() <= kUtf8Part &&
      std::all_of(bytes.begin(), bytes.end(), [](char byte) {
        const auto c = static_cast<unsigned char>(byte);
        return c < 0x80 && !NeedsJsonEscape(c);
      })) {
    out.append(bytes);
    grown();
  } else {
    ForEachUtf8Piece(bytes, [&](std::string_view text) {
      AppendJsonEscaped(out, text);
      grown();
    });
  }
  out += '"';
}

void AppendTerminalSafeText(std::string& out, std::string_view bytes,
                            const std::function<void()>& grown) {
  ForEachUtf8Piece(bytes, [&](std::string_view text) {
    AppendTerminalEscaped(out, text);
    grown();
  });
}

std::string JsonString(std::string_view bytes) {
  std::string out;
  AppendJson(out, bytes);
  return out;
}

std::string TerminalSafeText(std::string_view bytes) {
  return TerminalText(bytes);
}

bool WriteJsonReport(const ScanResult& result, const RemoteVerdicts* remote,
                     const ReportPieces& write) {
  Pieces pieces(write);
  std::string& out = pieces.out();
  out += "{\"document\": ";
  AppendJson(out, result.document_path);
  out += ",\n \"links\": [";
  if (!AppendJsonEntries(pieces, result.links, nullptr, remote)) return false;
  out += "],\n \"images\": [";
  if (!AppendJsonEntries(pieces, result.images, &result.alt_list, remote)) {
    return false;
  }
  out += "]}\n";
  return pieces.Flush(true);
}

bool WriteTableReport(const ScanResult& result, const RemoteVerdicts* remote,
                      const ReportPieces& write) {
  Pieces pieces(write);
  std::string& out = pieces.out();
  out += "Document: " + TerminalText(result.document_path) + "\n";
  if (!AppendTableRows(pieces, "Links", result.links, nullptr, remote) ||
      !AppendTableRows(pieces, "Images", result.images, &result, remote)) {
    return false;
  }
  int missing = MissingLocalReferences(result);
  out += missing == 0
             ? std::string("Every local reference was found.\n")
             : std::to_string(missing) + " local reference(s) missing.\n";
  if (remote != nullptr) {
    int broken = BrokenRemoteReferences(result, *remote);
    out += broken == 0
               ? std::string("No checked remote reference is broken.\n")
               : std::to_string(broken) + " remote reference(s) broken.\n";
  }
  return pieces.Flush(true);
}

std::string JsonReport(const ScanResult& result, const RemoteVerdicts* remote) {
  std::string out;
  (void)WriteJsonReport(result, remote, [&](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

std::string TableReport(const ScanResult& result,
                        const RemoteVerdicts* remote) {
  std::string out;
  (void)WriteTableReport(result, remote, [&](std::string_view piece) {
    out += piece;
    return true;
  });
  return out;
}

// Counts entries, not distinct files: one missing file named by two links adds 2.
int MissingLocalReferences(const ScanResult& result) {
  int missing = 0;
  for (const PictureList::Entry& entry : result.links.Entries()) {
    missing += CountsAsMissing(entry, false);
  }
  for (const PictureList::Entry& entry : result.images.Entries()) {
    missing += CountsAsMissing(entry, true);
  }
  return missing;
}

int BrokenRemoteReferences(const ScanResult& result,
                           const RemoteVerdicts& remote) {
  return remote.BrokenCount({&result.links, &result.images});
}

}  // namespace skeinly::scan
