#include "scan/path_rules.h"

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "scan/presence_check.h"
#include "scan/reference_resolver.h"
#include "scan/shared_text_table.h"
#include "support/fake_file_system.h"

namespace skeinly::scan {
namespace {

TEST(PathRulesTest, TextRules) {
  EXPECT_EQ(DocumentFolder("/"), "/");
  EXPECT_EQ(DocumentFolder("/home/web"), "/home/web/");
  EXPECT_EQ(DocumentFolder("/home/web/"), "/home/web/");
  EXPECT_EQ(DocumentPath("/home/web", "a.htm"), "/home/web/a.htm");
  EXPECT_EQ(DocumentPath("/", "a.htm"), "/a.htm");

  EXPECT_EQ(BackslashesToSlashes("images\\nav\\up.gif"), "images/nav/up.gif");
  EXPECT_EQ(BackslashesToSlashes("a\\\\b"), "a//b");
  EXPECT_EQ(BackslashesToSlashes("plain/text"), "plain/text");

  const std::vector<std::string> names = {"index.htm", "Page.HTML"};
  EXPECT_TRUE(MatchesFileList("Index.HTM", names));
  EXPECT_TRUE(MatchesFileList("page.html", names));
  for (const char* no : {"index.htm#top", "./index.htm", "sub/index.htm",
                         "index.ht", "", "notes.txt"}) {
    EXPECT_FALSE(MatchesFileList(no, names)) << no;
  }
}

TEST(PathRulesTest, ClassifyReference) {
  struct Case {
    const char* reference;
    ReferenceKind kind;
  } cases[] = {
      {"http://example.org/", ReferenceKind::kRemote},
      {"HTTPS://example.org/", ReferenceKind::kRemote},
      {"ftp://host/file", ReferenceKind::kRemote},
      {"mailto:me@example.org", ReferenceKind::kRemote},
      {"javascript:void(0)", ReferenceKind::kRemote},
      {"data:image/gif;base64,R0lG", ReferenceKind::kRemote},
      {"tel:+123", ReferenceKind::kRemote},
      {"news:comp.lang", ReferenceKind::kRemote},
      {"svn+ssh://host/x", ReferenceKind::kRemote},
      {"//cdn.example.org/x.gif", ReferenceKind::kRemote},
      {"  http://example.org/", ReferenceKind::kRemote},
      // A drive letter is not a scheme; neither is a name with a colon after
      // a slash or a leading digit.
      {"C:\\web\\a.htm", ReferenceKind::kFile},
      {"c:/web/a.htm", ReferenceKind::kFile},
      {"sub/a:b.htm", ReferenceKind::kFile},
      {"1st:page.htm", ReferenceKind::kFile},
      {"file:///home/web/a.htm", ReferenceKind::kFile},
      {"FILE:///home/web/a.htm", ReferenceKind::kFile},
      {"page.htm", ReferenceKind::kFile},
      {"", ReferenceKind::kFile},
      {"#top", ReferenceKind::kSameDocument},
      {" #top", ReferenceKind::kSameDocument},
      {"?page=2", ReferenceKind::kSameDocument},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifyReference(c.reference), c.kind) << c.reference;
    EXPECT_EQ(IsLocalReference(c.reference), c.kind != ReferenceKind::kRemote)
        << c.reference;
  }
}

TEST(PathRulesTest, PresencePathAndFileUrlPath) {
  struct Case {
    const char* reference;
    const char* presence_path;
  } cases[] = {
      {"page.htm#top", "page.htm"},           {"page.htm?x=1#y", "page.htm"},
      {"my%20page.htm", "my page.htm"},       {"100%25.htm", "100%.htm"},
      {"bad%zz%2.htm", "bad%zz%2.htm"},  // not escapes: kept as written
      {"%23hash.htm", "#hash.htm"},      // decoded after the cut
      {"  sub\\page.htm \t", "sub/page.htm"}, {"#top", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PresencePath(c.reference), c.presence_path) << c.reference;
    // The view form gives the same text, within the reference itself
    // wherever nothing needed decoding.
    const std::string_view reference = c.reference;
    std::string storage;
    const std::string_view view = PresencePathIn(reference, storage);
    EXPECT_EQ(view, c.presence_path) << c.reference;
    const bool in_reference =
        view.data() >= reference.data() &&
        view.data() <= reference.data() + reference.size();
    EXPECT_EQ(in_reference,
              reference.find_first_of("%\\") == std::string_view::npos)
        << c.reference;
  }
  EXPECT_EQ(FileUrlPath("file:///C:/web/a.htm"), "/C:/web/a.htm");
  EXPECT_EQ(FileUrlPath("FILE:///home/My%20Web/a.htm#x"), "/home/My Web/a.htm");
  EXPECT_EQ(FileUrlPath("file://localhost/srv/a.htm"), "/srv/a.htm");
  EXPECT_EQ(FileUrlPath("file:/srv/a.htm"), std::nullopt);
  EXPECT_EQ(FileUrlPath("http:///x"), std::nullopt);
  EXPECT_EQ(FileUrlPath("file:"), std::nullopt);
}

TEST(PathRulesTest, CharacterReferencesAreDecodedBeforeEveryRule) {
  struct Case {
    const char* reference;
    const char* decoded;
  } cases[] = {
      {"git-web&#45;&#45;browse.html", "git-web--browse.html"},
      {"a&#x2D;b&#X2d;c&#x002d;d", "a-b-c-d"},
      {"caf&#233;.htm", "caf\xC3\xA9.htm"},  // as UTF-8
      {"&#x1F600;", "\xF0\x9F\x98\x80"},
      {"a.htm?x=1&amp;y=2", "a.htm?x=1&y=2"},
      {"&lt;&gt;&quot;&apos;", "<>\"'"},
      // Decoded once: what a reference gives is not read again.
      {"&amp;amp; &#38;#45;", "&amp; &#45;"},
      // Every name of the standard's table, legacy names without ";";
      // code points that cannot stand in a text become U+FFFD.
      {"&#0;&#xD800;&#x110000;&#99999999999999999999;",
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"&#45.htm &#; &#x; &#x2G;", "-.htm &#; &#x; \x02G;"},
      {"&bogus; &AMP; &amp &nbsp; R&D", "&bogus; & & \xC2\xA0 R&D"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DecodeCharacterReferences(c.reference), c.decoded) << c.reference;
  }
  // Classified, trimmed, cut and percent-decoded only after decoding.
  EXPECT_EQ(ClassifyReference("&#35;top"), ReferenceKind::kSameDocument);
  EXPECT_EQ(ClassifyReference("http&#58;//example.org/"),
            ReferenceKind::kRemote);
  EXPECT_EQ(PresencePath("git-web&#45;&#45;browse.html"),
            "git-web--browse.html");
  EXPECT_EQ(PresencePath("a.htm?x=1&amp;y=2"), "a.htm");
  EXPECT_EQ(PresencePath("&#32;a.htm&#35;top"), "a.htm");
  EXPECT_EQ(PresencePath("100&#37;25.htm"), "100%.htm");
  EXPECT_EQ(PresencePath("&bogus;.htm"), "&bogus;.htm");
  EXPECT_EQ(FileUrlPath("file:&#47;&#47;&#47;srv/a&#45;b.htm"), "/srv/a-b.htm");
}

class ResolveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fs_.AddFile("/web/index.htm", "x");
    fs_.AddFile("/web/images/logo.gif", "GIF");
    fs_.AddFile("/web/Images/Other.gif", "GIF");  // a second, other-case folder
    fs_.AddFile("/web/Pics/Photo.JPG", "JPG");
    fs_.AddFile("/web/my page.htm", "x");
    fs_.AddFile("/srv/site/a.htm", "x");
  }
  std::optional<std::string> Resolve(const char* reference) {
    return ResolveReference("/web", reference, fs_);
  }
  fakes::FakeFileSystem fs_;
};

