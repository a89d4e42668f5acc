/*
 * Turns a command setting into words and a single word back into setting text. The splitter makes
 * one pass with a quote state and a flag for a begun word; the quoter escapes inside double quotes
 * just what the splitter unescapes there.
 */
#include "platform/command_line.h"

namespace skeinly::platform {

std::optional<std::vector<std::string>> SplitCommandLine(
    std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;  // a word has begun (it may still be empty: "")
  enum class Quote { kNone, kSingle, kDouble } quote = Quote::kNone;

  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r' || c == '\0') return std::nullopt;
    switch (quote) {
      case Quote::kSingle:
        if (c == '\'') {
          quote = Quote::kNone;
        } else {
          word += c;
        }
        break;
      case Quote::kDouble:
        if (c == '"') {
          // Other backslashes stay: "a\b" in double quotes reads as a\b.
          quote = Quote::kNone;
        } else if (c == '\\' && i + 1 < text.size() &&
                   std::string_view("\"\\$`").find(text[i + 1]) !=
                       std::string_view::npos) {
          word += text[++i];
        } else {
          word += c;
        }
        break;
      case Quote::kNone:
        if (c == ' ' || c == '\t') {
          // Testing in_word rather than word.empty() keeps a "" argument; the clear() gives the
          // moved-from string a known state.
          if (in_word) words.push_back(std::move(word));
          word.clear();
          in_word = false;
        } else if (c == '\'') {
          quote = Quote::kSingle;
          in_word = true;
        } else if (c == '"') {
          quote = Quote::kDouble;
          in_word = true;
        } else if (c == '\\') {
          if (i + 1 == text.size()) return std::nullopt;
          word += text[++i];
          in_word = true;
        } else {
          word += c;
          in_word = true;
        }
        break;
    }
  }
  if (quote != Quote::kNone) return std::nullopt;
  if (in_word) words.push_back(std::move(word));
  return words;
}

std::string QuoteCommandWord(std::string_view word) {
  // An empty word needs quotes or it would vanish. `$` alone needs none, so a$b is returned
  // unchanged, while a $b becomes "a \$b".
  if (!word.empty() &&
      word.find_first_of(" \t'\"\\") == std::string_view::npos) {
    return std::string(word);
  }
  std::string quoted = "\"";
  for (const char c : word) {
    if (std::string_view("\"\\$`").find(c) != std::string_view::npos) {
      quoted += '\\';
    }
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

}  // namespace skeinly::platform
