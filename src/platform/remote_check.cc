/*
 * Turns addresses into comparable keys, and check results into names and words. RemoteKey trims
 * the text, cuts the fragment and, for http and https, rebuilds the rest through
 * NormalizedAddress, so that spellings differing only in form share one key. The status functions
 * word an answer by its number, and AcceptedResult turns chosen error statuses into reachable ones
 * afterwards. Nothing here keeps state between calls.
 */
#include "platform/remote_check.h"

#include <cstdio>

#include "platform/ascii.h"
#include "platform/wildcard.h"

#ifndef SKEINLY_VERSION
#error "SKEINLY_VERSION must name the program's version"
#endif

namespace skeinly::platform {

namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f';
}

// The result is a view into the caller's characters and must not outlive them.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  return text;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsUnreserved(char c) {
  return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

// `part` with its percent-escapes in capitals, and those of unreserved
// characters written out.
void AppendEscapesNormalized(std::string_view part, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (std::size_t i = 0; i < part.size(); ++i) {
    // An escape needs two characters after the "%". A cut or malformed one, such as "%4" or "%zz",
    // leaves low negative, and its "%" is copied as it stands.
    const int high =
        i + 2 < part.size() && part[i] == '%' ? HexDigit(part[i + 1]) : -1;
    const int low = high >= 0 ? HexDigit(part[i + 2]) : -1;
    if (low < 0) {
      out += part[i];
      continue;
    }
    // "%7e" gives 7 * 16 + 14 = 126, the unreserved "~", and is written as that. "%2f" gives a
    // slash and stays escaped as "%2F", because a plain slash would divide the path.
    const char c = static_cast<char>(high * 16 + low);
    if (IsUnreserved(c)) {
      out += c;
    } else {
      out += '%';
      out += kHex[high];
      out += kHex[low];
    }
    // Skips the two digits; the loop's own step passes the "%".
    i += 2;
  }
}

// An http or https address (trimmed, without fragment) in normal form.
std::string NormalizedAddress(std::string_view text) {
  const std::size_t colon = text.find(':');
  std::string scheme(text.substr(0, colon));
  for (char& c : scheme) c = static_cast<char>(FoldAscii(c));
  std::string_view rest = text.substr(colon + 3);  // past "://"
  // A query may follow the host without a slash, so either character ends the authority.
  const std::size_t path_at = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, path_at);
  const std::string_view path = path_at == std::string_view::npos
                                    ? std::string_view()
                                    : rest.substr(path_at);
  std::string out = scheme + "://";
  // User information ends at the last "@" and is copied unchanged, since its letter case can
  // matter.
  const std::size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    out += authority.substr(0, at + 1);
    authority.remove_prefix(at + 1);
  }
  // The port: after the last ":" that is not inside an IPv6 "[...]".
  std::string_view host = authority;
  std::string_view port;
  // In "[::1]:8080" no "]" follows the last colon, so 8080 is the port; in "[::1]" one does, and
  // the whole text is the host.
  const std::size_t port_colon = authority.rfind(':');
  if (port_colon != std::string_view::npos &&
      authority.find(']', port_colon) == std::string_view::npos) {
    host = authority.substr(0, port_colon);
    port = authority.substr(port_colon + 1);
  }
  for (char c : host) out += static_cast<char>(FoldAscii(c));
  while (port.size() > 1 && port.front() == '0') port.remove_prefix(1);
  // Leading zeros are gone by now, so "0080" compares as "80", while a lone "0" keeps its digit.
  // An empty port, left by a host ending in ":", is dropped below like the scheme's own.
  const bool own_port = (scheme == "http" && port == "80") ||
                        (scheme == "https" && port == "443");
  if (!port.empty() && !own_port) {
    out += ':';
    out += port;
  }
  // A path that is not empty begins with "/" or "?", so a bare query "?q" becomes "/?q".
  if (path.empty() || path.front() == '?') out += '/';
  AppendEscapesNormalized(path, out);
  return out;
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
  // Cut before normalizing, which would otherwise take the fragment for part of the host or path.
  if (hash != std::string_view::npos) text = text.substr(0, hash);
  if (!IsRemoteAddress(text)) return std::string(text);
  return NormalizedAddress(text);
}

// The remote cache writes these names and looks them up again, so changing one makes lines already
// saved under it unreadable.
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
  // Reached only by a value outside the enumerators.
  return "NotChecked";
}

RemoteResult NotCheckedResult() {
  RemoteResult result;
  result.words = "not checked";
  return result;
}

// The views point at string literals and stay valid. An empty one makes StatusWords give the
// number alone.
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
  // Statuses below 200 count as broken too, like those from 400 up.
  if (status >= 200 && status < 400) return "reachable (" + code + ")";
  std::string_view reason = HttpReason(status);
  if (reason.empty()) return "broken (" + code + ")";
  return "broken (" + code + " " + std::string(reason) + ")";
}

std::string TimedOutWords(std::chrono::milliseconds limit) {
  long long ms = limit.count();
  char number[32];
  // Whole seconds are printed as an integer, because %g keeps six significant digits and would
  // turn long limits into exponent form. 1500 ms takes the other branch and gives "1.5".
  if (ms % 1000 == 0) {
    std::snprintf(number, sizeof number, "%lld", ms / 1000);
  } else {
    std::snprintf(number, sizeof number, "%g",
                  static_cast<double>(ms) / 1000.0);
  }
  return std::string("timed out after ") + number + " s";
}

// Adjacent literals are joined at compile time, so SKEINLY_VERSION has to be a quoted string.
std::string RemoteUserAgent() { return "Skeinly/" SKEINLY_VERSION; }

bool HostMatches(std::string_view host, std::string_view pattern) {
  // The wildcard match alone would insist on the dot after "*", so the bare domain is compared
  // separately.
  if (pattern.starts_with("*.") &&
      EqualsIgnoringCase(host, pattern.substr(2))) {
    return true;
  }
  return MatchesWildcard(host, pattern);
}

RemoteResult AcceptedResult(RemoteResult result,
                            const std::vector<StatusRange>& accept) {
  // Status 0 means no answer came, so even a range that includes 0 cannot make a time-out
  // reachable.
  if (result.verdict != RemoteVerdict::Broken || result.http_status == 0) {
    return result;
  }
  for (const StatusRange& range : accept) {
    // A range whose first exceeds its last holds no status.
    if (result.http_status >= range.first && result.http_status <= range.last) {
      result.verdict = RemoteVerdict::Reachable;
      result.words =
          "reachable (" + std::to_string(result.http_status) + ", accepted)";
      break;
    }
  }
  return result;
}

}  // namespace skeinly::platform
