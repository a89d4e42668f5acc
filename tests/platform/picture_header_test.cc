/*
 * Builds small picture heads byte by byte and checks the size that PictureSizeOfHeader reads from
 * them, then checks RealPictureSizes on files on disk. The helpers put numbers into little- or
 * big-endian bytes, and the format builders join these into PNG, BMP, JPEG, TIFF and WebP heads
 * that carry little more than the size needs. Builders take width before height, while PictureSize
 * holds height first. A head that is cut short, names no usable size or belongs to another format
 * must give nullopt.
 */
#include "platform/pictures/picture_header.h"

#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "platform/pictures/real_picture_sizes.h"
#include "support/temp_folder.h"

namespace skeinly::platform {
namespace {

// Each cast keeps the low 8 bits and drops the rest. Big32 and Little32 rely on this when they
// pass the whole value for its low half.
std::string Big16(std::uint32_t v) {
  return {static_cast<char>(v >> 8), static_cast<char>(v)};
}
std::string Little16(std::uint32_t v) {
  return {static_cast<char>(v), static_cast<char>(v >> 8)};
}
std::string Big32(std::uint32_t v) { return Big16(v >> 16) + Big16(v); }
std::string Little32(std::uint32_t v) {
  return Little16(v) + Little16(v >> 16);
}

// The width lies at bytes 16 to 19 and the height at 20 to 23, after the 8-byte signature, the
// chunk length and "IHDR". A head cut to 20 bytes therefore has a width but no height. The last
// literal needs its length of 5, or the string would end at its first zero byte.
std::string Png(std::uint32_t width, std::uint32_t height) {
  return std::string("\x89PNG\r\n\x1A\n", 8) + Big32(13) + "IHDR" +
         Big32(width) + Big32(height) + std::string("\x08\x02\0\0\0", 5);
}

// A 14-byte file header, then an info header of 40 bytes: its own size, width, height and 28 zero
// bytes. A negative height keeps its bit pattern through the cast and marks rows stored from the
// top down, so -20 must be read as 20.
std::string Bmp(std::int32_t width, std::int32_t height) {
  return "BM" + std::string(12, '\0') + Little32(40) +
         Little32(static_cast<std::uint32_t>(width)) +
         Little32(static_cast<std::uint32_t>(height)) + std::string(28, '\0');
}

// A JPEG segment: marker, length, data.
std::string Segment(int marker, const std::string& data) {
  // The length counts its own two bytes but not the two of the marker: "JFIF" gives 6.
  return std::string{'\xFF', static_cast<char>(marker)} +
         Big16(static_cast<std::uint32_t>(data.size() + 2)) + data;
}

// A frame header gives the bits per sample, then the height before the width, then the number of
// components. It stops there, without the entries of the components.
std::string Frame(int marker, std::uint32_t width, std::uint32_t height) {
  return Segment(marker, "\x08" + Big16(height) + Big16(width) + "\x03");
}

// A TIFF structure whose first directory holds `fields` (tag, value) as
// SHORTs, in the byte order "II" or "MM".
std::string Tiff(const std::string& order,
                 const std::vector<std::pair<int, int>>& fields) {
  const bool big = order == "MM";
  auto u16 = [&](std::uint32_t v) { return big ? Big16(v) : Little16(v); };
  auto u32 = [&](std::uint32_t v) { return big ? Big32(v) : Little32(v); };
  // The byte order, the number 42 and this offset make 8 bytes, so the directory starts at offset
  // 8, right behind them.
  std::string tiff = order + u16(42) + u32(8) + u16(fields.size());
  for (auto [tag, value] : fields) {
    // One 12-byte entry: tag, type 3 (SHORT), a count of 1 and a 4-byte value field. A SHORT fills
    // the first two bytes of that field in either byte order, so the padding comes last.
    tiff += u16(tag) + u16(3) + u32(1) + u16(value) + u16(0);
  }
  // A next-directory offset of 0 ends the chain.
  return tiff + u32(0);
}

std::string Jpeg(const std::string& before_frame, std::uint32_t width,
                 std::uint32_t height) {
  return "\xFF\xD8" + before_frame + Frame(0xC0, width, height) +
         Segment(0xDA, std::string(10, '\0'));
}

// 274 is the orientation tag. The offsets inside the TIFF structure count from its own start,
// behind the six bytes of "Exif\0\0".
std::string Exif(int orientation) {
  return Segment(0xE1,
                 std::string("Exif\0\0", 6) + Tiff("MM", {{274, orientation}}));
}

// A lossless WebP's header: the chunk and its 14-bit width and height
// (less one each).
std::string WebPLossless(std::uint32_t width, std::uint32_t height) {
  // The shift binds tighter than the |. For 300 x 200 this is 299 | 199 << 14, which is 3260715.
  const std::uint32_t bits = (width - 1) | (height - 1) << 14;
  std::string chunk = "\x2F" + Little32(bits) + std::string(8, '\0');
  // The RIFF size counts what follows it: 12 bytes for "WEBP", "VP8L" and the chunk size, plus the
  // 13 of the chunk, so 25.
  return "RIFF" + Little32(static_cast<std::uint32_t>(12 + chunk.size())) +
         "WEBPVP8L" + Little32(static_cast<std::uint32_t>(chunk.size())) +
         chunk;
}

// Little-endian order puts the low bytes first, so the first three of the four are the 24-bit
// value.
std::string Little24(std::uint32_t v) { return Little32(v).substr(0, 3); }

// An animation's canvas (VP8X with the animation flag).
std::string WebPAnimation(std::uint32_t width, std::uint32_t height) {
  // The chunk is 10 bytes: the flags, three reserved bytes and two 24-bit sides, each less one. A
  // width of 640 is stored as 639, the bytes 7F 02 00.
  std::string chunk = "\x02" + std::string(3, '\0') + Little24(width - 1) +
                      Little24(height - 1);
  std::string anim = "ANIM" + Little32(6) + std::string(6, '\0');
  return "RIFF" +
         Little32(
             static_cast<std::uint32_t>(4 + 8 + chunk.size() + anim.size())) +
         "WEBPVP8X" + Little32(static_cast<std::uint32_t>(chunk.size())) +
         chunk + anim;
}

TEST(PictureHeader, SizesOfEachFormat) {
  struct Case {
    const char* name;
    std::string bytes;
    std::optional<PictureSize> size;  // {height, width}
  };
  // Exif orientations 5 to 8 swap the sides: 150 wide and 75 high becomes height 150 and width 75,
  // while 3 swaps nothing. Marker C4 lies among the frame markers but holds Huffman tables, so the
  // search must pass over it. In an icon a side stored as 0 means 256, and of several images the
  // first one listed counts. SVG sizes may be plain numbers or px and are rounded, 119.6 to 120;
  // percent and em give no size.
  const Case cases[] = {
      {"PNG", Png(120, 40), PictureSize{40, 120}},
      {"PNG larger than memory", Png(30000, 20000), PictureSize{20000, 30000}},
      {"PNG cut short", Png(120, 40).substr(0, 20), std::nullopt},
      {"PNG of no pixels", Png(0, 40), std::nullopt},
      {"GIF89a logical screen", "GIF89a" + Little16(16) + Little16(8) + "\0",
       PictureSize{8, 16}},
      {"GIF87a", "GIF87a" + Little16(3) + Little16(2) + "\0",
       PictureSize{2, 3}},
      {"BMP", Bmp(30, 20), PictureSize{20, 30}},
      {"BMP stored top-down", Bmp(30, -20), PictureSize{20, 30}},
      {"BMP of an old core header",
       "BM" + std::string(12, '\0') + Little32(12) + Little16(7) + Little16(5) +
           std::string(4, '\0'),
       PictureSize{5, 7}},
      {"JPEG", Jpeg("", 150, 75), PictureSize{75, 150}},
      {"JPEG progressive, after other segments",
       "\xFF\xD8" + Segment(0xE0, "JFIF") + Segment(0xDB, std::string(64, 1)) +
           Frame(0xC2, 64, 48),
       PictureSize{48, 64}},
      {"JPEG turned a quarter (Exif 6)", Jpeg(Exif(6), 150, 75),
       PictureSize{150, 75}},
      {"JPEG turned a quarter and mirrored (Exif 5)", Jpeg(Exif(5), 150, 75),
       PictureSize{150, 75}},
      {"JPEG upside down (Exif 3)", Jpeg(Exif(3), 150, 75),
       PictureSize{75, 150}},
      {"JPEG whose Huffman table is no frame",
       "\xFF\xD8" + Segment(0xC4, std::string(20, 0)) + Frame(0xC1, 9, 4),
       PictureSize{4, 9}},
      {"JPEG with a scan before any frame",
       "\xFF\xD8" + Segment(0xDA, std::string(10, 0)) + Frame(0xC0, 9, 4),
       std::nullopt},
      {"JPEG cut short in its frame", Jpeg("", 150, 75).substr(0, 8),
       std::nullopt},
      {"WebP lossless", WebPLossless(300, 200), PictureSize{200, 300}},
      {"WebP animation canvas", WebPAnimation(640, 480), PictureSize{480, 640}},
      {"ICO",
       std::string("\0\0\1\0\2\0", 6) + "\x20\x10" + std::string(14, '\0'),
       PictureSize{16, 32}},
      {"ICO of 256 pixels",
       std::string("\0\0\1\0\1\0", 6) + std::string(16, '\0'),
       PictureSize{256, 256}},
      {"ICO without images",
       std::string("\0\0\1\0\0\0", 6) + std::string(16, '\0'), std::nullopt},
      {"TIFF little-endian", Tiff("II", {{256, 640}, {257, 480}}),
       PictureSize{480, 640}},
      {"TIFF big-endian turned (orientation 8)",
       Tiff("MM", {{256, 640}, {257, 480}, {274, 8}}), PictureSize{640, 480}},
      {"TIFF without a length", Tiff("II", {{256, 640}}), std::nullopt},
      {"SVG", "<svg width=\"120\" height=\"40\">", PictureSize{40, 120}},
      {"SVG after a declaration, a comment and a document type",
       "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- made by hand -->\n"
       "<!DOCTYPE svg [ <!ENTITY a \"b>\"> ]>\n"
       "<svg xmlns=\"http://www.w3.org/2000/svg\"\n height = '40px' "
       "width='119.6'/>",
       PictureSize{40, 120}},
      {"SVG cut short in its start tag", "<svg width=\"120\" height=\"40\"",
       std::nullopt},
      {"SVG sized in percent", "<svg width=\"100%\" height=\"40\">",
       std::nullopt},
      {"SVG sized in ems", "<svg width=\"3em\" height=\"40\">", std::nullopt},
      {"SVG without a height", "<svg width=\"120\" viewBox=\"0 0 3 1\">",
       std::nullopt},
      {"an element named svgx", "<svgx width=\"1\" height=\"1\">",
       std::nullopt},
      {"HTML", "<!DOCTYPE html><html><svg width=\"1\" height=\"1\">",
       std::nullopt},
      {"RIFF cut short", std::string("RIFF\x1E\0\0", 7), std::nullopt},
      {"empty", "", std::nullopt},
      {"text", "GIF", std::nullopt},
  };
  for (const Case& c : cases) {
    // All cases fail at the same line below, so the name is what tells them apart.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PictureSizeOfHeader(c.bytes), c.size);
  }
}

// A JPEG's frame may follow large segments (an Exif thumbnail, a colour
// profile): its head then gives no size, and the whole file is read.
TEST(RealPictureSizes, ReadsOnPastTheHeadOnlyWhenTheSizeLiesFurther) {
  testing::TempFolder folder("picture_sizes_test");
  std::string far_frame = "\xFF\xD8";
  // A segment length has 16 bits, so one segment cannot push the frame far enough. Three of 60004
  // bytes each, behind the two start bytes, put the frame at byte 180014.
  for (int i = 0; i < 3; ++i) {
    far_frame += Segment(0xE2, std::string(60000, 'p'));
  }
  far_frame += Frame(0xC0, 33, 22) + Segment(0xDA, std::string(10, 0));
  // The checks below mean something only while the file is longer than the head that is read
  // first.
  ASSERT_GT(far_frame.size(), kPictureHeadBytes);
  EXPECT_EQ(PictureSizeOfHeader(far_frame.substr(0, kPictureHeadBytes)),
            std::nullopt);
  EXPECT_TRUE(SizeMayLieFurther(far_frame));
  // A PNG has its size at a fixed place near the start, so reading on could find nothing more.
  EXPECT_FALSE(SizeMayLieFurther(Png(1, 1)));
  std::ofstream(folder.Path("far.jpg"), std::ios::binary) << far_frame;
  std::ofstream(folder.Path("p.png"), std::ios::binary) << Png(5, 6);
  // The pipe has no writer, so a plain open for reading would block. SizeOf must answer nullopt
  // without waiting.
  ASSERT_EQ(::mkfifo(folder.Path("pipe.png").c_str(), 0600), 0);

  PictureSizes& sizes = RealPictureSizes();
  EXPECT_EQ(sizes.SizeOf(folder.Path("far.jpg")), (PictureSize{22, 33}));
  EXPECT_EQ(sizes.SizeOf(folder.Path("p.png")), (PictureSize{6, 5}));
  EXPECT_EQ(sizes.SizeOf(folder.Path("none.png")), std::nullopt);
  EXPECT_EQ(sizes.SizeOf(folder.path()), std::nullopt);  // a folder
  EXPECT_EQ(sizes.SizeOf(folder.Path("pipe.png")), std::nullopt);
  EXPECT_EQ(sizes.SizeOf(""), std::nullopt);
}

}  // namespace
}  // namespace skeinly::platform
