// The room a presence check takes to judge one long reference, counted by
// this binary's own operator new: the resolved path is the one copy of the
// reference it makes, whatever the check was asked to do.
#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <malloc.h>

#include "scan/presence_check.h"
#include "support/fake_file_system.h"

namespace {

std::size_t live_bytes = 0;
std::size_t peak_bytes = 0;

void* Allocate(std::size_t size) {
  void* p = std::malloc(size == 0 ? 1 : size);
  if (p == nullptr) throw std::bad_alloc();
  live_bytes += malloc_usable_size(p);
  peak_bytes = std::max(peak_bytes, live_bytes);
  return p;
}

void Release(void* p) {
  if (p == nullptr) return;
  live_bytes -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }

namespace skeinly::scan {
namespace {

// Judging takes room for the resolved path and little more, and keeps
// nothing but that path once done.
TEST(PresenceMemoryTest, ALongReferenceIsCopiedOnceIntoItsPath) {
  fakes::FakeFileSystem fs;
  fs.AddFile("/web/index.htm", "x");
  constexpr std::size_t kLength = 8 << 20;
  const std::string plain(kLength, 'a');
  // Decoded whole, though only the name before the fragment is looked up.
  const std::string decoded_fragment = "index.htm#&#38;" + plain;
  struct Case {
    const char* name;
    const std::string& reference;
    bool is_link;
    bool as_written;  // the check of a site, which takes paths as written
    std::vector<std::string> entries;
    LinkStatus status;
    std::string path;
  } cases[] = {
      {"link", plain, true, false, {}, LinkStatus::NotFound, "/web/" + plain},
      {"link beside a file list",
       plain,
       true,
       false,
       {"index.htm"},
       LinkStatus::NotFound,
       "/web/" + plain},
      {"image", plain, false, false, {}, LinkStatus::NotFound, "/web/" + plain},
      {"link of a site",
       plain,
       true,
       true,
       {"index.htm"},
       LinkStatus::NotFound,
       "/web/" + plain},
      {"image of a site",
       plain,
       false,
       true,
       {},
       LinkStatus::NotFound,
       "/web/" + plain},
      {"link decoded whole",
       decoded_fragment,
       true,
       false,
       {"index.htm"},
       LinkStatus::Found,
       "/web/index.htm"},
      {"image decoded whole",
       decoded_fragment,
       false,
       true,
       {},
       LinkStatus::Found,
       "/web/index.htm"},
  };
  for (const Case& c : cases) {
    PresenceCheck check("/web", c.entries, "/web/index.htm", fs);
    if (c.as_written) {
      check.RememberVerdicts();
      check.TrustPathsAsWritten();
    }
    PresenceCheck::Verdict verdict;
    const std::size_t before = live_bytes;
    peak_bytes = live_bytes;
    check.JudgeInto(c.reference, c.is_link, verdict);
    const std::size_t peak = peak_bytes - before;
    const std::size_t kept = live_bytes - before;
    EXPECT_EQ(verdict.status, c.status) << c.name;
    EXPECT_EQ(verdict.resolved_path, c.path) << c.name;
    EXPECT_LT(peak, kLength + kLength / 8) << c.name;
    EXPECT_LT(kept, verdict.resolved_path.capacity() + (64 << 10)) << c.name;
  }
}

}  // namespace
}  // namespace skeinly::scan
