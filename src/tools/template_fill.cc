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
  std::string base;
  if (!xdg_data_home.empty() && xdg_data_home.front() == '/') {
    base = std::string(xdg_data_home);
  } else {
    base = std::string(home) + "/.local/share";
  }
  if (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/Vantrel/NEWDOC.HTM";
}

std::string TemplatePathFromEnvironment() {
  const char* data = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  return TemplatePath(data ? data : "", home ? home : "");
}

}  // namespace skeinly::tools
