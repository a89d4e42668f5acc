#include "platform/pictures/picture_header.h"

#include <cmath>
#include <cstdint>
#include <utility>

#include <webp/decode.h>

namespace skeinly::platform {

namespace {

bool StartsWith(std::string_view bytes, std::string_view magic) {
  return bytes.substr(0, magic.size()) == magic;
}

std::uint32_t Byte(std::string_view bytes, std::size_t at) {
  return static_cast<unsigned char>(bytes[at]);
}

// A number of 2 or 4 bytes at `at` of a TIFF structure, in its byte order.
class TiffBytes {
 public:
  explicit TiffBytes(std::string_view tiff)
      : tiff_(tiff), big_(StartsWith(tiff, "MM")) {}
  bool Has(std::size_t at, std::size_t n) const {
    return at <= tiff_.size() && n <= tiff_.size() - at;
  }
  std::uint32_t U16(std::size_t at) const {
    return big_ ? Byte(tiff_, at) << 8 | Byte(tiff_, at + 1)
                : Byte(tiff_, at + 1) << 8 | Byte(tiff_, at);
  }
  std::uint32_t U32(std::size_t at) const {
    return big_ ? U16(at) << 16 | U16(at + 2) : U16(at + 2) << 16 | U16(at);
  }

 private:
  std::string_view tiff_;
  bool big_;
};

struct TiffFields {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::uint32_t orientation = 1;
};

bool IsTiff(std::string_view bytes) {
  return StartsWith(bytes, std::string_view("II*\0", 4)) ||
         StartsWith(bytes, std::string_view("MM\0*", 4));
}

// The first image directory's width, length and orientation; nullopt when
// `tiff` (from its header on) is cut short before them.
std::optional<TiffFields> ReadTiffFields(std::string_view tiff) {
  if (!IsTiff(tiff) || tiff.size() < 8) return std::nullopt;
  const TiffBytes bytes(tiff);
  const std::size_t directory = bytes.U32(4);
  if (!bytes.Has(directory, 2)) return std::nullopt;
  const std::uint32_t entries = bytes.U16(directory);
  if (!bytes.Has(directory + 2, std::size_t{entries} * 12)) return std::nullopt;
  TiffFields fields;
  for (std::uint32_t e = 0; e < entries; ++e) {
    const std::size_t at = directory + 2 + std::size_t{e} * 12;
    const std::uint32_t tag = bytes.U16(at);
    const std::uint32_t type = bytes.U16(at + 2);
    // A SHORT (3) or LONG (4) held in the entry itself.
    if ((type != 3 && type != 4) || bytes.U32(at + 4) != 1) continue;
    const std::uint32_t value =
        type == 3 ? bytes.U16(at + 8) : bytes.U32(at + 8);
    if (tag == 256) fields.width = value;
    if (tag == 257) fields.height = value;
    if (tag == 274) fields.orientation = value;
  }
  return fields;
}

// Orientations 5 to 8 show the stored picture turned a quarter.
bool TurnsAQuarter(std::uint32_t orientation) {
  return orientation >= 5 && orientation <= 8;
}

std::optional<PictureSize> Sized(std::uint32_t width, std::uint32_t height,
                                 bool turned) {
  constexpr std::uint32_t kLargest = 1u << 30;
  if (width == 0 || height == 0 || width > kLargest || height > kLargest) {
    return std::nullopt;
  }
  PictureSize size{static_cast<int>(height), static_cast<int>(width)};
  if (turned) std::swap(size.height, size.width);
  return size;
}

std::uint32_t U16Big(std::string_view bytes, std::size_t at) {
  return Byte(bytes, at) << 8 | Byte(bytes, at + 1);
}

std::uint32_t U16Little(std::string_view bytes, std::size_t at) {
  return Byte(bytes, at + 1) << 8 | Byte(bytes, at);
}

std::uint32_t U32Little(std::string_view bytes, std::size_t at) {
  return U16Little(bytes, at + 2) << 16 | U16Little(bytes, at);
}

// The frame header's size, turned by the Exif block's orientation when one
// comes before it.
std::optional<PictureSize> JpegSize(std::string_view jpeg) {
  std::uint32_t orientation = 1;
  std::size_t at = 2;
  while (at + 4 <= jpeg.size() && Byte(jpeg, at) == 0xFF) {
    const std::uint32_t marker = Byte(jpeg, at + 1);
    if (marker == 0xFF) {  // a fill byte
      ++at;
      continue;
    }
    if (marker == 0xDA || marker == 0xD9) break;  // a scan or the end first
    const std::size_t length = U16Big(jpeg, at + 2);
    if (length < 2) break;
    const std::string_view segment = jpeg.substr(at + 4, length - 2);
    // Start of frame: C0 to CF but for the tables C4, C8 and CC.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 &&
        marker != 0xCC) {
      if (segment.size() < 5) break;
      return Sized(U16Big(segment, 3), U16Big(segment, 1),
                   TurnsAQuarter(orientation));
    }
    if (marker == 0xE1 && orientation == 1 &&
        StartsWith(segment, std::string_view("Exif\0\0", 6))) {
      std::optional<TiffFields> fields = ReadTiffFields(segment.substr(6));
      if (fields) orientation = fields->orientation;
    }
    at += 2 + length;
  }
  return std::nullopt;
}

std::optional<PictureSize> PngSize(std::string_view png) {
  if (png.size() < 24 || png.substr(12, 4) != "IHDR") return std::nullopt;
  return Sized(U16Big(png, 16) << 16 | U16Big(png, 18),
               U16Big(png, 20) << 16 | U16Big(png, 22), false);
}

// The logical screen, which every frame is shown within.
std::optional<PictureSize> GifSize(std::string_view gif) {
  if (gif.size() < 10) return std::nullopt;
  return Sized(U16Little(gif, 6), U16Little(gif, 8), false);
}

// A height below 0 marks rows stored top-down.
std::optional<PictureSize> BmpSize(std::string_view bmp) {
  if (bmp.size() < 18) return std::nullopt;
  const std::uint32_t header = U32Little(bmp, 14);
  if (header == 12 && bmp.size() >= 26) {
    return Sized(U16Little(bmp, 18), U16Little(bmp, 20), false);
  }
  if (header < 40 || bmp.size() < 26) return std::nullopt;
  const auto height = static_cast<std::int32_t>(U32Little(bmp, 22));
  return Sized(U32Little(bmp, 18),
               height < 0 ? 0u - static_cast<std::uint32_t>(height)
                          : static_cast<std::uint32_t>(height),
               false);
}

std::optional<PictureSize> WebPSize(std::string_view head) {
  int width = 0;
  int height = 0;
  if (WebPGetInfo(reinterpret_cast<const std::uint8_t*>(head.data()),
                  head.size(), &width, &height) == 0 ||
      width <= 0 || height <= 0) {
    return std::nullopt;
  }
  return Sized(static_cast<std::uint32_t>(width),
               static_cast<std::uint32_t>(height), false);
}

std::optional<PictureSize> IcoSize(std::string_view head) {
  if (head.size() < 6 + 16 || (Byte(head, 4) | Byte(head, 5) << 8) == 0) {
    return std::nullopt;
  }
  const std::uint32_t width = Byte(head, 6);
  const std::uint32_t height = Byte(head, 7);
  return Sized(width == 0 ? 256 : width, height == 0 ? 256 : height, false);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// `text` from `at` past the next `end`; npos when it has none.
std::size_t Past(std::string_view text, std::size_t at, std::string_view end) {
  const std::size_t found = text.find(end, at);
  return found == std::string_view::npos ? found : found + end.size();
}

// A length in pixels: a number, maybe with a fraction, maybe followed by
// "px"; rounded to the nearest pixel.
std::optional<std::uint32_t> Pixels(std::string_view value) {
  while (!value.empty() && IsSpace(value.front())) value.remove_prefix(1);
  while (!value.empty() && IsSpace(value.back())) value.remove_suffix(1);
  if (value.ends_with("px")) value.remove_suffix(2);
  double number = 0;
  double scale = 0;  // 0 before the decimal point
  bool digits = false;
  for (char c : value) {
    if (c == '.' && scale == 0) {
      scale = 1;
    } else if (c >= '0' && c <= '9') {
      digits = true;
      if (scale == 0) {
        number = number * 10 + (c - '0');
      } else {
        scale /= 10;
        number += (c - '0') * scale;
      }
      if (number > 1e9) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!digits) return std::nullopt;
  return static_cast<std::uint32_t>(std::lround(number));
}

// The root element's width and height, when the text is an SVG document:
// a byte order mark, blanks, the XML declaration, processing instructions,
// comments and a document type may come before the root element.
std::optional<PictureSize> SvgSize(std::string_view text) {
  if (StartsWith(text, "\xEF\xBB\xBF")) text.remove_prefix(3);
  std::size_t at = 0;
  while (true) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (text.substr(at, 4) == "<!--") {
      at = Past(text, at + 4, "-->");
    } else if (text.substr(at, 2) == "<?") {
      at = Past(text, at + 2, "?>");
    } else if (text.substr(at, 2) == "<!") {
      // A document type, perhaps with an internal subset in brackets.
      const std::size_t close = text.find('>', at);
      const std::size_t open = text.find('[', at);
      at = open < close ? Past(text, Past(text, open, "]"), ">")
                        : Past(text, at, ">");
    } else {
      break;
    }
    if (at == std::string_view::npos) return std::nullopt;
  }
  if (text.substr(at, 4) != "<svg" || at + 4 >= text.size() ||
      !(IsSpace(text[at + 4]) || text[at + 4] == '>' || text[at + 4] == '/')) {
    return std::nullopt;
  }
  at += 4;
  std::optional<std::uint32_t> width;
  std::optional<std::uint32_t> height;
  while (at < text.size()) {
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at >= text.size() || text[at] == '>' || text[at] == '/') break;
    const std::size_t name_start = at;
    while (at < text.size() && !IsSpace(text[at]) && text[at] != '=' &&
           text[at] != '>' && text[at] != '/') {
      ++at;
    }
    const std::string_view name = text.substr(name_start, at - name_start);
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at >= text.size() || text[at] != '=') return std::nullopt;
    ++at;
    while (at < text.size() && IsSpace(text[at])) ++at;
    if (at >= text.size() || (text[at] != '"' && text[at] != '\'')) {
      return std::nullopt;
    }
    const std::size_t close = text.find(text[at], at + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view value = text.substr(at + 1, close - at - 1);
    if (name == "width") width = Pixels(value);
    if (name == "height") height = Pixels(value);
    at = close + 1;
  }
  // A start tag cut short may hold other values further on.
  if (at >= text.size() || !width || !height) return std::nullopt;
  return Sized(*width, *height, false);
}

}  // namespace

std::optional<PictureSize> PictureSizeOfHeader(std::string_view head) {
  if (StartsWith(head, "\x89PNG\r\n\x1A\n")) return PngSize(head);
  if (StartsWith(head, "GIF87a") || StartsWith(head, "GIF89a")) {
    return GifSize(head);
  }
  if (StartsWith(head, "\xFF\xD8\xFF")) return JpegSize(head);
  if (StartsWith(head, "BM")) return BmpSize(head);
  if (head.size() >= 12 && StartsWith(head, "RIFF") &&
      head.substr(8, 4) == "WEBP") {
    return WebPSize(head);
  }
  if (StartsWith(head, std::string_view("\0\0\1\0", 4)) ||
      StartsWith(head, std::string_view("\0\0\2\0", 4))) {
    return IcoSize(head);
  }
  if (IsTiff(head)) {
    std::optional<TiffFields> fields = ReadTiffFields(head);
    if (!fields) return std::nullopt;
    return Sized(fields->width, fields->height,
                 TurnsAQuarter(fields->orientation));
  }
  return SvgSize(head);
}

bool SizeMayLieFurther(std::string_view head) {
  return StartsWith(head, "\xFF\xD8\xFF") || IsTiff(head);
}

}  // namespace skeinly::platform
