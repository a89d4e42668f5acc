// The floor for skeinly-scan as a whole process: reads the document, finds
// the link, background and image targets (ASCII case ignored), dedupes the
// references and asks the disk for each distinct local one once. Nothing
// else: no case-insensitive matching, no decoding, no report.
//   skeinly_scan_floor FILE
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_set>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool MatchesAt(std::string_view text, std::size_t at, std::string_view target) {
  if (text.size() - at < target.size()) return false;
  for (std::size_t i = 0; i < target.size(); ++i) {
    char c = text[at + i];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (c != target[i]) return false;
  }
  return true;
}

void Collect(std::string_view text, std::string_view target,
             std::unordered_set<std::string_view>& seen) {
  const char* base = text.data();
  std::size_t at = 0;
  while (at < text.size()) {
    const void* hit = std::memchr(base + at, target[0], text.size() - at);
    if (hit == nullptr) return;
    at = static_cast<std::size_t>(static_cast<const char*>(hit) - base);
    if (MatchesAt(text, at, target)) {
      std::size_t start = at + target.size();
      std::size_t quote = text.find('"', start);
      if (quote == std::string_view::npos) return;
      seen.insert(text.substr(start, quote - start));
    }
    ++at;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  int fd = ::open(argv[1], O_RDONLY);
  struct stat info {};
  if (fd < 0 || ::fstat(fd, &info) != 0) return 2;
  std::string text(static_cast<std::size_t>(info.st_size), '\0');
  std::size_t filled = 0;
  while (filled < text.size()) {
    ssize_t n = ::read(fd, text.data() + filled, text.size() - filled);
    if (n <= 0) break;
    filled += static_cast<std::size_t>(n);
  }
  ::close(fd);
  std::string folder(argv[1]);
  folder.erase(folder.rfind('/') + 1);

  std::unordered_set<std::string_view> links;
  std::unordered_set<std::string_view> images;
  Collect(text, "<A HREF=\"", links);
  // The page's background comes first; only one is taken.
  std::unordered_set<std::string_view> background;
  Collect(text, "BACKGROUND=\"", background);
  if (!background.empty()) images.insert(*background.begin());
  Collect(text, "<IMG SRC=\"", images);

  int present = 0;
  std::string path;
  for (const auto* set : {&links, &images}) {
    for (std::string_view reference : *set) {
      if (reference.find("://") != std::string_view::npos ||
          reference.starts_with("mailto:")) {
        continue;
      }
      path.assign(folder).append(reference);
      struct stat file {};
      if (::stat(path.c_str(), &file) == 0 && file.st_size > 0) ++present;
    }
  }
  std::printf("%zu links, %zu images, %d present\n", links.size(),
              images.size(), present);
  return 0;
}
