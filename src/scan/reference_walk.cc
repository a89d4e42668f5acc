/*
 * Returns the text from a start up to the next double quote as a view, searching again only when
 * the remembered result cannot answer for that start.
 */
#include "scan/reference_walk.h"

namespace skeinly::scan {

std::optional<std::string_view> ReferenceWalk::ReferenceAt(std::size_t start) {
  if (start > text_.size()) return std::nullopt;
  bool known = searched_from_ != std::string_view::npos &&
               searched_from_ <= start &&
               (quote_ == std::string_view::npos || quote_ >= start);
  if (!known) {
    searched_from_ = start;
    quote_ = text_.find('"', start);
  }
  if (quote_ == std::string_view::npos) return std::nullopt;
  return text_.substr(start, quote_ - start);
}

}  // namespace skeinly::scan
