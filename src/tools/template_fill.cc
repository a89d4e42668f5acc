/*
 * Turns a template text into a new document's text by putting values in place of its named
 * placeholders, and works out which template file to start from. The filling works on its own
 * copy, one placeholder after another, so each step also sees what the earlier ones inserted. The
 * path functions build an ordered list of candidates from the XDG data folders and ask the file
 * system for the first one present. Folder values passed in and the process environment go through
 * the same list builder.
 */
#include "tools/template_fill.h"

#include <utility>

#include "platform/xdg_paths.h"
#include "scan/text_buffer.h"

namespace skeinly::tools {

namespace {

// Replaces the first occurrence of `placeholder`, or every one. The result
// is built by copying, so the cost is linear in the text whatever the
// number of placeholders.
void Replace(std::string& text, std::string_view placeholder,
             std::string_view value, bool every) {
  std::size_t at = scan::FindIgnoringCase(text, placeholder, 0);
  if (at == std::string::npos) return;
  std::string filled;
  filled.reserve(text.size());
  // Everything before `copied` in the old text is already in `filled`. With value "X", "a|Title|b"
  // is found at 1: "a" and "X" are appended, `copied` becomes 1 + 7 = 8, and the tail "b"
  // completes "aXb".
  std::size_t copied = 0;
  while (at != std::string::npos) {
    filled.append(text, copied, at - copied);
    filled.append(value);
    copied = at + placeholder.size();
    if (!every) break;
    at = scan::FindIgnoringCase(text, placeholder, copied);
  }
  filled.append(text, copied);
  text = std::move(filled);
}

// "Vantrel/NEWDOC.HTM" under the data folder `base`.
std::string TemplateUnder(std::string_view base) {
  return std::string(base) + "/Vantrel/NEWDOC.HTM";
}

platform::XdgEnvironment DataEnvironment(std::string_view xdg_data_home,
                                         std::string_view home,
                                         std::string_view xdg_data_dirs) {
  platform::XdgEnvironment environment;
  environment.home = home;
  environment.data_home = xdg_data_home;
  environment.data_dirs = xdg_data_dirs;
  return environment;
}

std::vector<std::string> Candidates(
    const platform::XdgEnvironment& environment) {
  // The user's folder must stay first, because FindTemplate takes the earliest hit.
  std::vector<std::string> candidates{
      TemplateUnder(platform::DataHome(environment))};
  for (const std::string& folder : platform::DataDirs(environment)) {
    candidates.push_back(TemplateUnder(folder));
  }
  return candidates;
}

}  // namespace

std::string FillTemplate(std::string_view template_text,
                         const TemplateValues& values) {
  std::string text(template_text);
  Replace(text, "|Title|", values.title, false);
  Replace(text, "|MainHeading|", values.main_heading, false);
  Replace(text, "|PreviousPage|", values.previous_page, false);
  Replace(text, "|theUser|", values.user, true);
  Replace(text, "|eMailAddress|", values.mail, true);
  Replace(text, "|TodaysDate|", values.todays_date, true);
  return text;
}

std::string TemplatePath(std::string_view xdg_data_home,
                         std::string_view home) {
  // Only the DataHome result is used here, so the shared folders are left empty.
  return TemplateUnder(
      platform::DataHome(DataEnvironment(xdg_data_home, home, "")));
}

std::vector<std::string> TemplateCandidates(std::string_view xdg_data_home,
                                            std::string_view home,
                                            std::string_view xdg_data_dirs) {
  return Candidates(DataEnvironment(xdg_data_home, home, xdg_data_dirs));
}

std::string FindTemplate(const std::vector<std::string>& candidates,
                         platform::FileSystem& fs) {
  for (const std::string& path : candidates) {
    // Having a length is what counts, not its value, so an empty template file is also found.
    if (fs.FileLength(path).has_value()) return path;
  }
  // Calling front() on an empty vector is undefined, so an empty list gives an empty path.
  return candidates.empty() ? std::string() : candidates.front();
}

std::string FindTemplateFromEnvironment(platform::FileSystem& fs) {
  return FindTemplate(Candidates(platform::ProcessXdgEnvironment()), fs);
}

}  // namespace skeinly::tools
