// Random site reports through the HTML report writer, read back by the
// project's HTML tokenizer: whatever the site's names, references, advice,
// command line and filter hold, the page keeps the report's own elements
// only, its one script, no event handler, and document links that are an
// anchor of the page, a file URL or a relative path, never an address of
// another scheme or host.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "scan/html_tokenizer.h"
#include "site/site_findings.h"
#include "site/site_report.h"

namespace {

using skeinly::fuzzing::Check;
using skeinly::scan::HtmlToken;
using skeinly::scan::HtmlTokenizer;
using skeinly::scan::NameIs;

// The input's fields, separated by byte 0x1F.
std::vector<std::string> Fields(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find('\x1F', from);
    fields.emplace_back(text.substr(from, at - from));
    if (at == std::string_view::npos) return fields;
    from = at + 1;
  }
}

bool IsElementOfTheReport(std::string_view name) {
  for (std::string_view allowed :
       {"html", "head", "meta",  "title", "style", "body", "h1",    "h2",
        "p",    "code", "table", "thead", "tbody", "tr",   "th",    "td",
        "a",    "span", "input", "svg",   "rect",  "text", "script"}) {
    if (NameIs(name, allowed)) return true;
  }
  return false;
}

// A path as UriPath writes it: unreserved bytes, "/" and "%XX" escapes.
bool IsUriPath(std::string_view path) {
  for (char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                       (c >= '0' && c <= '9') || c == '/' || c == '-' ||
                       c == '.' || c == '_' || c == '~' || c == '%';
    if (!plain) return false;
  }
  return true;
}

bool IsSafeHref(std::string_view href) {
  if (href.starts_with('#')) return IsUriPath(href.substr(1));
  if (href.starts_with("file:///")) return IsUriPath(href.substr(7));
  return !href.starts_with('/') && IsUriPath(href);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  const std::vector<std::string> fields =
      Fields({reinterpret_cast<const char*>(data), size});
  const auto field = [&](std::size_t i) {
    return i < fields.size() ? fields[i] : std::string();
  };
  skeinly::site::SiteReport report;
  report.site_folder = "/" + field(0) + "/";
  report.readable = report.complete = true;
  skeinly::site::HtmlReportContext context;
  context.report_path = "/" + field(1);
  context.command_line = field(2);
  context.exported_from = field(3);
  if (!field(3).empty()) {
    context.shown = skeinly::site::HtmlReportContext::Shown{1, 2, field(3)};
  }
  for (std::size_t i = 4; i + 3 < fields.size(); i += 4) {
    const auto kind =
        skeinly::site::kAllFindingKinds[(i / 4) %
                                        skeinly::site::kFindingKindCount];
    const std::uint32_t line = fields[i].size() % 3;
    report.findings.push_back(
        {kind,
         fields[i],
         fields[i + 3],
         {{fields[i + 1], line, 1, fields[i + 2], std::nullopt}}});
    skeinly::site::PageWeight weight;
    weight.document = fields[i + 1];
    weight.document_bytes = static_cast<std::int64_t>(fields[i + 2].size());
    report.weights.push_back(weight);
  }
  const std::string html = skeinly::site::HtmlSiteReport(report, context);

  HtmlTokenizer tokenizer(html);
  HtmlToken token;
  int scripts = 0;
  while (tokenizer.Next(token)) {
    if (token.type != HtmlToken::Type::kStartTag) continue;
    Check(IsElementOfTheReport(token.name));
    if (NameIs(token.name, "script")) ++scripts;
    for (const auto& attribute : token.attributes) {
      Check(!(attribute.name.size() > 2 &&
              (attribute.name[0] == 'o' || attribute.name[0] == 'O') &&
              (attribute.name[1] == 'n' || attribute.name[1] == 'N')));
    }
    if (NameIs(token.name, "a")) {
      const auto* href = token.Find("href");
      Check(href != nullptr);
      Check(IsSafeHref(std::string_view(html).substr(
          href->value_begin, href->value_end - href->value_begin)));
    }
  }
  Check(scripts == 1);
  return 0;
}
