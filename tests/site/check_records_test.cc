#include "site/check_records.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace skeinly::site {
namespace {

using scan::HtmlReferenceKind;

std::string Shown(FindingKind kind, const std::string& subject,
                  const std::string& advice, std::uint32_t line,
                  std::uint32_t column, const std::string& reference,
                  std::optional<HtmlReferenceKind> use) {
  return std::to_string(static_cast<int>(kind)) + "|" + subject + "|" + advice +
         "|" + std::to_string(line) + ":" + std::to_string(column) + "|" +
         reference + "|" + (use ? std::to_string(static_cast<int>(*use)) : "-");
}

// A document's findings read back place by place as they were given,
// though places that give the same text one after another, or in turns,
// share it, and their advices are shared among texts: texts that differ in
// any part stay apart, a text or an advice seen again after many others is
// given again, a reference written as its subject reads as written, and a
// copy reads the same.
TEST(RecordFindingsTest, ReadsBackEveryPlaceAsGiven) {
  const auto link = HtmlReferenceKind::kLink;
  const auto image = HtmlReferenceKind::kImage;
  std::vector<RawFinding> given = {
      {FindingKind::kUnreadable, "a.htm", "no permission", 0, 0, {}, {}},
      {FindingKind::kMissingFile, "gone.htm", "no such file", 1, 5, "gone.htm",
       link},
      {FindingKind::kMissingFile, "gone.htm", "no such file", 2, 5, "gone.htm",
       link},
      // The same subject written another way.
      {FindingKind::kMissingFile, "gone.htm", "no such file", 3, 5,
       "./gone.htm", link},
      // Same kind, subject and reference, other advice; other use.
      {FindingKind::kWorksOnlyHere, "A.htm", "write it as A.htm", 6, 2, "a.htm",
       link},
      {FindingKind::kWorksOnlyHere, "A.htm", "write it as a/A.htm", 6, 9,
       "a.htm", link},
      {FindingKind::kWorksOnlyHere, "A.htm", "write it as a/A.htm", 7, 9,
       "a.htm", HtmlReferenceKind::kStylesheet},
      // The first place's text again, after more than a few others.
      {FindingKind::kMissingFile, "gone.htm", "no such file", 8, 5, "gone.htm",
       link},
  };
  // One image's three findings, twice over: in turns.
  for (const std::uint32_t line : {4u, 5u}) {
    for (const auto& [kind, advice] :
         {std::pair{FindingKind::kMissingFile, "no such file"},
          {FindingKind::kImageWithoutAlt, "add an ALT text"},
          {FindingKind::kImageWithoutSize, "add HEIGHT and WIDTH"}}) {
      given.insert(given.end() - 4,
                   {kind, "x.gif", advice, line, 1, "x.gif", image});
    }
  }
  // More advices than a document is looked at for, one of them again.
  for (const int n : {0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                      11, 12, 13, 14, 15, 16, 17, 18, 19, 3, 17}) {
    given.insert(given.end() - 4,
                 {FindingKind::kWorksOnlyHere, "w.htm",
                  "write it as W" + std::to_string(n) + ".htm", 9,
                  static_cast<std::uint32_t>(n + 1), "w.htm", link});
  }
  std::vector<std::string> expected;
  RecordFindings findings;
  // Given in turns as the record's own texts and as texts another holds.
  for (std::size_t i = 0; i < given.size(); ++i) {
    const RawFinding& raw = given[i];
    expected.push_back(Shown(raw.kind, raw.subject, raw.advice, raw.line,
                             raw.column, raw.reference, raw.reference_kind));
    if (i % 2 == 0) {
      findings.push_back(raw);
    } else {
      findings.Append({raw.kind, raw.subject, raw.advice, raw.line, raw.column,
                       raw.reference, raw.reference_kind});
    }
  }
  const RecordFindings copy = findings;
  for (const RecordFindings* read :
       {static_cast<const RecordFindings*>(&findings), &copy}) {
    std::vector<std::string> shown;
    for (const RecordFindings::View place : *read) {
      shown.push_back(Shown(place.kind, place.subject, place.advice, place.line,
                            place.column, place.reference,
                            place.reference_kind));
    }
    EXPECT_EQ(shown, expected);
  }
  findings.clear();
  EXPECT_TRUE(findings.empty());
  findings.push_back(given[1]);
  ASSERT_EQ(findings.size(), 1u);
  EXPECT_EQ(findings[0].subject, "gone.htm");
}

// Taking the places hands each text over whole and tells at which place no
// later one reads it, so a text moved from there is never read empty.
TEST(RecordFindingsTest, TakingTellsEachTextsLastPlace) {
  const auto link = HtmlReferenceKind::kLink;
  RecordFindings findings;
  for (const char* reference : {"a.htm", "a.htm", "b.htm", "a.htm", "b.htm"}) {
    findings.push_back({FindingKind::kMissingFile, reference, "no such file", 1,
                        1, reference, link});
  }
  std::vector<std::string> taken;
  findings.TakeEach([&](RecordFindings::Taken place) {
    taken.push_back(place.reference + (place.last ? " last" : ""));
    if (place.last) std::string moved = std::move(place.reference);
  });
  EXPECT_EQ(taken, (std::vector<std::string>{"a.htm", "a.htm", "b.htm",
                                             "a.htm last", "b.htm last"}));
}

// A document's anchors: each is found, and nothing else is, neither a
// prefix nor a longer text nor one between two of them.
TEST(SortedTextsTest, FindsExactlyItsTexts) {
  const std::vector<std::vector<std::string>> sets = {
      {},
      {""},
      {"a"},
      {"", "a", "ab", "b", "s10", "s2", "z\xff"},
  };
  const std::vector<std::string> others = {
      "", "a", "aa", "ab", "abc", "b", "s1", "s10", "s2", "s3", "z", "z\xff"};
  for (const std::vector<std::string>& set : sets) {
    const SortedTexts texts(set);
    for (const std::string& text : others) {
      const bool held = std::find(set.begin(), set.end(), text) != set.end();
      EXPECT_EQ(texts.Contains(text), held)
          << "\"" << text << "\" in a set of " << set.size();
    }
  }
  EXPECT_FALSE(SortedTexts().Contains(""));
}

}  // namespace
}  // namespace skeinly::site
