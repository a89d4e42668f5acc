/*
 * Turns a TOML settings file into a SiteConfig and lays that over the options of a site check and
 * the limits of remote requests. LoadSiteConfig looks for the file in a folder and its parents and
 * passes it through ReadSiteConfig to ParseSiteConfig, where a ConfigReader walks the parsed
 * table. Values are checked while they are read, and the first problem gives an error text in
 * place of a config. A key the file does not name stays unset, which is how Overlay, ApplyToCheck
 * and ApplyToRemote know to leave the value already there alone.
 */
#include "site/site_config.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <regex>
#include <utility>

// The parser is compiled into this unit alone, and reports errors as values:
// nothing of it is a library the programs load.
#define TOML_HEADER_ONLY 1
// Must stand before the include. With exceptions off, toml::parse returns a result that tests
// false on bad input, which ParseSiteConfig relies on.
#define TOML_EXCEPTIONS 0
#include <toml++/toml.h>

#include "platform/ascii.h"
#include "platform/folder_reader.h"
#include "platform/real_path.h"
#include "scan/path_rules.h"

namespace skeinly::site {

namespace {

bool IsHeaderNameByte(char c) {
  // RFC 9110's token characters.
  return platform::IsAsciiLetter(c) || (c >= '0' && c <= '9') ||
         std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

// Calls `take` with each item of a list, or with a value that is no list.
template <typename Take>
void EachItem(const toml::node& node, Take&& take) {
  // Only one level is opened: a list inside a list reaches `take` as a node of its own, and the
  // callers refuse it because it is neither a text nor a number.
  if (const toml::array* list = node.as_array()) {
    for (const toml::node& item : *list) take(item);
  } else {
    take(node);
  }
}

// Reads one file's table, keeping the first error met.
class ConfigReader {
 public:
  explicit ConfigReader(const std::string& path) : path_(path) {}

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

  // Builds "path:line: key: problem". Since later calls are dropped, a caller may go on after a
  // failure without hiding its cause. The text is never empty once this has run, which is what
  // failed() tests.
  void Fail(const toml::source_region& where, std::string_view key,
            std::string_view problem) {
    if (failed()) return;
    error_ = path_ + ":" + std::to_string(where.begin.line) + ": ";
    if (!key.empty()) error_ += std::string(key) + ": ";
    error_ += problem;
  }

  // Fills `config` key by key. toml++ keeps a table sorted by key, so with several mistakes the
  // one reported is the first in key order, not the first in the file. An empty list still counts
  // as set: `exclude = []` gives an empty list, not an unset one.
  void Read(const toml::table& top, SiteConfig& config) {
    for (auto&& [key, node] : top) {
      const std::string_view name = key.str();
      if (name == "exclude") {
        config.exclude = Strings(key, node, GlobProblem);
      } else if (name == "exclude-urls") {
        config.exclude_urls = Strings(key, node, UrlPatternProblem);
      } else if (name == "documents") {
        config.documents = Strings(key, node, DocumentPatternProblem);
      } else if (name == "entry-pages") {
        config.entry_pages = Strings(key, node, GlobProblem);
      } else if (name == "site-url") {
        config.site_urls = Strings(key, node, SiteUrlProblem);
      } else if (name == "fail-on") {
        config.fail_on = FailOnOf(key, node);
      } else if (name == "remote") {
        if (const toml::table* remote = node.as_table()) {
          ReadRemote(*remote, config.remote);
        } else {
          Fail(node.source(), name, "wants a table ([remote])");
        }
      } else {
        Fail(key.source(), "", "unknown key \"" + std::string(name) + "\"");
      }
      // `config` may be half filled here; ParseSiteConfig drops it when the reader has failed.
      if (failed()) return;
    }
  }

 private:
  // A string, or a list of strings, each good by `problem`.
  std::vector<std::string> Strings(
      const toml::key& key, const toml::node& node,
      const std::function<std::string(std::string_view)>& problem) {
    // After a bad item the rest of the list is still visited, so the returned values can have
    // gaps. They mean something only while failed() is false.
    std::vector<std::string> values;
    auto take = [&](const toml::node& item) {
      // value_exact converts nothing: a number or a boolean is refused here instead of being
      // turned into text.
      const std::optional<std::string> text = item.value_exact<std::string>();
      if (!text) {
        Fail(item.source(), key.str(), "wants a text or a list of texts");
        return;
      }
      if (std::string wrong = problem(*text); !wrong.empty()) {
        Fail(item.source(), key.str(), wrong);
        return;
      }
      values.push_back(*text);
    };
    EachItem(node, take);
    return values;
  }

  // Joins the texts with commas so that a list and a single text take the same way through
  // ParseFailOn: ["a", "b"] and "a,b" both arrive as "a,b". The texts are not checked one by one
  // because ParseFailOn judges the joined whole.
  std::optional<FailOn> FailOnOf(const toml::key& key, const toml::node& node) {
    std::string kinds;
    for (const std::string& text :
         Strings(key, node, [](std::string_view) { return std::string(); })) {
      kinds += (kinds.empty() ? "" : ",") + text;
    }
    // A list with a bad item would be parsed without it, so stop before ParseFailOn sees the rest.
    if (failed()) return std::nullopt;
    FailOnParse parsed = ParseFailOn(kinds);
    if (!parsed.fail_on) Fail(node.source(), key.str(), parsed.error);
    return parsed.fail_on;
  }

  // A whole number from `low` to `high`.
  std::optional<int> Number(std::string_view key, const toml::node& node,
                            int low, int high, std::string_view unit) {
    const std::optional<std::int64_t> value = node.value_exact<std::int64_t>();
    // The range is checked on the 64-bit value, so the cast below cannot cut off digits. A float
    // such as 3.0 is no whole number here and is refused too.
    if (!value || *value < low || *value > high) {
      Fail(node.source(), key,
           "wants a whole number " + std::string(unit) + "from " +
               std::to_string(low) + " to " + std::to_string(high));
      return std::nullopt;
    }
    return static_cast<int>(*value);
  }

  void ReadRemote(const toml::table& table, RemoteSettings& remote) {
    for (auto&& [key, node] : table) {
      const std::string_view name = key.str();
      const std::string full = "remote." + std::string(name);
      if (name == "accept") {
        remote.accept = Accept(node);
      } else if (name == "timeout") {
        // Goes through a local because the setting is a duration; the plain numbers below can take
        // the optional as it is, unset after a failure.
        if (auto seconds =
                Number(full, node, 1, kLongestTimeoutSeconds, "of seconds ")) {
          remote.timeout = std::chrono::seconds(*seconds);
        }
      } else if (name == "retries") {
        remote.retries = Number(full, node, 0, kMostRetries, "");
      } else if (name == "per-host") {
        remote.per_host = Number(full, node, 1, kMostPerHost, "");
      } else if (name == "in-all") {
        remote.in_all = Number(full, node, 1, kMostInAll, "");
      } else if (name == "user-agent") {
        const std::optional<std::string> text = node.value_exact<std::string>();
        // A line break would end the header line this text is sent in, so it is refused here.
        if (!text || text->empty() ||
            text->find_first_of("\r\n") != std::string::npos) {
          Fail(node.source(), full, "wants a text of one line");
        } else {
          remote.user_agent = *text;
        }
      } else if (name == "headers") {
        remote.headers = Headers(node);
      } else {
        Fail(key.source(), "", "unknown key \"" + full + "\"");
      }
      if (failed()) return;
    }
  }

  // Statuses and ranges: 403, "403", "500-599".
  std::vector<platform::StatusRange> Accept(const toml::node& node) {
    std::vector<platform::StatusRange> ranges;
    auto take = [&](const toml::node& item) {
      std::optional<platform::StatusRange> range;
      // A number is written out as text so that 403 and "403" meet the same rules; -5 becomes "-5"
      // and is refused for having no three digits before the dash.
      if (const std::optional<std::int64_t> n =
              item.value_exact<std::int64_t>()) {
        range = ParseStatusRange(std::to_string(*n));
      } else if (const std::optional<std::string> text =
                     item.value_exact<std::string>()) {
        range = ParseStatusRange(*text);
      }
      if (!range) {
        Fail(item.source(), "remote.accept",
             "wants statuses from 100 to 599 and ranges such as \"500-599\"");
        return;
      }
      ranges.push_back(*range);
    };
    EachItem(node, take);
    return ranges;
  }

  // A table of host patterns, each a table of header names and values.
  std::vector<platform::HostHeader> Headers(const toml::node& node) {
    std::vector<platform::HostHeader> headers;
    const toml::table* hosts = node.as_table();
    if (hosts == nullptr) {
      Fail(node.source(), "remote.headers",
           "wants a table of host patterns, each a table of headers");
      return headers;
    }
    // Flattens the two levels into one entry for each header: a pattern with two headers gives two
    // entries that repeat the pattern.
    for (auto&& [pattern, fields] : *hosts) {
      const toml::table* lines = fields.as_table();
      if (lines == nullptr || pattern.str().empty()) {
        Fail(pattern.source(), "remote.headers",
             "wants a table of headers for each host pattern");
        return headers;
      }
      for (auto&& [name, value] : *lines) {
        const std::optional<std::string> text =
            value.value_exact<std::string>();
        // An empty `wrong` also proves that `text` holds a value, so it can be dereferenced below.
        const std::string wrong =
            text ? HeaderProblem(name.str(), *text) : "wants a text";
        if (!wrong.empty()) {
          Fail(value.source(),
               "remote.headers." + std::string(pattern.str()) + "." +
                   std::string(name.str()),
               wrong);
          return headers;
        }
        headers.push_back(
            {std::string(pattern.str()), std::string(name.str()), *text});
      }
    }
    return headers;
  }

  // A reference, not a copy: the path given to the constructor must outlive the reader.
  const std::string& path_;
  std::string error_;
};

}  // namespace

// Like the other problem functions, returns an empty text for a good value and otherwise the words
// that Fail puts after the key.
std::string GlobProblem(std::string_view glob) {
  if (glob.empty() || glob == "/") return "a path cannot be empty";
  return "";
}

std::string UrlPatternProblem(std::string_view pattern) {
  if (pattern.empty()) return "a regular expression cannot be empty";
  // Compiled only to learn whether it is valid, then thrown away. std::regex reports a bad pattern
  // by throwing, so this unit needs C++ exceptions even though the TOML parser is built without
  // them.
  try {
    std::regex compiled{std::string(pattern), std::regex::ECMAScript};
  } catch (const std::regex_error&) {
    return "\"" + std::string(pattern) + "\" is no regular expression";
  }
  return "";
}

std::string SiteUrlProblem(std::string_view url) {
  const std::string_view trimmed = platform::TrimAsciiSpace(url);
  const std::size_t scheme = trimmed.find("://");
  if (!platform::IsRemoteAddress(trimmed) || scheme == std::string_view::npos ||
      scheme + 3 >= trimmed.size() || trimmed[scheme + 3] == '/' ||
      trimmed.find_first_of("?#") != std::string_view::npos) {
    return "\"" + std::string(url) +
           "\" is no http or https address of a folder (such as "
           "https://www.example.org/)";
  }
  return "";
}

std::string DocumentPatternProblem(std::string_view pattern) {
  // Document patterns are matched against bare file names, so one with a slash could not match
  // anything.
  if (pattern.empty() || pattern.find('/') != std::string_view::npos) {
    return "a document pattern is a file name pattern such as *.html";
  }
  return "";
}

std::string HeaderProblem(std::string_view name, std::string_view value) {
  if (name.empty() ||
      !std::all_of(name.begin(), name.end(), IsHeaderNameByte)) {
    return "\"" + std::string(name) + "\" is no header name";
  }
  // A line break would end the header early and turn the rest of the value into another line of
  // the request. An empty value is accepted.
  if (value.find_first_of("\r\n") != std::string_view::npos) {
    return "a header's value is one line";
  }
  return "";
}

// Reads "403" as 403 to 403 and "500-599" as its two ends, both included. Spaces, a missing end
// ("500-"), a second dash and a reversed range ("599-500") all give nullopt.
std::optional<platform::StatusRange> ParseStatusRange(std::string_view text) {
  auto status = [](std::string_view digits) -> std::optional<int> {
    // Exactly three digits, so the sum below cannot overflow; "099" passes this test but falls to
    // the lower bound.
    if (digits.size() != 3) return std::nullopt;
    int value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
    }
    if (value < 100 || value > 599) return std::nullopt;
    return value;
  };
  const std::size_t dash = text.find('-');
  // Without a dash, `dash` is npos and substr takes the whole text.
  const std::optional<int> first = status(text.substr(0, dash));
  const std::optional<int> last =
      dash == std::string_view::npos ? first : status(text.substr(dash + 1));
  if (!first || !last || *last < *first) return std::nullopt;
  return platform::StatusRange{*first, *last};
}

SiteConfigRead ParseSiteConfig(std::string_view text, const std::string& path) {
  SiteConfigRead read;
  toml::parse_result parsed = toml::parse(text, path);
  if (!parsed) {
    const toml::parse_error& error = parsed.error();
    read.error = path + ":" + std::to_string(error.source().begin.line) + ": " +
                 std::string(error.description());
    return read;
  }
  SiteConfig config;
  // Keeps the slash: "docs/a.toml" gives "docs/" and "/a.toml" gives "/". Without a slash, npos +
  // 1 wraps to 0 and the folder is empty, so it becomes "./". A parsed config thus always has a
  // folder, while an empty one tells Overlay and ApplyToCheck that there is none.
  std::string folder = path.substr(0, path.rfind('/') + 1);
  if (folder.empty()) folder = "./";
  config.folder = std::move(folder);
  ConfigReader reader(path);
  reader.Read(parsed.table(), config);
  if (reader.failed()) {
    read.error = reader.error();
    return read;
  }
  read.config = std::move(config);
  return read;
}

SiteConfigRead ReadSiteConfig(const std::string& path,
                              platform::FileSystem& fs) {
  std::optional<std::string> text = fs.ReadFile(path);
  if (!text) {
    SiteConfigRead read;
    // Asked only after the read has failed, to find words for the reason. When opening reports no
    // error, the message blames the kind of file instead.
    int error = platform::OpenError(path);
    read.error = path + ": cannot be read: " +
                 (error == 0 ? std::string("it is not a regular file")
                             : platform::ErrorWords(error));
    return read;
  }
  return ParseSiteConfig(*text, path);
}

std::optional<std::string> FindSiteConfig(const std::string& folder,
                                          platform::FileSystem& fs) {
  std::string at = folder;
  // The walk below cuts one name at a time from the end, so it needs an absolute path; a relative
  // one would run out before reaching the real parents.
  if (!at.starts_with('/')) at = platform::CurrentFolder() + "/" + at;
  at = scan::NormalizePath(at);
  while (true) {
    const std::string candidate =
        (at == "/" ? at : at + "/") + std::string(kSiteConfigName);
    if (fs.FileLength(candidate)) return candidate;
    // Tested after the candidate, so the root folder is searched as well. An empty path has no
    // slash left to cut and would loop forever.
    if (at == "/" || at.empty()) return std::nullopt;
    const std::size_t slash = at.rfind('/');
    // "/srv/site" goes to "/srv" and then to "/"; cutting at slash 0 would leave an empty path
    // instead of the root.
    at = slash == 0 ? "/" : at.substr(0, slash);
  }
}

SiteConfigRead LoadSiteConfig(const std::string& folder,
                              platform::FileSystem& fs, std::string* source) {
  const std::optional<std::string> path = FindSiteConfig(folder, fs);
  // Cleared before the early return, so a caller that finds no file does not keep the text of an
  // earlier load.
  if (source != nullptr) source->clear();
  // Finding no file is not an error: the caller gets a default config.
  if (!path) return {SiteConfig{}, {}};
  if (source != nullptr)
    *source = *path + '\n' + fs.ReadFile(*path).value_or("");
  return ReadSiteConfig(*path, fs);
}

// A setting present in `over` replaces the one in `base` as a whole; lists are not joined, so
// ["a"] under ["b"] gives ["b"]. A new setting needs a line here as well as in the reader and the
// Apply functions, or it is lost in the merge.
SiteConfig Overlay(SiteConfig base, const SiteConfig& over) {
  auto take = [](auto& into, const auto& from) {
    if (from) into = from;
  };
  // The other way round from the settings: the folder of `base` wins if it has one, and globs
  // taken from `over` are then relative to that folder.
  if (base.folder.empty()) base.folder = over.folder;
  take(base.exclude, over.exclude);
  take(base.exclude_urls, over.exclude_urls);
  take(base.documents, over.documents);
  take(base.entry_pages, over.entry_pages);
  take(base.site_urls, over.site_urls);
  take(base.fail_on, over.fail_on);
  take(base.remote.accept, over.remote.accept);
  take(base.remote.timeout, over.remote.timeout);
  take(base.remote.retries, over.remote.retries);
  take(base.remote.per_host, over.remote.per_host);
  take(base.remote.in_all, over.remote.in_all);
  take(base.remote.user_agent, over.remote.user_agent);
  take(base.remote.headers, over.remote.headers);
  return base;
}

void ApplyToCheck(const SiteConfig& config, SiteCheckOptions& options) {
  if (!config.folder.empty()) options.config_folder = config.folder;
  if (config.exclude) options.exclude = *config.exclude;
  if (config.exclude_urls) options.exclude_urls = *config.exclude_urls;
  if (config.documents) options.documents = *config.documents;
  if (config.site_urls) options.site_urls = *config.site_urls;
  // Added to the entry pages already there, where the other lists replace theirs: "start.html"
  // joins the default "index.*" and "default.*". Applying the same config twice adds its pages
  // twice.
  if (config.entry_pages) {
    options.entry_pages.insert(options.entry_pages.end(),
                               config.entry_pages->begin(),
                               config.entry_pages->end());
  }
}

void ApplyToRemote(const RemoteSettings& settings,
                   platform::RemoteLimits& limits) {
  if (settings.accept) limits.accept = *settings.accept;
  if (settings.timeout) {
    limits.total_timeout = *settings.timeout;
    // Connecting may not take longer than the whole request. With a connect limit of 10 seconds, a
    // timeout of 5 lowers it to 5, while a timeout of 30 leaves it at 10.
    limits.connect_timeout =
        std::min(limits.connect_timeout, *settings.timeout);
  }
  if (settings.retries) limits.retries = *settings.retries;
  if (settings.per_host) limits.per_host = *settings.per_host;
  if (settings.in_all) limits.in_all = *settings.in_all;
  if (settings.user_agent) limits.user_agent = *settings.user_agent;
  if (settings.headers) limits.headers = *settings.headers;
}

}  // namespace skeinly::site
