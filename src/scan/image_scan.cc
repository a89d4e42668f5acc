/*
 * Turns indices into a list of references into rows of the picture list. Add goes through the
 * queue, which calls List back, while AddNew calls List at once. Flush belongs after the last Add
 * and before Judge, or references still queued get no verdict.
 */
#include "scan/image_scan.h"

#include <utility>

#include "scan/attribute_capture.h"

namespace skeinly::scan {

ImageLister::ImageLister(std::string_view text,
                         const std::vector<HtmlReference>& references,
                         PresenceCheck& check, PictureList& images,
                         std::vector<std::string>* alt_list)
    : text_(text),
      references_(references),
      check_(check),
      images_(images),
      alt_list_(alt_list),
      queue_(seen_) {
  images_.Clear();
  if (alt_list_ != nullptr) alt_list_->clear();
}

void ImageLister::Add(std::size_t index) {
  queue_.Push(references_[index].Text(text_), index,
              [this](std::string_view r, std::size_t i) { List(r, i); });
}

// Skips the queue, so the caller must know that this reference is not listed yet.
void ImageLister::AddNew(std::size_t index) {
  List(references_[index].Text(text_), index);
}

void ImageLister::Flush() {
  queue_.Flush([this](std::string_view r, std::size_t i) { List(r, i); });
}

void ImageLister::List(std::string_view reference, std::size_t index) {
  const HtmlReference& occurrence = references_[index];
  int row = images_.AddItem(reference);
  images_.SetKind(row, occurrence.kind);
  // One push per row, with both lists cleared at construction, keeps their indices equal.
  if (alt_list_ != nullptr) {
    alt_list_->push_back(CaptureAttributes(text_, occurrence));
  }
}

void ImageLister::Judge() { JudgeEntries(check_, images_, /*images=*/true); }

}  // namespace skeinly::scan
