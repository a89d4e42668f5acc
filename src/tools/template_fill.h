#ifndef SKEINLY_TOOLS_TEMPLATE_FILL_H_
#define SKEINLY_TOOLS_TEMPLATE_FILL_H_

#include <string>
#include <string_view>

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

// Where the template lives: "Vantrel/NEWDOC.HTM" under `xdg_data_home`, or
// under `home`/.local/share when that is empty or not absolute.
std::string TemplatePath(std::string_view xdg_data_home, std::string_view home);

// The same from the process environment ($XDG_DATA_HOME, $HOME).
std::string TemplatePathFromEnvironment();

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_TEMPLATE_FILL_H_
