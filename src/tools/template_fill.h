#ifndef SKEINLY_TOOLS_TEMPLATE_FILL_H_
#define SKEINLY_TOOLS_TEMPLATE_FILL_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

namespace skeinly::tools {

// The six values a new document is filled with.
struct TemplateValues {
  std::string title;
  std::string main_heading;
  std::string previous_page;
  std::string user;
  std::string mail;
  std::string todays_date;
};

// Fills a copy of `template_text`, placeholders in this order: "|Title|",
// "|MainHeading|" and "|PreviousPage|" replace their first occurrence only;
// "|theUser|", "|eMailAddress|" and "|TodaysDate|" replace every occurrence.
// Placeholders are found ignoring ASCII letter case, like every find of a
// text buffer. Each search goes on after the value just inserted, so a value
// holding its own placeholder is left as typed and the filling always ends;
// a placeholder that an earlier value brought in is still filled by a later
// one ("|theUser|" in a title becomes the user's name).
std::string FillTemplate(std::string_view template_text,
                         const TemplateValues& values);

// The user's own template: "Vantrel/NEWDOC.HTM" in the user's data folder
// (platform::DataHome) made of these values.
std::string TemplatePath(std::string_view xdg_data_home, std::string_view home);

// Where a template is looked for, the user's own first (TemplatePath), then
// "Vantrel/NEWDOC.HTM" under each shared data folder (platform::DataDirs of
// `xdg_data_dirs`) in its order, where an installed copy ships the sample.
std::vector<std::string> TemplateCandidates(std::string_view xdg_data_home,
                                            std::string_view home,
                                            std::string_view xdg_data_dirs);

// The first of `candidates` that is a regular file on `fs` (links followed),
// so a template of the user's always wins over a shipped one; the first
// candidate when none is (its load then fails and no template is used).
std::string FindTemplate(const std::vector<std::string>& candidates,
                         platform::FileSystem& fs);

// FindTemplate over the candidates of the process environment
// (platform::ProcessXdgEnvironment).
std::string FindTemplateFromEnvironment(platform::FileSystem& fs);

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_TEMPLATE_FILL_H_
