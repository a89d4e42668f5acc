#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scan/scan_report.h"

namespace skeinly::scan {
namespace {

// A text is UTF-8 when all of it is, else windows-1252 as a whole.
TEST(ScanReportTest, Utf8FromBytesKeepsValidTextAndReadsOtherTextAs1252) {
  // Bytes that windows-1252 leaves undefined keep their own value: in F4 90 80, F4 becomes U+00F4
  // and 90 becomes U+0090, while 80 is the euro sign, U+20AC.
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {"plain", "plain"},
      {"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",
       "caf\xC3\xA9 \xE2\x82\xAC "
       "\xF0\x9F\x98\x80"},
      {"caf\xE9", "caf\xC3\xA9"},                                    // é
      {"\x93q\x94 \x80", "\xE2\x80\x9Cq\xE2\x80\x9D \xE2\x82\xAC"},  // “q” €
      {"\xFF\xFE", "\xC3\xBF\xC3\xBE"},
      {"\xC0\xAF", "\xC3\x80\xC2\xAF"},                  // overlong "/"
      {"\xED\xA0\x81", "\xC3\xAD\xC2\xA0\xC2\x81"},      // a surrogate
      {"\xE2\x82", "\xC3\xA2\xE2\x80\x9A"},              // cut short
      {"\xF4\x90\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC"},  // > U+10FFFF
      // One bad byte makes the whole text windows-1252, its valid-looking
      // UTF-8 pair included.
      {"\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8FromBytes(c.bytes), c.text);
  }
}

TEST(ScanReportTest, JsonListsEntriesInOrderWithEscapes) {
  ScanResult result;
  result.document_path = "/web/a \"b\".htm";
  result.loaded = true;
  result.links.SetStatus(result.links.AddItem("x\\y\t.htm"), LinkStatus::Found);
  result.links.AddItem("mailto:me");
  result.images.SetStatus(result.images.AddItem("caf\xE9.gif"),
                          LinkStatus::NotFound);
  result.images.SetKind(0, HtmlReferenceKind::kSrcset);
  result.links.SetKind(result.links.AddItem(" a.htm?x=1&amp;y=2 "),
                       HtmlReferenceKind::kStylesheet);
  result.alt_list.push_back("ALT=\"\" HEIGHT=? WIDTH=?");
  EXPECT_EQ(JsonReport(result),
            "{\"document\": \"/web/a \\\"b\\\".htm\",\n"
            " \"links\": [\n"
            "  {\"reference\": \"x\\\\y\\u0009.htm\", \"kind\": \"link\", "
            "\"url\": \"x\\\\y\\u0009.htm\", \"status\": \"Found\"},\n"
            "  {\"reference\": \"mailto:me\", \"kind\": \"link\", "
            "\"url\": \"mailto:me\", \"status\": \"NoURL\"},\n"
            "  {\"reference\": \" a.htm?x=1&amp;y=2 \", \"kind\": "
            "\"stylesheet\", \"url\": \"a.htm?x=1&y=2\", \"status\": "
            "\"NoURL\"}],\n"
            " \"images\": [\n"
            "  {\"reference\": \"caf\xC3\xA9.gif\", \"kind\": \"srcset\", "
            "\"url\": \"caf\xC3\xA9.gif\", \"status\": \"NotFound\", "
            "\"attributes\": \"ALT=\\\"\\\" HEIGHT=? WIDTH=?\"}]}\n");

  ScanResult empty;
  EXPECT_EQ(JsonReport(empty),
            "{\"document\": \"\",\n \"links\": [],\n \"images\": []}\n");
}

// A large document's report arrives in pieces of about 64 KB that make the
// whole report, and nothing more is handed on once a piece is refused; so
// does the report of a document holding one reference of a megabyte, whose
// text is handed on as it is converted.
TEST(ScanReportTest, ReportsArriveInPiecesAndStopAtARefusal) {
  ScanResult many;
  many.document_path = "/web/big.htm";
  for (int i = 0; i < 5000; ++i) {
    many.links.AddItem("page" + std::to_string(i) + ".htm");
    many.images.AddItem("p" + std::to_string(i) + ".gif");
    many.alt_list.push_back("ALT=\"picture " + std::to_string(i) + "\"");
  }
  ScanResult one_long;
  one_long.document_path = "/web/long.htm";
  std::string reference;
  while (reference.size() < (std::size_t{1} << 20))
    reference += "caf\xC3\xA9\"/";
  one_long.links.AddItem(reference);
  one_long.images.AddItem(reference);
  one_long.alt_list.push_back("ALT=\"" + reference + "\"");
  struct Document {
    const char* name;
    const ScanResult& result;
    std::size_t largest_piece;
  } documents[] = {{"many references", many, std::size_t{66} << 10},
                   {"one long reference", one_long, std::size_t{200} << 10}};
  for (const Document& document : documents) {
    struct Form {
      const char* name;
      bool (*write)(const ScanResult&, const RemoteVerdicts*,
                    const ReportPieces&);
    } forms[] = {{"json", WriteJsonReport}, {"table", WriteTableReport}};
    for (const Form& form : forms) {
      SCOPED_TRACE(std::string(document.name) + ", " + form.name);
      std::string joined;
      int pieces = 0;
      EXPECT_TRUE(
          form.write(document.result, nullptr, [&](std::string_view piece) {
            EXPECT_LE(piece.size(), document.largest_piece);
            joined += piece;
            ++pieces;
            return true;
          }));
      EXPECT_EQ(joined, form.write == WriteJsonReport
                            ? JsonReport(document.result)
                            : TableReport(document.result));
      EXPECT_GT(pieces, 3);

      int asked = 0;
      EXPECT_FALSE(form.write(document.result, nullptr, [&](std::string_view) {
        ++asked;
        return false;
      }));
      EXPECT_EQ(asked, 1);
    }
  }
}

// A long text converted a piece at a time gives what it gives converted
// whole: the pieces never part a UTF-8 sequence (of 2, 3 or 4 bytes, cut
// at every offset), and a text that is not UTF-8 as a whole is windows-1252
// in every piece, though a piece alone would be valid UTF-8.
// Escapes at either end, side by side and alone, between runs of plain
// text; the same whether the text is written at once or in pieces.
TEST(ScanReportTest, JsonStringsEscapeQuotesBackslashesAndControls) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"", R"("")"},
      {"plain", R"("plain")"},
      {"\"", R"("\"")"},
      {"\\\"", R"("\\\"")"},
      {"\"a\\", R"("\"a\\")"},
      {std::string_view("\0\x1f \x7f", 4), "\"\\u0000\\u001f \x7f\""},
      {"a\nb\r\tc", R"("a\u000ab\u000d\u0009c")"},
  };
  for (const auto& [bytes, json] : cases) {
    EXPECT_EQ(JsonString(bytes), json) << bytes;
    std::string appended;
    AppendJsonString(appended, bytes, [] {});
    EXPECT_EQ(appended, json) << bytes;
  }
}