TEST_F(ResolveTest, MatchesEachNameExactlyFirstElseIgnoringCase) {
  struct Case {
    const char* reference;
    const char* path;
  } cases[] = {
      {"images/logo.gif", "/web/images/logo.gif"},
      // Of two folders differing in case only, the one holding the file.
      {"Images/Other.gif", "/web/Images/Other.gif"},
      {"IMAGES/OTHER.GIF", "/web/Images/Other.gif"},
      {"IMAGES/LOGO.GIF", "/web/images/logo.gif"},
      {"pics/photo.jpg", "/web/Pics/Photo.JPG"},
      {"PICS\\PHOTO.JPG", "/web/Pics/Photo.JPG"},
      {"my%20page.htm#part", "/web/my page.htm"},
      {"./Index.HTM", "/web/index.htm"},
      // From the first name that matches nothing on, the rest is as written.
      {"nothing/Logo.GIF", "/web/nothing/Logo.GIF"},
      {"pics/none/x.gif", "/web/Pics/none/x.gif"},
      {"../srv/site/A.HTM", "/web/../srv/site/a.htm"},
      {"file:///SRV/Site/a.htm", "/srv/site/a.htm"},
      {"", "/web/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Resolve(c.reference), c.path) << c.reference;
  }
  EXPECT_EQ(Resolve("http://example.org/a.gif"), std::nullopt);
  EXPECT_EQ(Resolve("#top"), std::nullopt);
  EXPECT_EQ(Resolve("sub/"), "/web/sub/");
  EXPECT_EQ(Resolve("images/"), "/web/images/");
}

TEST_F(ResolveTest, ALinkToAFolderResolvesToItsIndexPage) {
  fs_.AddFile("/web/howto/index.html", "x");
  fs_.AddFolder("/web/bare");
  struct Case {
    const char* reference;
    const char* path;
  } cases[] = {
      {"howto", "/web/howto/index.html"},
      {"HowTo/", "/web/howto/index.html"},
      {"file:///web/howto", "/web/howto/index.html"},
      // Where the index page of a folder without one is made.
      {"bare/", "/web/bare/index.html"},
      {"./", "/web/index.htm"},
      // A file, a missing name and the document itself are not folders.
      {"images/logo.gif", "/web/images/logo.gif"},
      {"missing/", "/web/missing/"},
      {"", "/web/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveLinkReference("/web", c.reference, fs_), c.path)
        << c.reference;
  }
  // Images resolve as written: a folder is never a picture.
  EXPECT_EQ(Resolve("howto"), "/web/howto");
}

TEST_F(ResolveTest, UnlistableFolderFallsBackToThePlainJoin) {
  fs_.MakeUnlistable("/web/images");
  EXPECT_EQ(Resolve("images/logo.gif"), "/web/images/logo.gif");
  EXPECT_EQ(Resolve("images/LOGO.GIF"), "/web/images/LOGO.GIF");
}

// A path is known to name nothing only where a listing the resolver read
// lacks one of its names; a length query decides everywhere else.
TEST_F(ResolveTest, LastPathMissingOnlyWhereAListingLacksAName) {
  fs_.MakeUnlistable("/web/Pics");
  std::vector<std::string> web = *fs_.ListFolder("/web/");
  SortedListings sorted;
  sorted.Add("/web/", web);
  struct Case {
    const char* reference;
    bool missing;
    bool through_sorted;
  } cases[] = {
      {"none.htm", true, false},
      {"images/none.gif", true, false},
      {"nothing/x.gif", true, false},  // the first name is missing
      {"images/logo.gif", false, false},
      {"IMAGES/LOGO.GIF", false, false},
      {"images", false, false},              // a folder is an entry
      {"pics/x.gif", false, false},          // Pics cannot be listed
      {"images/../none.htm", false, false},  // images may be a link
      {"../none.htm", false, false},
      {"none.htm", false, true},  // a shared listing may leave names out
  };
  for (const Case& c : cases) {
    ReferenceResolver plain(fs_);
    ReferenceResolver shared(fs_, &sorted);
    ReferenceResolver& resolver = c.through_sorted ? shared : plain;
    resolver.Resolve("/web", c.reference);
    EXPECT_EQ(resolver.LastPathMissing(), c.missing) << c.reference;
  }
  // The case-variant folder tried last decides: Images/ holds Other.gif.
  ReferenceResolver resolver(fs_);
  resolver.Resolve("/web", "IMAGES/OTHER.GIF");
  EXPECT_FALSE(resolver.LastPathMissing());
  resolver.Resolve("/web", "IMAGES/NONE.GIF");
  EXPECT_TRUE(resolver.LastPathMissing());
}

TEST_F(ResolveTest, ResolverListsEachFolderOnce) {
  ReferenceResolver resolver(fs_);
  for (const char* reference :
       {"pics/photo.jpg", "PICS/PHOTO.JPG", "pics/a.gif", "Pics/b.gif"}) {
    resolver.Resolve("/web", reference);
  }
  for (const auto& [path, count] : fs_.ListQueries()) {
    EXPECT_EQ(count, 1) << path;
  }
  EXPECT_EQ(fs_.TotalListQueries(), 2);  // /web/ and /web/Pics/
  EXPECT_EQ(fs_.TotalLengthQueries(), 0);
}

// Among names differing in letter case only, the choice follows their byte
// order whatever order the listing gives them in: the exact name first, then
// the others, and where none holds the rest, the first of them.
TEST_F(ResolveTest, CaseVariantsAreTriedInByteOrderWhateverTheListingsOrder) {
  fs_.AddFile("/web/Images/tiny.gif", "GIF");
  fs_.AddFile("/web/IMAGES/tiny.gif", "GIF");
  std::vector<std::string> names = {"IMAGES", "Images", "images", "index.htm",
                                    "IMAGES.htm"};
  std::sort(names.begin(), names.end());
  do {
    SortedListings sorted;
    sorted.Add("/web/", names);
    ReferenceResolver resolver(fs_, &sorted);
    EXPECT_EQ(resolver.ResolvePath("/web/", "iMAGES/none.gif"),
              "/web/IMAGES/none.gif");
    EXPECT_EQ(resolver.ResolvePath("/web/", "images/tiny.gif"),
              "/web/IMAGES/tiny.gif");
    EXPECT_EQ(resolver.ResolvePath("/web/", "Images/logo.gif"),
              "/web/images/logo.gif");
    EXPECT_EQ(resolver.ResolvePath("/web/", "INDEX.HTM"), "/web/index.htm");
  } while (std::next_permutation(names.begin(), names.end()));
}

// Listings sorted once for many resolvers answer as the file system's do,
// also for a folder named through "x/../" under the folder whose paths
// compare by text; a path that climbs above that folder is asked of the
// file system as written.
TEST_F(ResolveTest, SortedListingsAnswerAsTheFileSystemDoes) {
  std::vector<std::vector<std::string>> kept;
  SortedListings sorted;
  for (const char* folder :
       {"/web/", "/web/images/", "/web/Images/", "/web/Pics/"}) {
    kept.push_back(*fs_.ListFolder(folder));
  }
  sorted.Add("/web/", kept[0]);
  sorted.Add("/web/images/", kept[1]);
  sorted.Add("/web/Images/", kept[2]);
  sorted.Add("/web/Pics/", kept[3]);
  sorted.CompareByTextUnder("/web/");
  const char* references[] = {
      "IMAGES/OTHER.GIF",           "images/LOGO.GIF",     "../images/logo.gif",
      "../Pics/../index.htm",       "../../web/index.htm", "nothing/x.gif",
      "../IMAGES/../pics/photo.jpg"};
  ReferenceResolver plain(fs_);
  std::vector<std::optional<std::string>> expected;
  for (const char* reference : references) {
    expected.push_back(plain.Resolve("/web/Pics/", reference));
  }
  fs_.ResetCounts();
  ReferenceResolver shared(fs_, &sorted);
  for (std::size_t i = 0; i < std::size(references); ++i) {
    EXPECT_EQ(shared.Resolve("/web/Pics/", references[i]), expected[i])
        << references[i];
  }
  // Only the climb above /web/, and what lies on its way, is listed by the
  // file system.
  EXPECT_EQ(fs_.ListQueries(),
            (std::map<std::string, int>{{"/web/Pics/../../", 1},
                                        {"/web/Pics/../../web/", 1}}));
}

// A check that takes paths as written when the file is there judges every
// reference as the listings do: a name in another letter case, an empty
// name, a "." or a base still go through them, and only what is found as
// written skips them.
TEST_F(ResolveTest, PathsTakenAsWrittenAreJudgedAsTheListingsJudgeThem) {
  fs_.AddFile("/web/Pics/p.htm", "x");
  fs_.AddFile("/web/howto/index.html", "x");
  struct Case {
    const char* reference;
    bool as_written;  // found without a listing
  } cases[] = {
      {"../images/logo.gif", true},
      {"../Images/Other.gif", true},
      {"/index.htm", true},
      {"../Pics/../index.htm", true},
      {"../IMAGES/LOGO.GIF", false},
      {"../images//logo.gif", false},
      {"./../images/logo.gif", false},
      {"../images/./logo.gif", false},
      {"../howto", false},
      {"../howto/", false},
      {"../nothing.htm", false},
      {"../../web/index.htm", true},
  };
  const std::vector<std::string> entries = {"p.htm"};
  auto verdicts = [&](bool trust, std::optional<std::string_view> base) {
    PresenceCheck check("/web/Pics", entries, "/web/Pics/p.htm", fs_);
    check.SetSiteRoot("/web/");
    if (trust) check.TrustPathsAsWritten();
    check.SetBase(base);
    std::vector<std::string> out;
    for (const Case& c : cases) {
      for (const PresenceCheck::Verdict& v :
           {check.Link(c.reference), check.Image(c.reference)}) {
        out.push_back(std::to_string(static_cast<int>(v.status)) + " " +
                      std::to_string(static_cast<int>(v.note)) + " " +
                      v.resolved_path);
      }
    }
    return out;
  };
  for (std::optional<std::string_view> base :
       {std::optional<std::string_view>(),
        std::optional<std::string_view>("../Images/x.htm")}) {
    EXPECT_EQ(verdicts(true, base), verdicts(false, base));
  }
  for (const Case& c : cases) {
    PresenceCheck check("/web/Pics", entries, "/web/Pics/p.htm", fs_);
    check.SetSiteRoot("/web/");
    check.TrustPathsAsWritten();
    fs_.ResetCounts();
    const LinkStatus status = check.Link(c.reference).status;
    if (c.as_written) {
      EXPECT_EQ(status, LinkStatus::Found) << c.reference;
    }
    EXPECT_EQ(fs_.TotalListQueries() == 0, c.as_written) << c.reference;
  }
}

// A check that borrows its file list judges as one that copies it: names
// the list holds (in any case, even one the disk lacks) are found from the
// list alone, the rest from the disk.
TEST_F(ResolveTest, ABorrowedFileListJudgesAsACopiedOne) {
  fs_.AddFile("/web/Pics/p.htm", "x");
  const std::vector<std::string> entries = {"p.htm", "Q.htm", "listed.htm"};
  const std::vector<std::string> references = {
      "p.htm",      "P.HTM",     "q.htm",     "Q.htm",
      "listed.htm", "none.htm",  "Photo.JPG", "../index.htm",
      "./p.htm",    "sub/p.htm", "p.htm#top"};
  auto verdicts = [&](bool borrowed) {
    ReferenceResolver resolver(fs_);
    std::unique_ptr<PresenceCheck> check =
        borrowed ? std::make_unique<PresenceCheck>(
                       "/web/Pics", &entries, "/web/Pics/p.htm", fs_, resolver)
                 : std::make_unique<PresenceCheck>(
                       "/web/Pics", entries, "/web/Pics/p.htm", fs_, resolver);
    std::vector<std::string> out;
    for (const std::string& reference : references) {
      for (const PresenceCheck::Verdict& v :
           {check->Link(reference), check->Image(reference)}) {
        out.push_back(
            reference + " " + std::to_string(static_cast<int>(v.status)) + " " +
            std::to_string(static_cast<int>(v.note)) + " " + v.resolved_path);
      }
    }
    return out;
  };
  EXPECT_EQ(verdicts(true), verdicts(false));
}

// A verdict judged into again and again keeps nothing of the one before:
// each kind of reference, each after another kind, and every one again from
// the remembered verdicts, is judged as a fresh Link or Image judges it.
TEST_F(ResolveTest, AVerdictJudgedIntoAgainKeepsNothingOfTheLastOne) {
  fs_.AddFile("/web/howto/index.html", "x");
  const std::vector<std::string> references = {"index.htm",
                                               "IMAGES/LOGO.GIF",
                                               "howto",
                                               "images/",
                                               "nothing.htm",
                                               "http://example.org/",
                                               "#top",
                                               "",
                                               "file:///srv/site/a.htm",
                                               "my%20page.htm",
                                               "INDEX.HTM",
                                               std::string(5000, 'a'),
                                               "howto&#47;x.htm",
                                               "Pics/Photo.JPG#x",
                                               "index.htm"};
  const std::vector<std::string> entries = {"index.htm", "my page.htm"};
  PresenceCheck fresh("/web", entries, "/web/index.htm", fs_);
  PresenceCheck reused("/web", entries, "/web/index.htm", fs_);
  reused.RememberVerdicts();
  reused.TrustPathsAsWritten();
  PresenceCheck::Verdict verdict;
  for (int round = 0; round < 2; ++round) {
    for (bool is_link : {true, false}) {
      for (const std::string& reference : references) {
        const PresenceCheck::Verdict want =
            is_link ? fresh.Link(reference) : fresh.Image(reference);
        reused.JudgeInto(reference, is_link, verdict);
        EXPECT_EQ(verdict.status, want.status) << reference;
        EXPECT_EQ(verdict.note, want.note) << reference;
        EXPECT_EQ(verdict.resolved_path, want.resolved_path) << reference;
      }
    }
  }
}

// Judged into a verdict without room, as a list's new entry is, a path
// takes the room it needs, not the doubled room of a string grown in steps:
// a check keeps one path per distinct reference.
TEST_F(ResolveTest, APathTakesTheRoomItNeeds) {
  const std::string folder = "/web/" + std::string(40, 'f');
  fs_.AddFile(folder + "/here.htm", "x");
  fs_.AddFile(folder + "/sub/index.html", "x");
  const std::vector<std::string> entries = {"here.htm"};
  for (bool trust : {false, true}) {
    PresenceCheck check(folder, entries, folder + "/here.htm", fs_);
    if (trust) check.TrustPathsAsWritten();
    for (const std::string& reference :
         {std::string("here.htm"), std::string("HERE.HTM"),
          std::string("gone.htm"), std::string("sub"),
          std::string("sub/gone.htm"), std::string("../index.htm"),
          std::string("../gone.htm"), "file://" + folder + "/gone.htm"}) {
      for (bool is_link : {true, false}) {
        PresenceCheck::Verdict verdict;
        check.JudgeInto(reference, is_link, verdict);
        EXPECT_LE(verdict.resolved_path.capacity(),
                  verdict.resolved_path.size() + 8)
            << reference << (trust ? " taken as written" : "");
      }
    }
  }
}

TEST_F(ResolveTest, HostileReferencesCostFewListings) {
  // Going down and back up reuses the listings already read.
  std::string back_and_forth;
  for (int i = 0; i < 400; ++i) back_and_forth += "pics/../";
  std::string resolved = "/web/";
  for (int i = 0; i < 400; ++i) resolved += "Pics/../";
  EXPECT_EQ(ResolveReference("/web", back_and_forth + "IMAGES/LOGO.GIF", fs_),
            resolved + "images/logo.gif");
  // /web/, /web/Pics/, and both /web/Images/ and /web/images/ for LOGO.GIF.
  EXPECT_EQ(fs_.TotalListQueries(), 4);

  // A path longer than Linux accepts names no file: joined, never listed.
  fs_.ResetCounts();
  std::string climb;
  for (int i = 0; i < 2000; ++i) climb += "../";
  EXPECT_EQ(ResolveReference("/web", climb + "Index.HTM", fs_),
            "/web/" + climb + "Index.HTM");
  EXPECT_EQ(fs_.TotalListQueries(), 0);
}

TEST_F(ResolveTest, ClimbingAndCaseVariantFoldersCostListingsLinearInLength) {
  // 1,300 "../" end in one folder: it alone is listed, not every one passed.
  std::string climb;
  for (int i = 0; i < 1300; ++i) climb += "../";
  EXPECT_EQ(ResolveReference("/web", climb + "WEB/INDEX.HTM", fs_),
            "/web/" + climb + "web/index.htm");
  EXPECT_EQ(fs_.TotalListQueries(), 3);  // /web/, the climb's end, its web/

  // Every folder under /loop holds "a" and "A", as two links a -> . and
  // A -> . make it; a reference of many such names leads to no file.
  class LoopFileSystem : public fakes::FakeFileSystem {
   public:
    std::optional<std::vector<std::string>> ListFolder(
        const std::string&) override {
      if (++listings > 100000) return std::nullopt;  // a runaway search
      return std::vector<std::string>{"A", "a"};
    }
    int listings = 0;
  };
  auto listings_for = [](int depth) {
    LoopFileSystem loop;
    std::string reference;
    for (int i = 0; i < depth; ++i) reference += "a/";
    EXPECT_EQ(ResolveReference("/loop", reference + "nope.gif", loop),
              "/loop/" + reference + "nope.gif");
    EXPECT_LE(loop.listings, 100000) << "the search ran away at " << depth;
    return loop.listings;
  };
  const int shallow = listings_for(30);
  const int deep = listings_for(60);
  EXPECT_LE(deep, 2 * shallow + 2) << shallow;
}

TEST(FileIsPresentTest, OnlyANonEmptyRegularFileIsPresent) {
  fakes::FakeFileSystem fs;
  fs.AddFile("/web/a.gif", "GIF");
  fs.AddFile("/web/empty.gif", "");
  fs.AddFolder("/web/folder");
  EXPECT_TRUE(FileIsPresent("/web/a.gif", fs));
  for (std::string path :
       {std::string("/web/empty.gif"), std::string("/web/folder"),
        std::string("/web/missing.gif"), std::string(),
        std::string("/web/a.gif\0x", 13)}) {
    EXPECT_FALSE(FileIsPresent(path, fs)) << path;
  }
}

// The checks of sibling folders share what their climbing references give:
// each verdict is the one its own check finds alone, the resolved path
// beginning with its own folder, and a second folder asks the disk nothing
// for them. Under a base nothing is taken from the others.
TEST_F(ResolveTest, ClimbingVerdictsSharedBySiblingsAreEachTheirOwn) {
  fs_.AddFile("/web/Other/o.htm", "x");
  fs_.AddFile("/web/howto/index.html", "x");
  fs_.AddFolder("/web/bare");
  const char* const references[] = {
      "../images/logo.gif",
      "../IMAGES/LOGO.GIF",
      "../images/logo.gif#top",
      "../images/logo.gif?x=1",
      "../Pics/Photo.JPG",
      "../Other/o.htm",
      "../howto",
      "../howto/",
      "../bare",
      "../nothing.htm",
      "../images/../index.htm",
      "../../web/index.htm",
      "../images//logo.gif",
  };
  auto judge = [&](PresenceCheck& check) {
    std::vector<std::string> out;
    for (const char* reference : references) {
      for (const PresenceCheck::Verdict& v :
           {check.Link(reference), check.Image(reference)}) {
        out.push_back(std::string(reference) + " " +
                      std::to_string(static_cast<int>(v.status)) + " " +
                      std::to_string(static_cast<int>(v.note)) + " " +
                      v.resolved_path);
      }
    }
    return out;
  };
  auto alone = [&](const std::string& folder,
                   std::optional<std::string_view> base) {
    PresenceCheck check(folder, {}, folder + "/d.htm", fs_);
    check.SetSiteRoot("/web/");
    check.TrustPathsAsWritten();
    check.SetBase(base);
    return judge(check);
  };
  PresenceCheck::ClimbVerdicts links(64);
  PresenceCheck::ClimbVerdicts images(64);
  for (std::optional<std::string_view> base :
       {std::optional<std::string_view>(),
        std::optional<std::string_view>("deep/x.htm")}) {
    for (const std::string folder : {"/web/Pics", "/web/Other", "/web/Pics"}) {
      SCOPED_TRACE(folder);
      PresenceCheck check(folder, {}, folder + "/d.htm", fs_);
      check.SetSiteRoot("/web/");
      check.TrustPathsAsWritten();
      check.ShareClimbs(links, images, 7);
      check.SetBase(base);
      const std::vector<std::string> expected = alone(folder, base);
      fs_.ResetCounts();
      EXPECT_EQ(judge(check), expected);
      if (folder == "/web/Other" && !base) {
        EXPECT_EQ(fs_.TotalLengthQueries() + fs_.TotalListQueries(), 0);
      }
    }
  }
}

TEST(ClimbingRestTest, OnlyPlainClimbsAndTheirPathPart) {
  const struct {
    const char* reference;
    std::optional<std::string_view> rest;
  } cases[] = {
      {"../a/b.htm", "a/b.htm"},        {"../a/b.htm#top", "a/b.htm"},
      {"../a/b.htm?q=1#x", "a/b.htm"},  {"../#x", ""},
      {"../../a.htm", "../a.htm"},      {"a/b.htm", std::nullopt},
      {"./../a.htm", std::nullopt},     {" ../a.htm", std::nullopt},
      {"../a.htm ", std::nullopt},      {"../a%20b.htm", std::nullopt},
      {"../a&amp;b.htm", std::nullopt}, {"..\\a.htm", std::nullopt},
      {"../a\\b.htm", std::nullopt},    {"../a.htm#%41", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ClimbingRest(c.reference), c.rest) << c.reference;
  }
  const std::string long_one = "../" + std::string(5000, 'a');
  EXPECT_EQ(ClimbingRest(long_one), std::nullopt);
}

// Threads adding the same texts at once end with one value per text and
// group; a full table adds nothing and leaves the value with its caller.
TEST(SharedTextTableTest, OneValuePerTextAcrossThreadsAndBoundedRoom) {
  SharedTextTable<std::string> table(1000);
  std::vector<std::vector<const std::string*>> seen(4);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int i = 0; i < 200; ++i) {
        for (std::uint32_t group : {0u, 1u}) {
          const std::string text = "t" + std::to_string(i);
          const std::string* held = table.Find(group, text);
          if (held == nullptr) {
            std::string value = std::to_string(group) + text;
            held = table.Add(group, text, std::move(value));
          }
          seen[t].push_back(held);
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 1; t < 4; ++t) EXPECT_EQ(seen[t], seen[0]);
  for (std::size_t k = 0; k < seen[0].size(); ++k) {
    ASSERT_NE(seen[0][k], nullptr);
    EXPECT_EQ(*seen[0][k], std::to_string(k % 2) + "t" + std::to_string(k / 2));
  }

  SharedTextTable<std::string> small(2);
  EXPECT_FALSE(small.Full());
  for (const char* text : {"a", "b"}) {
    std::string value = text;
    ASSERT_NE(small.Add(0, text, std::move(value)), nullptr);
  }
  EXPECT_TRUE(small.Full());
  std::string again = "other";
  EXPECT_EQ(*small.Add(0, "a", std::move(again)), "a");
  std::string more = "kept";
  EXPECT_EQ(small.Add(0, "c", std::move(more)), nullptr);
  EXPECT_EQ(more, "kept");
  EXPECT_EQ(small.Find(0, "c"), nullptr);
  EXPECT_EQ(*small.Find(0, "b"), "b");
}

}  // namespace
}  // namespace skeinly::scan
