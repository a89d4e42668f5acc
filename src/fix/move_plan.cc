#include "fix/move_plan.h"

#include <algorithm>
#include <atomic>
#include <map>
#include <utility>

#include "platform/ascii.h"
#include "scan/char_refs.h"
#include "scan/html_references.h"
#include "scan/path_rules.h"
#include "scan/reference_resolver.h"
#include "site/site_walk.h"

namespace skeinly::fix {

namespace {

using scan::NormalizePath;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

std::string FolderOf(std::string_view path) {
  return std::string(path.substr(0, path.rfind('/') + 1));
}

std::string_view NameOf(std::string_view path) {
  return path.substr(path.rfind('/') + 1);
}

bool Inside(std::string_view path, std::string_view folder) {
  return path.size() > folder.size() && path.starts_with(folder) &&
         path[folder.size()] == '/';
}

std::vector<std::string_view> Names(std::string_view path) {
  std::vector<std::string_view> names;
  scan::AppendPathNames(path, names);
  return names;
}

// A reference split as written: blanks, the path, then what follows it (a
// query or fragment, and end blanks), so only the path is written anew.
struct WrittenReference {
  std::string_view lead;
  std::string_view path;
  std::string_view tail;
};

// The cut is found on the decoded text ("&#35;" starts a fragment as "#"
// does), then taken back to the text as written.
WrittenReference Split(std::string_view raw, bool html) {
  std::vector<std::uint32_t> raw_at;
  std::string decoded;
  if (html) {
    decoded = scan::DecodeAttributeValue(raw, raw_at);
  } else {
    decoded = std::string(raw);
    for (std::uint32_t i = 0; i <= raw.size(); ++i) raw_at.push_back(i);
  }
  std::size_t begin = 0;
  while (begin < decoded.size() && IsBlank(decoded[begin])) ++begin;
  std::size_t end = decoded.find_first_of("#?", begin);
  if (end == std::string::npos) end = decoded.size();
  while (end > begin && IsBlank(decoded[end - 1])) --end;
  const std::size_t raw_begin = raw_at[begin];
  const std::size_t raw_end = raw_at[end];
  return {raw.substr(0, raw_begin), raw.substr(raw_begin, raw_end - raw_begin),
          raw.substr(raw_end)};
}

// How the author writes the names of a reference, so a new name is written
// alike: the spelling of each name already there, and spaces as "%20" or
// as they are.
struct Spelling {
  std::map<std::string, std::string, std::less<>> names;  // decoded -> raw
  bool literal_spaces = false;
  // Bytes past ASCII as they are (else "%XX", which reaches the same name
  // whatever the page's encoding).
  bool literal_high_bytes = false;
  bool html = true;
  bool quoted = true;
};

Spelling SpellingOf(std::string_view path, bool html, bool quoted) {
  Spelling spelling;
  spelling.html = html;
  spelling.quoted = quoted;
  std::size_t pos = 0;
  while (pos <= path.size()) {
    std::size_t slash = path.find_first_of("/\\", pos);
    if (slash == std::string_view::npos) slash = path.size();
    std::string_view raw = path.substr(pos, slash - pos);
    std::string decoded = scan::PercentDecode(
        html ? scan::DecodeCharacterReferences(raw) : std::string(raw));
    spelling.names.emplace(decoded, std::string(raw));
    if (decoded.find(' ') != std::string::npos &&
        raw.find("%20") == std::string_view::npos) {
      spelling.literal_spaces = true;
    }
    for (char c : raw) {
      if (static_cast<unsigned char>(c) >= 0x80)
        spelling.literal_high_bytes = true;
    }
    pos = slash + 1;
  }
  spelling.literal_spaces = spelling.literal_spaces && quoted;
  return spelling;
}

void AppendEscaped(std::string& out, char c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  const auto byte = static_cast<unsigned char>(c);
  out += '%';
  out += kHex[byte >> 4];
  out += kHex[byte & 15];
}

std::string WriteName(std::string_view name, const Spelling& spelling) {
  if (auto it = spelling.names.find(name); it != spelling.names.end()) {
    return it->second;
  }
  std::string out;
  for (char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == ' ' && spelling.literal_spaces) {
      out += c;
    } else if (c == '&' && spelling.html) {
      out += "&amp;";
    } else if (byte < 0x21 || byte == 0x7F ||
               (byte >= 0x80 && !spelling.literal_high_bytes) || c == '%' ||
               c == '#' || c == '?' || c == '"' || c == '\'' || c == '<' ||
               c == '>' || c == '`' || c == '\\' || c == '(' || c == ')' ||
               c == '=') {
      AppendEscaped(out, c);
    } else {
      out += c;
    }
  }
  return out;
}

// The path from the folder `base` (ending in "/") to `target`, both
// absolute and normalized.
std::string RelativePath(std::string_view base, std::string_view target,
                         bool folder_slash, const Spelling& spelling) {
  const std::vector<std::string_view> from = Names(base);
  const std::vector<std::string_view> to = Names(target);
  std::size_t common = 0;
  while (common < from.size() && common < to.size() &&
         from[common] == to[common]) {
    ++common;
  }
  std::string out;
  for (std::size_t i = common; i < from.size(); ++i) out += "../";
  for (std::size_t i = common; i < to.size(); ++i) {
    out += WriteName(to[i], spelling);
    if (i + 1 < to.size()) out += '/';
  }
  if (out.empty()) return "./";
  if (folder_slash && out.back() != '/') out += '/';
  return out;
}

class Planner {
 public:
  Planner(MovePlan& plan, platform::FileSystem& fs)
      : plan_(plan), fs_(fs), resolver_(fs) {}

