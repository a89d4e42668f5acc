/*
 * Turns a byte count into tag and target counts, then builds a matching site in a temporary
 * folder. One integer decides a target's spelling in the document, its file on disk and whether
 * that file exists, so separate loops can write the files and the text and still agree. Folders
 * come first, then the small files, the document and last the listing of names. Nothing is random:
 * equal shapes give identical documents.
 */
#include "scan_site.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>
#include <unistd.h>

namespace skeinly::bench {

namespace {

constexpr int kSubfolders = 4;

std::string LinkTarget(int k) {
  if (k % 10 == 0) return "http://example.org/p" + std::to_string(k) + ".htm";
  if (k % 10 == 1) return "page" + std::to_string(k) + ".htm";
  if (k % 10 == 2) {  // another letter case than the file on disk
    return "SUB" + std::to_string(k % kSubfolders) + "/PAGE" +
           std::to_string(k) + ".HTM";
  }
  return "sub" + std::to_string(k % kSubfolders) + "/page" + std::to_string(k) +
         ".htm" + (k % 10 == 3 ? "#part" : "");
}

// Must mirror LinkTarget without its upper case and "#part": 12 is linked as SUB0/PAGE12.HTM but
// stored as sub0/page12.htm.
std::string LinkFile(int k) {
  if (k % 10 == 1) return "page" + std::to_string(k) + ".htm";
  return "sub" + std::to_string(k % kSubfolders) + "/page" + std::to_string(k) +
         ".htm";
}

std::string ImageTarget(int j) {
  if (j % 20 == 0) return "http://example.org/i" + std::to_string(j) + ".gif";
  return "images" + std::to_string(j % 3) + "/img" + std::to_string(j) + ".gif";
}

// Goes by whole tens, so every kind of local link has both outcomes: 0 to 9 exist, 10 to 19 do
// not.
bool Present(int k) { return (k / 10) % 2 == 0; }

void WriteSmallFile(const std::string& path) {
  std::ofstream(path, std::ios::binary) << "GIF89a";
}

}  // namespace

bool QuickRun() {
  const char* quick = std::getenv("SKEINLY_BENCH_QUICK");
  // Unset, empty and exactly "0" mean a full run; other values, even "false", mean a quick one.
  return quick != nullptr && *quick != '\0' && std::string(quick) != "0";
}

SiteShape ShapeForMegabytes(int megabytes) {
  return ShapeForBytes(static_cast<std::size_t>(megabytes) * 1000 * 1000);
}

SiteShape ShapeForBytes(std::size_t bytes) {
  const double scale = static_cast<double>(bytes) / 20e6;
  auto scaled = [&](int count) {
    // The minimum of 1 keeps the constructor's % by a target count from dividing by zero when a
    // tiny size rounds down to none.
    return std::max(1, static_cast<int>(count * scale));
  };
  return SiteShape{bytes, scaled(200000), scaled(20000), scaled(50000),
                   scaled(5000)};
}

GeneratedSite::GeneratedSite(const SiteShape& shape) {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "skeinly-bench-XXXXXX")
          .string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  folder_ = pattern;
  for (int s = 0; s < kSubfolders; ++s) {
    std::filesystem::create_directory(folder_ + "/sub" + std::to_string(s));
  }
  for (int s = 0; s < 3; ++s) {
    std::filesystem::create_directory(folder_ + "/images" + std::to_string(s));
  }
  for (int k = 0; k < shape.link_targets; ++k) {
    if (k % 10 != 0 && Present(k)) WriteSmallFile(folder_ + "/" + LinkFile(k));
  }
  for (int j = 0; j < shape.image_targets; ++j) {
    if (j % 20 != 0 && Present(j))
      WriteSmallFile(folder_ + "/" + ImageTarget(j));
  }
  WriteSmallFile(folder_ + "/images0/bg.gif");

  // The document: the tags spread evenly, each target named by every
  // (link_targets)th tag, with plain text and markup between them.
  std::string& d = document_;
  d.reserve(shape.document_bytes + 4096);
  d += "<HTML><HEAD><TITLE>Generated</TITLE></HEAD>\n"
       "<BODY BACKGROUND=\"images0/bg.gif\" TEXT=\"#000000\">\n";
  const int tags = shape.link_tags + shape.image_tags;
  const std::string filler_text =
      "<P>Plain words of an ordinary page, with <B>markup</B> and "
      "<I>emphasis</I>, a <FONT SIZE=\"2\">font</FONT> and more text. ";
  int link = 0;
  int image = 0;
  for (int t = 0; t < tags; ++t) {
    // Four link tags to one image tag, as in the 200,000 / 50,000 mix.
    bool is_image =
        image < shape.image_tags && (link >= shape.link_tags || t % 5 == 4);
    if (is_image) {
      int j = static_cast<int>((static_cast<long long>(image) * 7919) %
                               shape.image_targets);
      d += "<IMG SRC=\"" + ImageTarget(j) + "\" ALT=\"Image " +
           std::to_string(j) + "\" HEIGHT=32 WIDTH=32>";
      ++image;
    } else {
      // The stride scatters neighbouring tags over the targets: with 20,000 of them, links 0, 1,
      // 2, 3 name 0, 7919, 15838, 3757, and all are named before one repeats. The product needs
      // long long, since 2,000,000 link tags at 200 MB would overflow an int.
      int k = static_cast<int>((static_cast<long long>(link) * 7919) %
                               shape.link_targets);
      d += "<A HREF=\"" + LinkTarget(k) + "\">Page " + std::to_string(k) +
           "</A>";
      ++link;
    }
    // Text up to this tag's share of the size, in whole pieces of markup
    // so that no tag or quote is left open.
    const std::size_t share = static_cast<std::size_t>(
        static_cast<double>(shape.document_bytes) * (t + 1) / tags);
    while (d.size() + filler_text.size() <= share) d += filler_text;
    // Spaces cover a gap too short for a whole piece: at 20 MB each tag's share is 80 bytes, less
    // than the 120 of filler_text.
    if (d.size() < share) d.append(share - d.size(), ' ');
    d += '\n';
  }
  d += "</BODY></HTML>\n";

  document_path_ = folder_ + "/index.htm";
  std::ofstream(document_path_, std::ios::binary) << d;
  // Runs after the document is saved so that index.htm is listed too; subfolders are not entered,
  // and the order is whatever the directory gives.
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
    std::string name = entry.path().filename().string();
    if (entry.is_regular_file() && name.find(".ht") != std::string::npos) {
      entries_.push_back(name);
    }
  }
}

GeneratedSite::~GeneratedSite() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

}  // namespace skeinly::bench
