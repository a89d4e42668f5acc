/*
 * Tests a cache of link-check results that is kept in a text file between runs. Verdicts go in by
 * Put, reach the disk by Save, and are found by a later cache object only after its Load, if they
 * are definite and young enough. Time is handed to each cache rather than read from the clock, so
 * ages are exact. The text format is tested on its own first, since the later tests read the saved
 * file through the same parser.
 */
#include "platform/remote_cache.h"

#include <chrono>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_folder.h"

namespace skeinly::platform {
namespace {

using std::chrono::hours;
using std::chrono::seconds;

const std::chrono::system_clock::time_point kNow{seconds(1'800'000'000)};

RemoteResult Result(RemoteVerdict verdict, int status, std::string words) {
  return {verdict, status, "http://example.org/a", std::move(words)};
}

// A file that can't be opened gives an empty string, not an error.
std::string Content(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Broken alone doesn't decide: with status 404 the server has answered, while status 0 goes with
// failures that may pass, such as a timeout.
TEST(RemoteCacheTest, OnlyWhatTheServerSaidIsDefinite) {
  const struct {
    RemoteResult result;
    bool definite;
  } cases[] = {
      {Result(RemoteVerdict::Reachable, 200, "reachable (200)"), true},
      {Result(RemoteVerdict::MovedPermanently, 301, "moved"), true},
      {Result(RemoteVerdict::Broken, 404, "broken (404 Not Found)"), true},
      {Result(RemoteVerdict::Broken, 0, "timed out after 20 s"), false},
      {Result(RemoteVerdict::Broken, 0, "host not found"), false},
      {Result(RemoteVerdict::Broken, 0, "connection refused"), false},
      {NotCheckedResult(), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsDefiniteVerdict(c.result), c.definite) << c.result.words;
  }
}

// The text reads back as written; what cannot be written or read is left
// out, never misread.
TEST(RemoteCacheTest, TextReadsBackAndSkipsWhatItCannotHold) {
  const std::vector<CachedVerdict> kept = {
      {"http://a.example/", Result(RemoteVerdict::Reachable, 200, "ok"), 5},
      {"https://b.example/x y",
       Result(RemoteVerdict::Broken, 410, "broken (410 Gone)"), 7},
  };
  std::vector<CachedVerdict> written = kept;
  // Tabs separate fields and newlines separate records, so a tab in the key or a newline in the
  // words would break the record. Each such verdict is left out whole and its neighbours stay.
  written.push_back(
      {"http://c.example/\tx", Result(RemoteVerdict::Reachable, 200, "ok"), 9});
  written.push_back({"http://d.example/",
                     Result(RemoteVerdict::Reachable, 200, "two\nlines"), 9});
  const std::string text = RemoteCacheText(written);
  EXPECT_EQ(ParseRemoteCacheText(text), kept);

  // The header line with its newline, so that each damaged record below stands under a valid
  // header and fails for its own fault alone.
  const std::string first_line = text.substr(0, text.find('\n') + 1);
  // A whole record has six tab-separated fields and a closing newline. Cutting the final newline
  // therefore loses the second record but keeps the first, giving 1, while a different header
  // rejects even intact records.
  const struct {
    std::string text;
    std::size_t verdicts;
  } damaged[] = {
      {text.substr(0, text.size() - 1), 1},  // the last line cut short
      {first_line + "x\tReachable\t200\thttp://e/\t\tok\n", 0},
      {first_line + "5\tFine\t200\thttp://e/\t\tok\n", 0},
      {first_line + "5\tReachable\t200\thttp://e/\tok\n", 0},  // a field less
      {first_line + "5\tBroken\t0\thttp://e/\t\ttimed out\n", 0},
      {first_line + "5\tReachable\t200\t\t\tok\n", 0},  // no address
      {"skeinly remote verdicts 2\n" + text.substr(first_line.size()), 0},
      {"", 0},
  };
  for (const auto& d : damaged) {
    EXPECT_EQ(ParseRemoteCacheText(d.text).size(), d.verdicts) << d.text;
  }
}

TEST(RemoteCacheTest, PathFollowsTheCacheHome) {
  XdgEnvironment environment;
  environment.home = "/home/u";
  EXPECT_EQ(RemoteCachePath(environment),
            "/home/u/.cache/skeinly/remote-verdicts");
  // An explicit cache home wins over the home folder, and no ".cache" is added to it.
  environment.cache_home = "/var/cache/u";
  EXPECT_EQ(RemoteCachePath(environment),
            "/var/cache/u/skeinly/remote-verdicts");
}

// A verdict is taken within its age and not after, and only a definite one
// is kept; the folder is made on the first save.
TEST(RemoteCacheTest, VerdictsAreTakenWithinTheirAge) {
  testing::TempFolder folder("remote_cache");
  const std::string path = folder.path() + "/a/b/remote-verdicts";
  RemoteCache first(path, hours(24), kNow);
  first.Load();
  EXPECT_EQ(first.Find("http://a.example/"), nullptr);
  first.Put("http://a.example/", Result(RemoteVerdict::Broken, 404, "gone"));
  first.Put("http://t.example/", Result(RemoteVerdict::Broken, 0, "timeout"));
  ASSERT_TRUE(first.Save());
  struct stat info {};
  ASSERT_EQ(::stat((folder.path() + "/a/b").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);

  // The age limit is exclusive: at 24 h less a second the verdict is found, at exactly 24 h it
  // isn't, so an age of zero finds nothing. A verdict dated after the current time is refused too.
  const struct {
    seconds later;
    seconds age;
    bool found;
  } cases[] = {
      {seconds(0), hours(24), true},
      {hours(24) - seconds(1), hours(24), true},
      {hours(24), hours(24), false},
      {seconds(10), seconds(0), false},
      {-seconds(10), hours(24), false},  // a clock set back
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.later.count());
    // Each row loads the same file afresh and never saves, so rows can't affect one another.
    RemoteCache next(path, c.age, kNow + c.later);
    next.Load();
    const RemoteResult* found = next.Find("http://a.example/");
    ASSERT_EQ(found != nullptr, c.found);
    if (found != nullptr) {
      EXPECT_EQ(found->words, "gone");
    }
    EXPECT_EQ(next.Find("http://t.example/"), nullptr);
  }
  // A verdict older than the cache keeps any is not written again.
  RemoteCache late(path, hours(24),
                   kNow + RemoteCache::kKeptAtLeast + seconds(1));
  // This cache never calls Load, yet Save also carries over what the file holds, as the next test
  // relies on; a.example goes because it is one second past kKeptAtLeast.
  late.Put("http://b.example/", Result(RemoteVerdict::Reachable, 200, "ok"));
  ASSERT_TRUE(late.Save());
  EXPECT_EQ(Content(path).find("a.example"), std::string::npos);
  EXPECT_NE(Content(path).find("b.example"), std::string::npos);
}

// Runs that save at once keep every verdict each of them learned, and the
// file always reads whole.
TEST(RemoteCacheTest, RunsAtOnceLoseNothing) {
  testing::TempFolder folder("remote_cache");
  const std::string path = folder.path() + "/remote-verdicts";
  constexpr int kRuns = 8;
  constexpr int kEach = 200;
  std::vector<std::thread> runs;
  for (int run = 0; run < kRuns; ++run) {
    runs.emplace_back([&, run] {
      for (int round = 0; round < 4; ++round) {
        // A new object each round acts like a separate run. Other threads may save between this
        // Load and Save, so writing back only what was loaded would lose their verdicts.
        RemoteCache cache(path, hours(24), kNow);
        cache.Load();
        // Round 0 puts 0, 4, 8 and so on, round 1 puts 1, 5, 9: four rounds of 50 cover all 200
        // numbers without overlap.
        for (int i = round; i < kEach; i += 4) {
          cache.Put("http://h" + std::to_string(run) + ".example/" +
                        std::to_string(i),
                    Result(RemoteVerdict::Reachable, 200, "ok"));
        }
        EXPECT_TRUE(cache.Save());
        // Every save leaves a file that reads whole.
        const std::string text = Content(path);
        EXPECT_TRUE(text.ends_with("\n"));
        // The parser skips damaged lines, so a torn record would be missing from the rewritten
        // text and the two would differ.
        EXPECT_EQ(RemoteCacheText(ParseRemoteCacheText(text)), text);
      }
    });
  }
  for (std::thread& run : runs) run.join();
  std::set<std::string> keys;
  for (const CachedVerdict& v : ParseRemoteCacheText(Content(path))) {
    keys.insert(v.key);
  }
  // 8 runs of 200 distinct keys make 1600; the set keeps duplicate records from hiding a lost one.
  EXPECT_EQ(keys.size(), static_cast<std::size_t>(kRuns * kEach));
}

}  // namespace
}  // namespace skeinly::platform
