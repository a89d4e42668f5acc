#include "settings/recent_sites.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/fake_profile_store.h"

namespace skeinly::settings {
namespace {

using Sites = std::vector<std::string>;

// The sites come back most recent first, each once, at most five; a site
// that is the most recent already writes nothing.
TEST(RecentSitesTest, MostRecentFirstEachOnceAtMostFive) {
  fakes::FakeProfileStore store;
  EXPECT_EQ(LoadRecentSites(store), Sites{});
  const struct {
    const char* folder;
    Sites after;
  } steps[] = {
      {"/web/a", {"/web/a"}},
      {"/web/b", {"/web/b", "/web/a"}},
      {"/web/a", {"/web/a", "/web/b"}},
      {"/web/c", {"/web/c", "/web/a", "/web/b"}},
      {"/web/d", {"/web/d", "/web/c", "/web/a", "/web/b"}},
      {"/web/caf\xe9",
       {"/web/caf\xe9", "/web/d", "/web/c", "/web/a", "/web/b"}},
      {"/web/e", {"/web/e", "/web/caf\xe9", "/web/d", "/web/c", "/web/a"}},
  };
  for (const auto& step : steps) {
    RememberSite(step.folder, store);
    EXPECT_EQ(LoadRecentSites(store), step.after) << step.folder;
  }
  const std::size_t writes = store.writes().size();
  RememberSite("/web/e", store);
  EXPECT_EQ(store.writes().size(), writes);

  // A file edited by hand: gaps and repeats are passed over.
  fakes::FakeProfileStore edited;
  edited.Set("RecentSites", "Site1", "/x");
  edited.Set("RecentSites", "Site3", "/y");
  edited.Set("RecentSites", "Site4", "/x");
  EXPECT_EQ(LoadRecentSites(edited), (Sites{"/x", "/y"}));
}

}  // namespace
}  // namespace skeinly::settings
