#ifndef SKEINLY_FIX_UNIFIED_DIFF_H_
#define SKEINLY_FIX_UNIFIED_DIFF_H_

#include <string>
#include <string_view>
#include <vector>

#include "fix/move_plan.h"

namespace skeinly::fix {

// The change as a unified diff (as `diff -u` writes it, three lines of
// context, the old and new names in the "---" and "+++" lines), which
// `patch` applies to the file's old bytes to give its new ones. Bytes are
// written as they are: a page in another encoding keeps it.
std::string UnifiedDiff(const FileChange& change, std::string_view old_name,
                        std::string_view new_name);

// The diff of every change of the plan, names relative to the site folder
// ("a/" before the old, "b/" before the new).
std::string PlanDiff(const MovePlan& plan);

// The same for `changes` of files under `site_folder` (ending in "/").
std::string ChangesDiff(const std::string& site_folder,
                        const std::vector<FileChange>& changes);

}  // namespace skeinly::fix

#endif  // SKEINLY_FIX_UNIFIED_DIFF_H_
