#ifndef SKEINLY_UI_MOVE_TARGETS_H_
#define SKEINLY_UI_MOVE_TARGETS_H_

#include <string>
#include <vector>

namespace skeinly::platform {
class FileSystem;
}  // namespace skeinly::platform

namespace skeinly::ui {

// The site whose references a move of `item` (an absolute, normalized path)
// rewrites: the folder of the skeinly.toml that governs it (as a site check
// finds it through `fs`), else the first of `candidates` (the open site
// check's folder, the folder the lists started in) that holds `item` below
// it, "/" never counting; else the folder holding `item`.
std::string SiteFolderForMove(const std::string& item,
                              const std::vector<std::string>& candidates,
                              platform::FileSystem& fs);

// Where Rename… takes `item` when the user types `name`: the same folder,
// the new name; empty, with `why` set, for a name that is empty, "." or
// "..", holds a "/", or is the old one.
std::string RenameTarget(const std::string& item, const std::string& name,
                         std::string& why);

// Where Move to… takes `item` of `site` (ending in "/") for the text the
// user typed: a path from the site folder, or an absolute one; a final "/"
// (kept) says "into this folder". Empty, with `why` set, for an empty text.
std::string MoveTarget(const std::string& site, const std::string& typed,
                       std::string& why);

// The text Move to… proposes for `item`: its path from `site`.
std::string PathInSite(const std::string& site, const std::string& item);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_MOVE_TARGETS_H_
