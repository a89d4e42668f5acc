/*
 * Turns the ends of image targets into paired list entries. ReferenceWalk reads the reference at
 * each end, the queue holds it back or passes it on, and List writes the entry, its attribute text
 * and its verdict. Add and Flush share one queue, so both end in the same List.
 */
#include "scan/image_scan.h"

#include <utility>

#include "scan/attribute_capture.h"

namespace skeinly::scan {

ImageLister::ImageLister(std::string_view text, PresenceCheck& check,
                         PictureList& images,
                         std::vector<std::string>& alt_list)
    : text_(text),
      check_(check),
      images_(images),
      alt_list_(alt_list),
      walk_(text),
      queue_(seen_) {
  // Both lists belong to the caller and are emptied together, since an entry and its attribute
  // text are matched by index alone.
  images_.Clear();
  alt_list_.clear();
}

bool ImageLister::AddBackground(std::size_t match_end) {
  // A walk of its own: the background may stand after image tags.
  ReferenceWalk background(text_);
  const std::optional<std::string_view> reference =
      background.ReferenceAt(match_end);
  Queue(reference, match_end);
  return reference.has_value();
}

void ImageLister::Add(std::size_t match_end) {
  Queue(walk_.ReferenceAt(match_end), match_end);
}

void ImageLister::Queue(std::optional<std::string_view> reference,
                        std::size_t match_end) {
  if (!reference) return;
  // The end offset travels with the reference because List may run later, from Flush, and still
  // needs it to find the tag's attributes.
  queue_.Push(*reference, match_end,
              [this](std::string_view r, std::size_t m) { List(r, m); });
}

void ImageLister::Flush() {
  queue_.Flush([this](std::string_view r, std::size_t m) { List(r, m); });
}

void ImageLister::List(std::string_view reference, std::size_t match_end) {
  int index = images_.AddItem(std::string(reference));
  alt_list_.push_back(CaptureAttributes(text_, match_end));
  PresenceCheck::Verdict verdict = check_.Image(reference);
  images_.SetStatus(index, verdict.status);
  images_.SetResolvedPath(index, std::move(verdict.resolved_path));
  images_.SetNote(index, verdict.note);
}

}  // namespace skeinly::scan
