/*
 * Fills a temporary site folder with files, folders and links, and builds small GIF pictures in
 * memory. Paths are made by appending to root_, whose final "/" makes plain concatenation enough.
 */
#include "site/site_fixture.h"

#include <filesystem>

namespace skeinly::testing {

void TempSite::Write(const std::string& relative,
                     std::string_view bytes) const {
  folder_.Write(relative, bytes);
}

void TempSite::MakeFolder(const std::string& relative) const {
  std::filesystem::create_directories(root_ + relative);
}

void TempSite::Link(const std::string& relative,
                    const std::string& target) const {
  std::filesystem::path path = root_ + relative;
  // create_symlink does not make missing folders. The target need not exist, so a dangling link
  // can be made too.
  std::filesystem::create_directories(path.parent_path());
  std::filesystem::create_symlink(target, path);
}

std::string GifBytes(int width, int height) {
  std::string gif = "GIF89a";
  // GIF sizes are 16 bits, low byte first: 300 becomes 44, 1. Values above 65535 lose their upper
  // bits.
  gif += static_cast<char>(width & 255);
  gif += static_cast<char>(width >> 8);
  gif += static_cast<char>(height & 255);
  gif += static_cast<char>(height >> 8);
  // No colour table; one image descriptor of the same size with a minimal
  // LZW stream, then the trailer.
  gif += std::string("\x00\x00\x00", 3);
  gif += ',';
  gif += std::string("\x00\x00\x00\x00", 4);
  gif += static_cast<char>(width & 255);
  gif += static_cast<char>(width >> 8);
  gif += static_cast<char>(height & 255);
  gif += static_cast<char>(height >> 8);
  // The explicit length keeps the zero bytes, at which a plain literal would end.
  gif += std::string("\x00\x02\x02\x44\x01\x00;", 7);
  return gif;
}

}  // namespace skeinly::testing