TEST(ScanReportTest, LongTextsConvertedInPiecesAsWhole) {
  const std::string long_run(std::size_t{200} << 10, 'a');
  std::vector<std::string> texts;
  for (std::size_t shift = 0; shift < 4; ++shift) {
    std::string text(shift, 'x');
    while (text.size() < (std::size_t{300} << 10)) {
      text += "\xC3\xA9\xE2\x80\xAE\xF0\x9D\x84\x9E\"\\\x01\xC2\x85";
    }
    texts.push_back(text);
  }
  texts.push_back(long_run + "caf\xC3\xA9" + long_run + "\xE9");  // 1252
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.size());
    int grown = 0;
    std::string json = "[";
    AppendJsonString(json, text, [&] { ++grown; });
    EXPECT_EQ(json, "[" + JsonString(text));
    EXPECT_GT(grown, 2);
    std::string shown;
    AppendTerminalSafeText(shown, text, [] {});
    EXPECT_EQ(shown, TerminalSafeText(text));
  }
}

TEST(ScanReportTest, OnlyLocalReferencesCountAsMissing) {
  ScanResult result;
  result.links.AddItem("http://example.org/");  // NoURL
  result.links.SetStatus(result.links.AddItem("a.htm"), LinkStatus::Found);
  // NotFound alone does not make a reference missing: this one is remote by its text, so the count
  // stays 0.
  result.images.SetStatus(result.images.AddItem("http://example.org/a.gif"),
                          LinkStatus::NotFound);
  EXPECT_EQ(MissingLocalReferences(result), 0);
  // An empty reference is classified as a file, not as remote, so it counts. With b.gif that makes
  // 2.
  result.links.SetStatus(result.links.AddItem(""), LinkStatus::NotFound);
  result.images.SetStatus(result.images.AddItem("b.gif"), LinkStatus::NotFound);
  EXPECT_EQ(MissingLocalReferences(result), 2);
  EXPECT_NE(TableReport(result).find("2 local reference(s) missing."),
            std::string::npos);
}

TEST(ScanReportTest, TableShowsControlCharactersInsteadOfSendingThem) {
  ScanResult result;
  result.document_path = "/web/a\x1b]0;title\x07.htm";
  // The lone 9D byte is not valid UTF-8, so the whole text is read as windows-1252 and the byte
  // becomes the control U+009D, shown as \x9D.
  result.links.SetStatus(result.links.AddItem("\x1b[2Jx.htm\x9d"),
                         LinkStatus::Found);
  result.images.SetStatus(result.images.AddItem("caf\xE9.gif"),
                          LinkStatus::Found);
  // The CR and LF must come out escaped, or one image's attributes would spread over several rows.
  result.alt_list.push_back("ALT=\"a\"\r\n WIDTH=1\x7f HEIGHT=2");
  EXPECT_EQ(TableReport(result),
            "Document: /web/a\\x1B]0;title\\x07.htm\n"
            "Links (1):\n"
            "  Found     \\x1B[2Jx.htm\\x9D\n"
            "Images (1):\n"
            "  Found     caf\xC3\xA9.gif\n"
            "            ALT=\"a\"\\x0D\\x0A WIDTH=1\\x7F HEIGHT=2\n"
            "Every local reference was found.\n");

  // Bidirectional controls and separators show as their code points, so a
  // reference cannot pass for another; other characters stay as they are.
  const struct {
    // A literal is split where a hex digit follows a hex escape: \xA6 directly before b would be
    // read as one longer escape.
    const char* bytes;
    const char* shown;
  } invisible[] = {
      {"photo\xE2\x80\xAEgif.exe", "photo\\u202Egif.exe"},
      {"a\xE2\x81\xA6"
       "b\xE2\x81\xA9"
       "c",
       "a\\u2066b\\u2069c"},
      {"\xE2\x80\x8F\xD8\x9C\xE2\x80\xA8", "\\u200F\\u061C\\u2028"},
      {"\xE2\x80\x94 \xD8\xA8 \xE2\x82\xAC",
       "\xE2\x80\x94 \xD8\xA8 \xE2\x82\xAC"},
      {"\xE2\x8D", "\xC3\xA2\\x8D"},  // cut short: read as windows-1252
  };
  for (const auto& c : invisible) {
    EXPECT_EQ(TerminalSafeText(c.bytes), c.shown) << c.shown;
  }
}

}  // namespace
}  // namespace skeinly::scan
