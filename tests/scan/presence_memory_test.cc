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

TEST(PresenceMemoryTest, ALongReferenceIsCopiedOnceIntoItsPath) {
  fakes::FakeFileSystem fs;
  fs.AddFile("/web/index.htm", "x");
  constexpr std::size_t kLength = 8 << 20;
  struct Case {
    const char* name;
    bool is_link;
    bool as_written;  // the check of a site, which takes paths as written
    std::vector<std::string> entries;
  } cases[] = {
      {"link", true, false, {}},
      {"link beside a file list", true, false, {"index.htm"}},
      {"image", false, false, {}},
      {"link of a site", true, true, {"index.htm"}},
      {"image of a site", false, true, {}},
  };
  for (const Case& c : cases) {
    const std::string reference(kLength, 'a');
    PresenceCheck check("/web", c.entries, "/web/index.htm", fs);
    if (c.as_written) {
      check.RememberVerdicts();
      check.TrustPathsAsWritten();
    }
    PresenceCheck::Verdict verdict;
    const std::size_t before = live_bytes;
    peak_bytes = live_bytes;
    check.JudgeInto(reference, c.is_link, verdict);
    const std::size_t peak = peak_bytes - before;
    EXPECT_EQ(verdict.status, LinkStatus::NotFound) << c.name;
    EXPECT_EQ(verdict.resolved_path, "/web/" + reference) << c.name;
    EXPECT_LT(peak, kLength + kLength / 8) << c.name;
  }
}

}  // namespace
}  // namespace skeinly::scan
