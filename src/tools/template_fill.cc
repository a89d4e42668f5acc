#include "tools/template_fill.h"

#include <cstdlib>
#include <utility>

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
  std::string path(base);
  if (path.size() > 1 && path.back() == '/') path.pop_back();
  return path + "/Vantrel/NEWDOC.HTM";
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
  if (!xdg_data_home.empty() && xdg_data_home.front() == '/') {
    return TemplateUnder(xdg_data_home);
  }
  return TemplateUnder(std::string(home) + "/.local/share");
}

std::vector<std::string> TemplateCandidates(std::string_view xdg_data_home,
                                            std::string_view home,
                                            std::string_view xdg_data_dirs) {
  std::vector<std::string> candidates{TemplatePath(xdg_data_home, home)};
  if (xdg_data_dirs.empty()) xdg_data_dirs = "/usr/local/share:/usr/share";
  while (true) {
    const std::size_t colon = xdg_data_dirs.find(':');
    const std::string_view folder = xdg_data_dirs.substr(0, colon);
    if (!folder.empty() && folder.front() == '/') {
      candidates.push_back(TemplateUnder(folder));
    }
    if (colon == std::string_view::npos) break;
    xdg_data_dirs.remove_prefix(colon + 1);
  }
  return candidates;
}

std::string FindTemplate(const std::vector<std::string>& candidates,
                         platform::FileSystem& fs) {
  for (const std::string& path : candidates) {
    if (fs.FileLength(path).has_value()) return path;
  }
  return candidates.empty() ? std::string() : candidates.front();
}

std::string FindTemplateFromEnvironment(platform::FileSystem& fs) {
  auto variable = [](const char* name) -> std::string_view {
    const char* value = std::getenv(name);
    return value ? value : "";
  };
  return FindTemplate(
      TemplateCandidates(variable("XDG_DATA_HOME"), variable("HOME"),
                         variable("XDG_DATA_DIRS")),
      fs);
}

}  // namespace skeinly::tools
