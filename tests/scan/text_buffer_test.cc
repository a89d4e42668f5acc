#include "scan/text_buffer.h"

#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_file_system.h"

namespace skeinly::scan {
namespace {

std::vector<std::size_t> WalkEnds(TextBuffer& buffer, std::string target) {
  std::vector<std::size_t> ends;
  buffer.SetSearchTarget(std::move(target));
  buffer.SetCaretOffset(0);
  for (buffer.FindNext(); buffer.MatchFound(); buffer.FindNext()) {
    EXPECT_EQ(buffer.CaretOffset(), buffer.SelectionEnd());
    ends.push_back(buffer.SelectionEnd());
  }
  return ends;
}

TEST(TextBufferTest, WalkVisitsEveryOccurrenceOnceIgnoringAsciiCase) {
  struct Case {
    std::string text;
    std::string target;
    std::vector<std::size_t> ends;
  } cases[] = {
      {"<A HREF=\"a\"><a href=\"b\"><A href=\"c\">", "<A HREF=\"", {9, 21, 33}},
      {"no target here", "<A HREF=\"", {}},
      {"aaaa", "aa", {2, 4}},  // a match resumes after the previous one
      {"BACKGROUND=\"x\" background=\"y\"", "BACKGROUND=\"", {12, 27}},
      // Bytes above 127 are never folded: \xC9 is not a capital \xE9.
      {"caf\xC9 caf\xE9", "caf\xE9", {9}},
      {"", "x", {}},
  };
  for (const Case& c : cases) {
    TextBuffer buffer;
    buffer.SetText(c.text);
    EXPECT_EQ(WalkEnds(buffer, c.target), c.ends) << c.text;
  }
}

TEST(TextBufferTest, MissKeepsCaretAndSelectionAndEmptyTargetNeverMatches) {
  TextBuffer buffer;
  buffer.SetText("one two one");
  buffer.SetSearchTarget("ONE");
  buffer.FindNext();
  buffer.FindNext();
  ASSERT_TRUE(buffer.MatchFound());
  EXPECT_EQ(buffer.SelectionStart(), 8u);
  buffer.FindNext();
  EXPECT_FALSE(buffer.MatchFound());
  EXPECT_EQ(buffer.CaretOffset(), 11u);
  EXPECT_EQ(buffer.SelectedText(), "one");

  buffer.SetSearchTarget("");
  buffer.SetCaretOffset(0);
  buffer.FindNext();
  EXPECT_FALSE(buffer.MatchFound());
  buffer.Find(true);
  EXPECT_FALSE(buffer.MatchFound());
}

TEST(TextBufferTest, FindWholeTextPrefersExactCaseElseFirstOccurrence) {
  TextBuffer buffer;
  buffer.SetText("<img SRC=\"a\"> <IMG SRC=\"a\"> <img src=\"a\">");
  buffer.SetCaretOffset(30);
  buffer.SetSearchTarget("<IMG SRC=\"a\"");
  buffer.Find(true);
  ASSERT_TRUE(buffer.MatchFound());
  EXPECT_EQ(buffer.SelectionStart(), 14u);

  buffer.SetSearchTarget("<Img Src=\"a\"");
  buffer.Find(true);
  ASSERT_TRUE(buffer.MatchFound());
  EXPECT_EQ(buffer.SelectionStart(), 0u);

  // Off: the next occurrence after the caret.
  buffer.SetSearchTarget(">");
  buffer.Find(false);
  ASSERT_TRUE(buffer.MatchFound());
  EXPECT_EQ(buffer.CaretOffset(), 13u);
}

// The search is checked against a plain byte-by-byte search on texts built
// from few symbols, so that near-matches, both letter cases of the first
// byte and matches at the very end are frequent; the long texts cross the
// window the two-case search works in.
TEST(TextBufferTest, FindIgnoringCaseAgreesWithPlainSearch) {
  auto fold = [](char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
  };
  auto plain = [&](std::string_view hay, std::string_view needle,
                   std::size_t from) {
    if (needle.empty()) return std::string_view::npos;
    for (std::size_t i = from; i + needle.size() <= hay.size(); ++i) {
      std::size_t k = 0;
      while (k < needle.size() && fold(hay[i + k]) == fold(needle[k])) ++k;
      if (k == needle.size()) return i;
    }
    return std::string_view::npos;
  };
  std::mt19937 random(7);
  const std::string symbols = "bB<\"a=";
  for (int round = 0; round < 400; ++round) {
    std::size_t length = round % 40 == 0 ? 150000 : random() % 60;
    std::string text;
    for (std::size_t i = 0; i < length; ++i) {
      // Long texts are mostly filler, so a first byte can be far away.
      text += (length > 1000 && random() % 5000 != 0)
                  ? 'x'
                  : symbols[random() % symbols.size()];
    }
    // Short needles, and long ones (past the word-wise compare) planted in
    // the text in mixed letter case, one byte sometimes changed.
    std::size_t needle_length =
        round % 3 == 0 ? 4 + random() % 40 : 1 + random() % 3;
    std::string needle;
    for (std::size_t i = 0; i < needle_length; ++i) {
      needle += symbols[random() % symbols.size()];
    }
    if (needle_length > 3 && text.size() > needle_length) {
      for (int copy = 0; copy < 3; ++copy) {
        std::string planted = needle;
        for (char& c : planted) {
          if (random() % 2) c = (c == 'b') ? 'B' : (c == 'B') ? 'b' : c;
        }
        if (random() % 3 == 0) planted[random() % planted.size()] = 'x';
        text.replace(random() % (text.size() - needle_length), needle_length,
                     planted);
      }
    }
    std::size_t from = length == 0 ? 0 : random() % (length + 1);
    ASSERT_EQ(FindIgnoringCase(text, needle, from), plain(text, needle, from))
        << "round " << round << " needle " << needle;
  }
}

TEST(TextBufferTest, SelectedTextReplacesOnlyTheSelectionByteExactly) {
  TextBuffer buffer;
  const std::string text("line\r\n<IMG SRC=\"a\" ALT=x>\r\n\xFF\0end", 32);
  buffer.SetText(text);
  buffer.SetSearchTarget("ALT=x");
  buffer.SetCaretOffset(0);
  buffer.FindNext();
  ASSERT_TRUE(buffer.MatchFound());
  buffer.SetSelectedText("ALT=\"longer\"");
  std::string expected = text;
  expected.replace(19, 5, "ALT=\"longer\"");
  EXPECT_EQ(buffer.WholeText(), expected);
  EXPECT_EQ(buffer.SelectedText(), "ALT=\"longer\"");
  EXPECT_EQ(buffer.CaretOffset(), 31u);
}

TEST(TextBufferTest, LoadAndSaveGoThroughTheFileSystem) {
  fakes::FakeFileSystem fs;
  std::string bytes("a\r\nb\0\xE9", 6);
  fs.AddFile("/site/index.htm", bytes);
  TextBuffer buffer(fs);
  ASSERT_TRUE(buffer.LoadFile("/site/index.htm"));
  EXPECT_EQ(buffer.WholeText(), bytes);
  EXPECT_EQ(buffer.LoadedPath(), "/site/index.htm");

  buffer.SetSelectionStart(0);
  buffer.SetSelectionEnd(1);
  buffer.SetSelectedText("A");
  ASSERT_TRUE(buffer.SaveFile("/site/index.htm"));
  EXPECT_EQ(fs.Content("/site/index.htm"), "A" + bytes.substr(1));

  // A failed save reports false and the file keeps its content.
  fs.FailWrites(true);
  buffer.SetText("lost?");
  EXPECT_FALSE(buffer.SaveFile("/site/index.htm"));
  EXPECT_EQ(fs.Content("/site/index.htm"), "A" + bytes.substr(1));

  // An unreadable file leaves the buffer empty.
  EXPECT_FALSE(buffer.LoadFile("/site/missing.htm"));
  EXPECT_EQ(buffer.TextLength(), 0u);
  EXPECT_EQ(buffer.LoadedPath(), "");
}

}  // namespace
}  // namespace skeinly::scan