  void Document(const std::string& path, bool style_sheet) {
    std::optional<std::string> bytes = fs_.ReadFile(path);
    if (!bytes) {
      plan_.left_alone.push_back({path, "", "the file cannot be read"});
      return;
    }
    if (bytes->size() > scan::kLargestHtmlDocument) {
      plan_.left_alone.push_back({path, "", "the file is too large"});
      return;
    }
    FileChange change{path, MovedPath(plan_, path), std::move(*bytes), "", {}};
    const std::string_view text = change.before;
    scan::HtmlReadout readout;
    if (style_sheet) {
      scan::ReadStyleSheet(text, readout);
    } else {
      scan::ReadHtml(text, readout);
    }
    const std::string folder = FolderOf(path);
    const std::string moved_folder = FolderOf(change.moved_path);
    std::string base = folder;
    std::string moved_base = moved_folder;
    if (readout.base_href) {
      const std::string_view href = *readout.base_href;
      if (scan::ClassifyReference(href) == scan::ReferenceKind::kRemote) {
        return;  // every relative reference is remote
      }
      if (scan::FileUrlPath(href)) {
        plan_.left_alone.push_back(
            {path, std::string(href), "a file address is never rewritten"});
        return;
      }
      const std::string clean = scan::PresencePath(href);
      const bool root = clean.starts_with('/');
      std::string target = NormalizePath((root ? plan_.site_folder : folder) +
                                         (root ? clean.substr(1) : clean));
      const bool names_folder = clean.ends_with('/') || clean.empty();
      base = names_folder ? DocumentFolderOf(target) : FolderOf(target);
      const std::string moved_target = MovedPath(plan_, target);
      moved_base = names_folder ? DocumentFolderOf(moved_target)
                                : FolderOf(moved_target);
      const auto offset = static_cast<std::uint32_t>(href.data() - text.data());
      if (moved_target != target || (!root && moved_folder != folder)) {
        Rewrite(change, offset, href, !style_sheet, moved_folder, moved_target,
                root, names_folder);
      }
    }
    for (const scan::HtmlReference& reference : readout.references) {
      Reference(change, reference, !style_sheet, base, moved_base);
    }
    if (change.edits.empty()) return;
    std::sort(change.edits.begin(), change.edits.end(),
              [](const ReferenceEdit& a, const ReferenceEdit& b) {
                return a.begin < b.begin;
              });
    std::size_t at = 0;
    for (const ReferenceEdit& edit : change.edits) {
      change.after.append(text.substr(at, edit.begin - at));
      change.after += edit.new_text;
      at = edit.end;
    }
    change.after.append(text.substr(at));
    plan_.changes.push_back(std::move(change));
  }

 private:
  static std::string DocumentFolderOf(const std::string& path) {
    return path == "/" ? path : path + "/";
  }

  void Reference(FileChange& change, const scan::HtmlReference& reference,
                 bool html, const std::string& base,
                 const std::string& moved_base) {
    const std::string_view text = change.before;
    const std::string_view raw = reference.Text(text);
    const std::string decoded =
        html ? scan::DecodeCharacterReferences(raw) : std::string(raw);
    if (scan::ClassifyReference(decoded) != scan::ReferenceKind::kFile) return;
    if (scan::FileUrlPath(decoded)) {
      if (Reaches(NormalizePath(*scan::FileUrlPath(decoded)))) {
        plan_.left_alone.push_back({change.path, std::string(raw),
                                    "a file address is never rewritten"});
      }
      return;
    }
    const std::string clean = scan::PresencePath(raw);
    if (clean.empty()) return;
    const bool root = clean.starts_with('/');
    const std::string target = NormalizePath(
        root ? resolver_.ResolvePath(plan_.site_folder, clean.substr(1))
             : resolver_.ResolvePath(base, clean));
    const std::string moved_target = MovedPath(plan_, target);
    if (moved_target == target && (root || moved_base == base)) return;
    Rewrite(change, reference.begin, raw, html, moved_base, moved_target, root,
            clean.ends_with('/'));
  }

  bool Reaches(const std::string& path) const {
    return path == plan_.from || (plan_.folder && Inside(path, plan_.from));
  }

