#ifndef SKEINLY_TESTS_FIX_MOVE_SITE_H_
#define SKEINLY_TESTS_FIX_MOVE_SITE_H_

#include <map>
#include <string>

#include "site/site_fixture.h"

namespace skeinly::testing {

// The move site's skeinly.toml: two addresses that are its folder.
inline constexpr char kMoveSiteConfig[] =
    "site-url = [\"https://www.example.org/\", \"http://example.org\"]\n";

// A small site without a single finding that writes its references in
// many ways: percent-escapes, "&amp;", a base element, style sheets with
// url() and @import, unquoted and single-quoted attributes, a root-relative
// link, windows-1252 bytes in a text and a name, references written as the
// site's addresses (in other letter case, with a query and a fragment, in a
// style sheet, a page's link to itself), and references
// inside a comment and a script that must never change.
void WriteMoveSite(const TempSite& site);

// A small site with a finding of each kind that has a fix, some twice, and
// some that cannot be fixed: references that work only here (letter case,
// "\\", in a page and a style sheet), fragments naming an anchor in other
// letter case (one on a reference that also works only here), a missing
// file whose name one file elsewhere has (and two that none or two have),
// images without HEIGHT or WIDTH or of another size, one without ALT, a
// remote link (`remote` its address, written with "&amp;" and a fragment),
// and in the same skeinly.toml as the move site's, a link written as one of
// the site's addresses that works only here and one whose anchor differs
// in letter case.
void WriteFixSite(const TempSite& site, const std::string& remote);

// Every file under `root` by its path relative to it, with its bytes: two
// trees are equal, names included, when their maps are.
std::map<std::string, std::string> TreeBytes(const std::string& root);

}  // namespace skeinly::testing

#endif  // SKEINLY_TESTS_FIX_MOVE_SITE_H_
