/*
 * Supplies the parts of a remote check that need no network: which references may be asked, under
 * what key they are remembered, and how their outcomes are worded. IsRemoteAddress and RemoteKey
 * trim the same blanks, so they judge the same text. StatusWords takes its reason from HttpReason
 * and copes when there is none. The functions share no changing state.
 */
#include "platform/remote_check.h"

#include <cstdio>

#include "platform/ascii.h"

#ifndef SKEINLY_VERSION
#error "SKEINLY_VERSION must name the program's version"
#endif

namespace skeinly::platform {

namespace {

// Unlike isspace, this ignores the locale and accepts negative char values; a vertical tab does
// not count as blank.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The result is a view into the caller's characters and must not outlive them. Text made only of
// blanks comes back empty.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool IsRemoteAddress(std::string_view reference) {
  std::string_view text = Trimmed(reference);
  return StartsWithIgnoringCase(text, "http://") ||
         StartsWithIgnoringCase(text, "https://");
}

std::string RemoteKey(std::string_view reference) {
  std::string_view text = Trimmed(reference);
  std::size_t hash = text.find('#');
  if (hash != std::string_view::npos) text = text.substr(0, hash);
  return std::string(text);
}

const char* RemoteVerdictName(RemoteVerdict verdict) {
  switch (verdict) {
    case RemoteVerdict::NotChecked:
      return "NotChecked";
    case RemoteVerdict::Reachable:
      return "Reachable";
    case RemoteVerdict::MovedPermanently:
      return "MovedPermanently";
    case RemoteVerdict::Broken:
      return "Broken";
  }
  // Reached only by a value outside the enumerators. Without a default case, compilers can warn
  // when a new enumerator is not handled.
  return "NotChecked";
}

RemoteResult NotCheckedResult() {
  RemoteResult result;
  result.words = "not checked";
  return result;
}

// The views point at string literals, so they stay valid for the whole run.
std::string_view HttpReason(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 201:
      return "Created";
    case 202:
      return "Accepted";
    case 203:
      return "Non-Authoritative Information";
    case 204:
      return "No Content";
    case 206:
      return "Partial Content";
    case 300:
      return "Multiple Choices";
    case 301:
      return "Moved Permanently";
    case 302:
      return "Found";
    case 303:
      return "See Other";
    case 304:
      return "Not Modified";
    case 307:
      return "Temporary Redirect";
    case 308:
      return "Permanent Redirect";
    case 400:
      return "Bad Request";
    case 401:
      return "Unauthorized";
    case 402:
      return "Payment Required";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    case 405:
      return "Method Not Allowed";
    case 406:
      return "Not Acceptable";
    case 407:
      return "Proxy Authentication Required";
    case 408:
      return "Request Timeout";
    case 409:
      return "Conflict";
    case 410:
      return "Gone";
    case 411:
      return "Length Required";
    case 412:
      return "Precondition Failed";
    case 414:
      return "URI Too Long";
    case 415:
      return "Unsupported Media Type";
    case 418:
      return "I'm a teapot";
    case 421:
      return "Misdirected Request";
    case 429:
      return "Too Many Requests";
    case 451:
      return "Unavailable For Legal Reasons";
    case 500:
      return "Internal Server Error";
    case 501:
      return "Not Implemented";
    case 502:
      return "Bad Gateway";
    case 503:
      return "Service Unavailable";
    case 504:
      return "Gateway Timeout";
    case 505:
      return "HTTP Version Not Supported";
    case 511:
      return "Network Authentication Required";
    default:
      return {};
  }
}

std::string StatusWords(int status) {
  std::string code = std::to_string(status);
  // Only the number decides: 301 reads "reachable (301)", while a status below 200 reads as
  // broken.
  if (status >= 200 && status < 400) return "reachable (" + code + ")";
  std::string_view reason = HttpReason(status);
  if (reason.empty()) return "broken (" + code + ")";
  return "broken (" + code + " " + std::string(reason) + ")";
}

std::string TimedOutWords(std::chrono::milliseconds limit) {
  long long ms = limit.count();
  char number[32];
  // Whole seconds are printed as an integer because %g keeps six significant digits and would turn
  // 1000000 into "1e+06". 20000 ms gives "20", 500 ms gives "0.5".
  if (ms % 1000 == 0) {
    std::snprintf(number, sizeof number, "%lld", ms / 1000);
  } else {
    std::snprintf(number, sizeof number, "%g",
                  static_cast<double>(ms) / 1000.0);
  }
  return std::string("timed out after ") + number + " s";
}

// The literals are joined at compile time, so SKEINLY_VERSION must itself be a string literal.
std::string RemoteUserAgent() { return "Skeinly/" SKEINLY_VERSION; }

}  // namespace skeinly::platform
