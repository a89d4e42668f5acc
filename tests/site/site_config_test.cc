/*
 * Tests how the text of a skeinly.toml turns into settings and then into the options of a check.
 * ParseSiteConfig gets a text and a path and returns either a config or a one-line error, so most
 * tests need no file; only the search through the folders above works on real ones. The last test
 * follows the whole way: parse, lay the command line's values over the file's with Overlay, then
 * hand the result to ApplyToCheck and ApplyToRemote. A key that is absent stays unset instead of
 * taking a default, and the overlay relies on this.
 */
#include "site/site_config.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "site/site_fixture.h"

namespace skeinly::site {
namespace {

using Strings = std::vector<std::string>;

// A row per key: the file, and what it must set.
TEST(SiteConfigTest, EachKeyIsRead) {
  using platform::HostHeader;
  using platform::StatusRange;
  // The fields differ in type, so each row brings its own check as a function. Comparing an
  // optional field with a plain value is false while it is unset, so one comparison shows both
  // that the key was read and what it holds.
  struct Case {
    const char* text;
    std::function<void(const SiteConfig&)> check;
  } cases[] = {
      {"exclude = [\"drafts/\", \"*.bak\"]",
       [](const SiteConfig& c) {
         EXPECT_EQ(c.exclude, (Strings{"drafts/", "*.bak"}));
       }},
      // One text is a list of one.
      {"exclude = \"drafts/\"",
       [](const SiteConfig& c) { EXPECT_EQ(c.exclude, (Strings{"drafts/"})); }},
      {"exclude-urls = ['^https://twitter\\.com/']",
       [](const SiteConfig& c) {
         // The file writes this in single quotes, where TOML leaves backslashes alone, so the
         // expression arrives unchanged.
         EXPECT_EQ(c.exclude_urls, (Strings{"^https://twitter\\.com/"}));
       }},
      {"documents = [\"*.html\", \"*.php\"]",
       [](const SiteConfig& c) {
         EXPECT_EQ(c.documents, (Strings{"*.html", "*.php"}));
       }},
      {"entry-pages = [\"404.html\", \"landing/*.html\"]",
       [](const SiteConfig& c) {
         EXPECT_EQ(c.entry_pages, (Strings{"404.html", "landing/*.html"}));
       }},
      {"site-url = [\"https://www.example.org/\", \"http://example.org\"]",
       [](const SiteConfig& c) {
         // Both addresses stay as written; the second gets no slash at its end.
         EXPECT_EQ(c.site_urls,
                   (Strings{"https://www.example.org/", "http://example.org"}));
       }},
      {"fail-on = [\"default\", \"orphan\"]",
       [](const SiteConfig& c) {
         // Stops this row's function before an unset policy is dereferenced. The list adds up:
         // orphan fails besides the default kinds.
         ASSERT_TRUE(c.fail_on);
         EXPECT_TRUE(c.fail_on->Fails(FindingKind::kOrphan));
         EXPECT_TRUE(c.fail_on->Fails(FindingKind::kMissingFile));
       }},
      {"fail-on = \"none\"",
       [](const SiteConfig& c) {
         // "none" is a value of its own: the field is set, with a policy under which even a
         // missing file passes.
         ASSERT_TRUE(c.fail_on);
         EXPECT_FALSE(c.fail_on->Fails(FindingKind::kMissingFile));
       }},
      {"[remote]\naccept = [403, \"500-599\", \"429\"]",
       [](const SiteConfig& c) {
         // A number, a quoted number and a quoted range all become ranges with both ends included,
         // so 403 turns into {403, 403}.
         EXPECT_EQ(c.remote.accept, (std::vector<StatusRange>{
                                        {403, 403}, {500, 599}, {429, 429}}));
       }},
      {"[remote]\ntimeout = 45",
       [](const SiteConfig& c) {
         EXPECT_EQ(c.remote.timeout, std::chrono::seconds(45));
       }},
      {"[remote]\nretries = 3",
       [](const SiteConfig& c) { EXPECT_EQ(c.remote.retries, 3); }},
      {"[remote]\nper-host = 2",
       [](const SiteConfig& c) { EXPECT_EQ(c.remote.per_host, 2); }},
      {"[remote]\nin-all = 64",
       [](const SiteConfig& c) { EXPECT_EQ(c.remote.in_all, 64); }},
      {"remote.user-agent = \"Mozilla/5.0 (site check)\"",
       [](const SiteConfig& c) {
         // A dotted key outside any table means the same in TOML as user-agent under [remote].
         EXPECT_EQ(c.remote.user_agent, "Mozilla/5.0 (site check)");
       }},
      {"[remote.headers.\"*.example.org\"]\nAuthorization = \"Bearer x\"\n"
       "[remote.headers.\"api.test\"]\nX-Token = \"\"",
       [](const SiteConfig& c) {
         // The quotes keep the dots of a host pattern from splitting it into nested tables. Each
         // header becomes one entry with its pattern, and an empty value is kept.
         EXPECT_EQ(c.remote.headers,
                   (std::vector<HostHeader>{
                       {"*.example.org", "Authorization", "Bearer x"},
                       {"api.test", "X-Token", ""}}));
       }},
      // Nothing set: nothing changes.
      {"# only a comment\n",
       [](const SiteConfig& c) {
         EXPECT_FALSE(c.exclude || c.documents || c.site_urls || c.fail_on ||
                      c.remote.timeout);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const SiteConfigRead read = ParseSiteConfig(c.text, "/site/skeinly.toml");
    // Must come before the config is used below, as there is none after an error; the message then
    // says why.
    ASSERT_TRUE(read.config) << read.error;
    // The folder is the path up to and including its last slash. Nothing is opened, so the path
    // may be made up.
    EXPECT_EQ(read.config->folder, "/site/");
    c.check(*read.config);
  }
}

// A row per error: one line naming the file, the line and the key.
TEST(SiteConfigTest, EachBadValueIsNamedWithItsLineAndKey) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"exclude = [\"a\",\n  3]",
       "s/skeinly.toml:2: exclude: wants a text or a list of texts"},
      {"exclude = \"\"", "s/skeinly.toml:1: exclude: a path cannot be empty"},
      {"\n\nexclude-urls = [\"(unclosed\"]",
       "s/skeinly.toml:3: exclude-urls: \"(unclosed\" is no regular "
       "expression"},
      {"documents = [\"pages/*.html\"]",
       "s/skeinly.toml:1: documents: a document pattern is a file name "
       "pattern such as *.html"},
      {"site-url = \"ftp://example.org/\"",
       "s/skeinly.toml:1: site-url: \"ftp://example.org/\" is no http or "
       "https address of a folder (such as https://www.example.org/)"},
      {"site-url = \"https://example.org/?q\"",
       "s/skeinly.toml:1: site-url: \"https://example.org/?q\" is no http or "
       "https address of a folder (such as https://www.example.org/)"},
      {"fail-on = \"missing-flie\"",
       "s/skeinly.toml:1: fail-on: unknown finding kind \"missing-flie\""},
      {"[remote]\naccept = [700]",
       "s/skeinly.toml:2: remote.accept: wants statuses from 100 to 599 and "
       "ranges such as \"500-599\""},
      {"[remote]\naccept = \"599-500\"",
       "s/skeinly.toml:2: remote.accept: wants statuses from 100 to 599 and "
       "ranges such as \"500-599\""},
      {"[remote]\ntimeout = \"20s\"",
       "s/skeinly.toml:2: remote.timeout: wants a whole number of seconds from "
       "1 to "
       "600"},
      {"[remote]\ntimeout = 0",
       "s/skeinly.toml:2: remote.timeout: wants a whole number of seconds from "
       "1 to "
       "600"},
      {"[remote]\nretries = 11",
       "s/skeinly.toml:2: remote.retries: wants a whole number from 0 to 10"},
      {"[remote]\nper-host = 17",
       "s/skeinly.toml:2: remote.per-host: wants a whole number from 1 to 16"},
      {"[remote]\nin-all = 2.5",
       "s/skeinly.toml:2: remote.in-all: wants a whole number from 1 to 256"},
      {"[remote]\nuser-agent = \"\"",
       "s/skeinly.toml:2: remote.user-agent: wants a text of one line"},
      {"[remote.headers]\n\"*.org\" = \"x\"",
       "s/skeinly.toml:2: remote.headers: wants a table of headers for each "
       "host pattern"},
      {"[remote.headers.\"*.org\"]\n\"Bad Name\" = \"x\"",
       "s/skeinly.toml:2: remote.headers.*.org.Bad Name: \"Bad Name\" is no "
       "header name"},
      {"remote = 1", "s/skeinly.toml:1: remote: wants a table ([remote])"},
      {"\nexclud = []", "s/skeinly.toml:2: unknown key \"exclud\""},
      {"[remote]\ntimeuot = 3",
       "s/skeinly.toml:2: unknown key \"remote.timeuot\""},
  };
  for (const Case& c : cases) {
    const SiteConfigRead read = ParseSiteConfig(c.text, "s/skeinly.toml");
    EXPECT_FALSE(read.config) << c.text;
    EXPECT_EQ(read.error, c.error) << c.text;
  }
  // What the TOML reader refuses is named by its line too.
  const SiteConfigRead broken =
      ParseSiteConfig("exclude = [\"a\"]\nexclude = [\"b\"]", "s/skeinly.toml");
  // TOML forbids setting a key twice, so the second line is at fault. The rest of the message is
  // the reader's own wording, so only its start and its being one line are checked.
  EXPECT_TRUE(broken.error.starts_with("s/skeinly.toml:2: ")) << broken.error;
  EXPECT_EQ(broken.error.find('\n'), std::string::npos) << broken.error;
}

TEST(SiteConfigTest, FoundInTheNearestFolderAbove) {
  testing::TempSite site;
  // An empty file will do, because the search goes by name and does not read the content.
  site.Write("skeinly.toml", "");
  site.Write("a/b/page.html", "");
  site.Write("other/skeinly.toml", "");
  platform::FileSystem& fs = platform::RealFileSystem();
  // Neither a/b nor a has the file, so the search climbs two folders. The next check shows that a
  // slash at the end changes nothing.
  EXPECT_EQ(FindSiteConfig(site.root() + "a/b", fs),
            site.root() + "skeinly.toml");
  EXPECT_EQ(FindSiteConfig(site.root() + "a/b/", fs),
            site.root() + "skeinly.toml");
  // The folder's own file wins over the one above it.
  EXPECT_EQ(FindSiteConfig(site.root() + "other", fs),
            site.root() + "other/skeinly.toml");
  // A folder of that name is no configuration.
  site.MakeFolder("x/skeinly.toml");
  // The search passes over the folder named skeinly.toml and goes on to the real file above.
  EXPECT_EQ(FindSiteConfig(site.root() + "x", fs),
            site.root() + "skeinly.toml");
}

// The command line's keys replace the file's, each on its own; the file's
// entry pages come besides index.* and default.*.
TEST(SiteConfigTest, OverlayAndApply) {
  // The config is taken without a check, so this text has to stay valid.
  SiteConfig file = *ParseSiteConfig(
                         "exclude = [\"drafts/\"]\n"
                         "entry-pages = [\"404.html\"]\n"
                         "[remote]\ntimeout = 5\nretries = 2\n",
                         "/site/skeinly.toml")
                         .config;
  // Stands for the command line and sets two keys; the others stay unset, so the file's values
  // show through.
  SiteConfig line;
  line.exclude = Strings{"old/"};
  // 0 is a value that was set, not an absent one, and has to replace the file's 2.
  line.remote.retries = 0;
  // The second argument wins where both set a key.
  const SiteConfig both = Overlay(file, line);
  SiteCheckOptions options;
  ApplyToCheck(both, options);
  // The list is replaced as a whole, not joined: "drafts/" is gone.
  EXPECT_EQ(options.exclude, (Strings{"old/"}));
  EXPECT_EQ(options.entry_pages, (Strings{"index.*", "default.*", "404.html"}));
  // The command line has no folder of its own, so the file's is kept.
  EXPECT_EQ(options.config_folder, "/site/");
  platform::RemoteLimits limits;
  ApplyToRemote(both.remote, limits);
  EXPECT_EQ(limits.retries, 0);
  // The file's timeout survives, as the command line set only `retries` in this table.
  EXPECT_EQ(limits.total_timeout, std::chrono::seconds(5));
  // A request cannot wait longer for its connection than for all of it.
  EXPECT_EQ(limits.connect_timeout, std::chrono::seconds(5));
}

}  // namespace
}  // namespace skeinly::site