  // Writes the reference `raw` at `offset` anew to reach `moved_target`
  // from the folder `moved_base` (or from the site folder when `root`).
  void Rewrite(FileChange& change, std::uint32_t offset, std::string_view raw,
               bool html, const std::string& moved_base,
               const std::string& moved_target, bool root, bool folder_slash) {
    const WrittenReference written = Split(raw, html);
    const bool quoted = offset > 0 && (change.before[offset - 1] == '"' ||
                                       change.before[offset - 1] == '\'');
    const Spelling spelling = SpellingOf(written.path, html, quoted);
    std::string path =
        root ? "/" + RelativePath(plan_.site_folder, moved_target, folder_slash,
                                  spelling)
             : RelativePath(moved_base, moved_target, folder_slash, spelling);
    if (root && path == "/./") path = "/";
    std::string new_text =
        std::string(written.lead) + path + std::string(written.tail);
    // The new text must read back as the new place, as a browser reads it.
    const std::string clean = scan::PresencePath(new_text);
    const std::string reached = NormalizePath(
        root ? plan_.site_folder + clean.substr(1) : moved_base + clean);
    if (scan::PresencePath(written.path) != scan::PresencePath(raw) ||
        reached != moved_target) {
      plan_.left_alone.push_back(
          {change.path, std::string(raw),
           "the new place cannot be written in this reference"});
      return;
    }
    if (new_text == raw) return;
    change.edits.push_back({offset,
                            static_cast<std::uint32_t>(offset + raw.size()),
                            std::string(raw), std::move(new_text)});
  }

  MovePlan& plan_;
  platform::FileSystem& fs_;
  scan::ReferenceResolver resolver_;
};

// Checks the names and fills in the plan's rename; the error, if any.
std::string Prepare(MovePlan& plan, std::string to, platform::FileSystem& fs,
                    platform::FileMover& mover) {
  if (!mover.Exists(plan.from)) return "nothing is at " + plan.from;
  const std::string site = NormalizePath(plan.site_folder);
  if (!Inside(plan.from, site)) return plan.from + " is not inside the site";
  plan.folder = mover.IsFolder(plan.from);
  const bool into = to.ends_with('/');
  to = NormalizePath(to);
  const bool case_only =
      platform::FoldedName(to) == platform::FoldedName(plan.from);
  if (into || (!case_only && mover.IsFolder(to))) {
    to = NormalizePath(to + "/" + std::string(NameOf(plan.from)));
  }
  plan.to = to;
  if (plan.to == plan.from) return "the old and the new name are the same";
  if (!Inside(plan.to, site)) return plan.to + " is not inside the site";
  if (plan.folder && Inside(plan.to, plan.from)) {
    return "a folder cannot move into itself";
  }
  // A name that differs only in letter case may be the old file itself on
  // a file system that ignores case: only an exact entry is taken.
  const std::string parent = FolderOf(plan.to);
  if (std::optional<std::vector<std::string>> names = fs.ListFolder(parent)) {
    if (std::find(names->begin(), names->end(), NameOf(plan.to)) !=
        names->end()) {
      return plan.to + " exists already";
    }
  } else if (mover.Exists(plan.to)) {
    return plan.to + " exists already";
  }
  for (std::string folder = NormalizePath(parent);
       folder.size() > site.size() && !mover.IsFolder(folder);
       folder = NormalizePath(FolderOf(folder))) {
    if (mover.Exists(folder)) return folder + " is not a folder";
    plan.new_folders.insert(plan.new_folders.begin(), folder);
  }
  return "";
}

}  // namespace

std::string MovedPath(const MovePlan& plan, std::string_view path) {
  if (path == plan.from) return plan.to;
  if (plan.folder && Inside(path, plan.from)) {
    return plan.to + std::string(path.substr(plan.from.size()));
  }
  return std::string(path);
}

PlanOutcome PlanMove(const std::string& site_folder, const std::string& from,
                     const std::string& to, platform::FileSystem& fs,
                     platform::FileMover& mover,
                     platform::FolderReader& reader) {
  MovePlan plan;
  plan.site_folder = scan::DocumentFolder(NormalizePath(site_folder));
  plan.from = NormalizePath(from);
  if (std::string error = Prepare(plan, to, fs, mover); !error.empty()) {
    return {std::nullopt, error};
  }
  const std::atomic<bool> cancel{false};
  const site::SiteTree tree =
      site::WalkSite(plan.site_folder, reader, cancel, {});
  if (!tree.readable) return {std::nullopt, "the site folder cannot be read"};
  Planner planner(plan, fs);
  for (const site::SiteFolder& folder : tree.folders) {
    for (const std::string& name : folder.documents) {
      planner.Document(folder.path + name, scan::IsStyleSheetName(name));
    }
  }
  for (const std::string& folder : tree.unreadable) {
    plan.left_alone.push_back(
        {plan.site_folder + folder, "", "the folder cannot be read"});
  }
  std::sort(
      plan.changes.begin(), plan.changes.end(),
      [](const FileChange& a, const FileChange& b) { return a.path < b.path; });
  return {std::move(plan), ""};
}

}  // namespace skeinly::fix
