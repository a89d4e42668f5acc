/*
 * Checks that values can be read from and written into the text of .ini files while everything
 * around them stays byte for byte the same. Whole files are compared with stored results, and
 * single values, damaged input and unusable names are tried on text built in the code. The
 * functions under test take text and return text, so only the fixtures are read from disk. Most
 * tests write a value and read it back, so reader and writer must agree on quoting and escaping.
 */
#include "platform/ini_text.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace skeinly::platform {
namespace {

// Opened in binary so that CR, LF and a byte order mark reach the test unchanged. A missing file
// is reported by name and then read as empty text.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(SKEINLY_TEST_DATA) + "/platform/ini/" + name,
                   std::ios::binary);
  EXPECT_TRUE(in) << name;
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Each .ini file is changed by the writes and must then equal its .ref file
// byte for byte; the reads are checked on the .ini first.
struct FileCase {
  const char* name;
  std::vector<ProfileEntry> reads;  // value = what must be read
  std::vector<ProfileEntry> writes;
};

// The name selects both the .ini and the .ref file. Where a key or section occurs twice, the first
// value is the one read: "duplicates" expects "first". Writes may add keys and whole sections, as
// "New" does in the first case.
const FileCase kFileCases[] = {
    {"foreign",
     {{"TagInfo", "Mail", "old@example.org"},
      {"TAGINFO", "unknown", "kept as it is"},
      {"Applications", "Editor", "/opt/My Editor/edit"},
      {"Applications", "Browser", "quoted by someone else"}},
     {{"TagInfo", "Mail", "new@example.org"},
      {"TagInfo", "Name", "Ann Example"},
      {"Applications", "Browser", "quoted by someone else"},
      {"Applications", "TextEditor", "  two spaces"},
      {"New", "Key", ""}}},
    {"crlf",
     {{"TagInfo", "Name", "old"}, {"Applications", "Editor", "ed"}},
     {{"TagInfo", "Name", "new"},
      {"TagInfo", "Mail", "a@b"},
      {"Applications", "Browser", "br"},
      {"Extra", "K", "v"}}},
    {"crlf_cut",  // the last line ends between CR and LF
     {{"TagInfo", "Name", "old"}},
     {{"TagInfo", "Name", "new"}, {"TagInfo", "Mail", "m"}}},
    {"bom",
     {{"TagInfo", "Name", "Zo\xC3\xAB"}},
     {{"TagInfo", "Mail", "z@example.org"}}},
    {"duplicates",
     {{"TagInfo", "Name", "first"}, {"TagInfo", "Mail", "second section"}},
     {{"TagInfo", "Name", "changed"},
      {"TagInfo", "Extra", "new"},
      {"TagInfo", "Mail", "changed too"}}},
    {"header_last", {}, {{"TagInfo", "Name", "x"}}},
};

TEST(IniTextTest, FilesReadAndChangeOnlyTheirKeys) {
  for (const FileCase& c : kFileCases) {
    SCOPED_TRACE(c.name);
    const std::string input = Fixture(std::string(c.name) + ".ini");
    for (const ProfileEntry& read : c.reads) {
      EXPECT_EQ(FindProfileValue(input, read.section, read.key), read.value)
          << read.key;
    }
    // All writes of a case go in with one call, so the .ref file shows their combined result.
    const auto output = SetProfileValues(input, c.writes);
    ASSERT_TRUE(output.has_value());
    EXPECT_EQ(*output, Fixture(std::string(c.name) + ".ref"));
    for (const ProfileEntry& write : c.writes) {
      EXPECT_EQ(FindProfileValue(*output, write.section, write.key),
                write.value);
    }
    // Writing the same values again changes nothing.
    EXPECT_EQ(SetProfileValues(*output, c.writes), *output);
  }
}

TEST(IniTextTest, EveryValueReadsBackExactly) {
  const std::string values[] = {
      "",
      "plain",
      "  leading blanks",
      "trailing blanks \t",
      "\"quoted\"",
      "\"",
      "\"half",
      "a=b;c#d",
      "; looks like a comment",
      "# so does this",
      "[Section]",
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE2\x82\xAC",
      "two\nlines",
      "crlf\r\nand lone cr\r",
      "tab\tinside",
      "C:\\new\\x41 stays",
      "ends with a backslash\\",
      "\"\\n\" literally",
      std::string(300, 'v'),
      std::string("nul\0byte", 8),
      "\x7F\x01",
      "\xFF\xFE not UTF-8",
  };
  // Has exactly two line ends, the number expected after each write. A value such as "two\nlines"
  // must therefore be stored in escaped form, or the count would be 3.
  const std::string file = "[TagInfo]\nName=old\n";
  for (const std::string& value : values) {
    SCOPED_TRACE(value);
    const auto written = SetProfileValues(file, {{"TagInfo", "Name", value}});
    ASSERT_TRUE(written.has_value());
    // Read back under another letter case than it was written with, so each value also tests that
    // names are matched without regard to case.
    EXPECT_EQ(FindProfileValue(*written, "taginfo", "NAME"), value);
    // The value stays on the one line it replaced.
    EXPECT_EQ(std::count(written->begin(), written->end(), '\n'), 2);
  }
}

TEST(IniTextTest, BadBytesAroundAreKeptAndNeverMistaken) {
  // The length is given because the text contains NUL bytes, at which a plain C string would end.
  // All 11 bytes count, including the last NUL.
  std::string junk("\0\x01\xFF[\x80 =\r\r\n\0", 11);
  junk += std::string(1 << 20, 'x') + "=1\n";  // a very long line
  // A name with a NUL inside is a different section from "TagInfo". Its Name must be neither found
  // nor changed, although it comes before the real one.
  junk += std::string("[TagInfo\0]\nName=in a section with a NUL\n", 40);
  const std::string text = junk + "[TagInfo]\nName=found\n[Other]\n" + junk;

  EXPECT_EQ(FindProfileValue(text, "TagInfo", "Name"), "found");
  // The replaced line keeps its own LF; only the added Mail line takes its ending from the first
  // line of the text.
  const auto written = SetProfileValues(
      text, {{"TagInfo", "Name", "new"}, {"TagInfo", "Mail", "m"}});
  ASSERT_TRUE(written.has_value());
  // The first line ends with CRLF, so the new line does too.
  EXPECT_TRUE(*written ==
              junk + "[TagInfo]\nName=new\nMail=m\r\n[Other]\n" + junk);
}

TEST(IniTextTest, NamesThatCannotBeWrittenAreRefused) {
  // Each name would be lost or read differently once written: "]" closes a section header, "="
  // ends a key, a line break splits the line, and outer blanks do not count as part of a name.
  const ProfileEntry bad[] = {
      {"", "Key", "v"},     {"Sec", "", "v"},      {"A]B", "Key", "v"},
      {"Sec", "K=ey", "v"}, {"Sec", "K\ney", "v"}, {" Sec", "Key", "v"},
      {"Sec", "Key ", "v"},
  };
  for (const ProfileEntry& entry : bad) {
    // The first entry is valid and the second is not. One bad name refuses the whole call, so no
    // half-changed text is returned.
    EXPECT_FALSE(
        SetProfileValues("[Sec]\nKey=old\n", {{"Sec", "Key", "ok"}, entry})
            .has_value())
        << entry.section << "/" << entry.key;
  }
}

}  // namespace
}  // namespace skeinly::platform
