/*
 * Checks the way from text to key presses: key notation is parsed into steps of modifiers and a
 * key, UTF-8 is decoded into code points, and code points become keysyms. Bad input gives nullopt
 * from the parser and the decoder, and 0 from the keysym mapping. File names that must not be
 * typed are refused as a whole.
 */
#include "platform/key_notation.h"

#include <string>

#include <gtest/gtest.h>

namespace skeinly::platform {
namespace {

// For ASCII only: there the keysym equals the character code, while a negative char would turn
// into a huge number.
constexpr std::uint32_t K(char c) { return static_cast<std::uint32_t>(c); }

// Modifiers gather until the next key and hold for that key alone: "%FO" is Alt+f, then a plain o.
// Capital letters become small ones, without Shift.
TEST(ParseKeyNotationTest, ParsesEditorCommands) {
  struct Case {
    std::string_view notation;
    std::vector<KeyStep> want;
  } cases[] = {
      {"%FO", {{kAltKey, K('f')}, {0, K('o')}}},
      {"^V", {{kCtrlKey, K('v')}}},
      {"%WT", {{kAltKey, K('w')}, {0, K('t')}}},
      {"~", {{0, kKeyReturn}}},
      {"^+%s~", {{kCtrlKey | kShiftKey | kAltKey, K('s')}, {0, kKeyReturn}}},
      {"+{TAB}", {{kShiftKey, kKeyTab}}},
      {"{~}{%}{^}{+}{{}{}}",
       {{0, K('~')},
        {0, K('%')},
        {0, K('^')},
        {0, K('+')},
        {0, K('{')},
        {0, K('}')}}},
      {"^{F12}{ESC}", {{kCtrlKey, 0xffc9}, {0, kKeyEscape}}},
      {"a 1", {{0, K('a')}, {0, K(' ')}, {0, K('1')}}},
      {"", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ParseKeyNotation(c.notation), c.want) << c.notation;
  }
}

TEST(ParseKeyNotationTest, RejectsMalformedNotation) {
  for (std::string_view bad : {"%", "^V+", "{", "{ENTER", "{}", "}", "{NOPE}",
                               "{F0}", "{F13}", "%(FO)", "\xc3\xa9", "a\tb"}) {
    EXPECT_EQ(ParseKeyNotation(bad), std::nullopt) << bad;
  }
}

TEST(DecodeUtf8Test, DecodesAndRejects) {
  EXPECT_EQ(DecodeUtf8("a~%+^{}"),
            (std::vector<std::uint32_t>{'a', '~', '%', '+', '^', '{', '}'}));
  EXPECT_EQ(DecodeUtf8("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80"),
            (std::vector<std::uint32_t>{0xe9, 0x20ac, 0x1f600}));
  // In order: two sequences cut short, an overlong form, a surrogate, a value above U+10FFFF, a
  // lone continuation byte and a byte UTF-8 never uses.
  for (std::string_view bad : {"\xc3", "\xe2\x82", "\xc0\xaf", "\xed\xa0\x80",
                               "\xf4\x90\x80\x80", "\x80", "\xff"}) {
    EXPECT_EQ(DecodeUtf8(bad), std::nullopt) << ::testing::PrintToString(bad);
  }
}

TEST(KeysymForCodePointTest, MapsLatin1UnicodeAndControls) {
  EXPECT_EQ(KeysymForCodePoint('~'), K('~'));
  EXPECT_EQ(KeysymForCodePoint(0xe9), 0xe9u);
  // Beyond Latin-1 the keysym is the code point plus 0x1000000.
  EXPECT_EQ(KeysymForCodePoint(0x20ac), 0x10020acu);
  EXPECT_EQ(KeysymForCodePoint('\n'), kKeyReturn);
  EXPECT_EQ(KeysymForCodePoint('\t'), kKeyTab);
  EXPECT_EQ(KeysymForCodePoint(0x07), 0u);
  EXPECT_EQ(KeysymForCodePoint(0x85), 0u);
}

TEST(IsTypableFileNameTest, RefusesControlsAndBrokenUtf8) {
  EXPECT_TRUE(IsTypableFileName("/site/new page ~%+^{}\xc3\xa9.htm"));
  // Besides controls and broken UTF-8, this covers U+202E and U+2066, which change the direction
  // of the text shown, and the double quote.
  for (std::string_view bad :
       {"/site/a\nb.htm", "/site/a\tb.htm", "/site/a\rb.htm",
        "/site/\xc2\x85.htm", "/site/\x7f.htm", "/site/\xc3.htm",
        "/site/photo\xe2\x80\xaegif.exe", "/site/\xe2\x81\xa6x.htm",
        "/site/say \"hi\".htm"}) {
    EXPECT_FALSE(IsTypableFileName(bad)) << ::testing::PrintToString(bad);
  }
}

}  // namespace
}  // namespace skeinly::platform
