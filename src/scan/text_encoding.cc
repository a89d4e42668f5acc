#include "scan/text_encoding.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "scan/utf8.h"

namespace skeinly::scan {

namespace {

// Characters of windows-1252 bytes 0x80..0x9F; the unassigned bytes map to
// the control character of the same number.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char32_t Windows1252Character(unsigned char c) {
  return (c >= 0x80 && c < 0xA0) ? kHighControls[c - 0x80] : c;
}

bool Windows1252Byte(char32_t c, unsigned char& byte) {
  if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
    byte = static_cast<unsigned char>(c);
    return true;
  }
  for (std::size_t i = 0; i < kHighControls.size(); ++i) {
    if (kHighControls[i] == c) {
      byte = static_cast<unsigned char>(0x80 + i);
      return true;
    }
  }
  return false;
}

// The offset of the first byte at or after `i` that is not ASCII, else the
// size. Texts are mostly ASCII: it is skipped eight bytes at a time.
std::size_t SkipAscii(std::string_view bytes, std::size_t i) {
  const char* p = bytes.data();
  while (bytes.size() - i >= 8) {
    std::uint64_t word;
    std::memcpy(&word, p + i, 8);
    if ((word & 0x8080808080808080ULL) != 0) break;
    i += 8;
  }
  while (i < bytes.size() && static_cast<unsigned char>(p[i]) < 0x80) ++i;
  return i;
}

}  // namespace

DocumentEncoding DetectEncoding(std::string_view bytes) {
  std::size_t i = SkipAscii(bytes, 0);
  while (i < bytes.size()) {
    const std::size_t length = Utf8SequenceLength(bytes, i);
    if (length == 0) return DocumentEncoding::kWindows1252;
    i = SkipAscii(bytes, i + length);
  }
  return DocumentEncoding::kUtf8;
}

std::string Utf8FromBytes(std::string_view bytes, DocumentEncoding encoding) {
  std::string out;
  out.reserve(bytes.size());
  std::size_t i = 0;
  while (i < bytes.size()) {
    const std::size_t ascii_end = SkipAscii(bytes, i);
    out.append(bytes.substr(i, ascii_end - i));
    i = ascii_end;
    if (i == bytes.size()) break;
    const std::size_t length =
        encoding == DocumentEncoding::kUtf8 ? Utf8SequenceLength(bytes, i) : 0;
    if (length == 0) {
      AppendUtf8(out,
                 Windows1252Character(static_cast<unsigned char>(bytes[i])));
      ++i;
    } else {
      out.append(bytes.substr(i, length));
      i += length;
    }
  }
  return out;
}

std::string Utf8FromBytes(std::string_view bytes) {
  // Bytes judged UTF-8 are valid as they stand.
  if (DetectEncoding(bytes) == DocumentEncoding::kUtf8) {
    return std::string(bytes);
  }
  return Utf8FromBytes(bytes, DocumentEncoding::kWindows1252);
}

std::string BytesFromUtf8(std::string_view utf8, DocumentEncoding encoding) {
  if (encoding == DocumentEncoding::kUtf8) return std::string(utf8);
  std::string out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t length = Utf8SequenceLength(utf8, i);
    if (length <= 1) {  // ASCII, or a byte that is no character: kept
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    const char32_t c = Utf8CodePoint(utf8, i, length);
    i += length;
    unsigned char byte = 0;
    if (Windows1252Byte(c, byte)) {
      out += static_cast<char>(byte);
    } else {
      out += "&#" + std::to_string(static_cast<std::uint32_t>(c)) + ";";
    }
  }
  return out;
}

}  // namespace skeinly::scan
