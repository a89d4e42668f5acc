/*
 * Checks how the answers from remote addresses are worked into a site report. One report of mixed
 * findings first yields the addresses to ask, then takes in a table of verdicts keyed by those
 * addresses. The comparison at the end covers which findings vanish, which change kind or advice,
 * and their new order.
 */
#include "site/site_remote.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace skeinly::site {
namespace {

using platform::RemoteVerdict;

// The advice starts empty, so whatever advice a finding carries later came from its verdict.
Finding Remote(std::string subject, std::string document) {
  return {FindingKind::kRemoteNotChecked,
          subject,
          {},
          {{document, 1, 1, subject, scan::HtmlReferenceKind::kLink}}};
}

TEST(SiteRemoteTest, VerdictsTurnNotCheckedFindingsIntoWhatTheAuthorMustDo) {
  SiteReport report;
  report.findings = {
      {FindingKind::kMissingFile,
       "gone.htm",
       "no such file",
       {{"index.htm", 2, 3, "gone.htm", scan::HtmlReferenceKind::kLink}}},
      Remote("http://h.test/ok", "index.htm"),
      Remote("http://h.test/ok#part", "a.htm"),
      Remote("https://a.test/old", "index.htm"),
      Remote("https://h.test/dead", "a.htm"),
      Remote("https://h.test/later", "a.htm"),  // cancelled before its verdict
      Remote("mailto:ann@example.org", "a.htm"),
  };
  // Six remote findings give four addresses: the one with #part shares its page's entry, and the
  // mailto one is left out.
  EXPECT_EQ(RemoteAddresses(report),
            (std::vector<std::string>{"http://h.test/ok", "https://a.test/old",
                                      "https://h.test/dead",
                                      "https://h.test/later"}));

  scan::RemoteVerdicts verdicts;
  // Stored once without a fragment, this verdict removes both the plain finding and the #part one.
  verdicts.Store("http://h.test/ok",
                 {RemoteVerdict::Reachable, 200, "", "reachable (200)"});
  verdicts.Store("https://a.test/old",
                 {RemoteVerdict::MovedPermanently, 200, "https://a.test/new",
                  "moved permanently to ..."});
  verdicts.Store("https://h.test/dead",
                 {RemoteVerdict::Broken, 404, "", "broken (404 Not Found)"});
  ApplyRemoteVerdicts(report, verdicts);

  // The broken link comes before the moved one, though the report listed them the other way round.
  struct Expected {
    FindingKind kind;
    std::string subject, advice, document;
  } expected[] = {
      {FindingKind::kMissingFile, "gone.htm", "no such file", "index.htm"},
      {FindingKind::kRemoteNotChecked, "https://h.test/later", "", "a.htm"},
      {FindingKind::kRemoteNotChecked, "mailto:ann@example.org", "", "a.htm"},
      {FindingKind::kRemoteBroken, "https://h.test/dead",
       "broken (404 Not Found)", "a.htm"},
      {FindingKind::kRemoteMoved, "https://a.test/old",
       "link to https://a.test/new instead", "index.htm"},
  };
  // Must stop the test on a mismatch, since the loop indexes both lists by the same i.
  ASSERT_EQ(report.findings.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].subject);
    EXPECT_EQ(report.findings[i].kind, expected[i].kind);
    EXPECT_EQ(report.findings[i].subject, expected[i].subject);
    EXPECT_EQ(report.findings[i].advice, expected[i].advice);
    ASSERT_EQ(report.findings[i].places.size(), 1u);
    EXPECT_EQ(report.findings[i].places[0].document, expected[i].document);
  }
  EXPECT_TRUE(AnyRemoteBroken(report));
}

}  // namespace
}  // namespace skeinly::site
