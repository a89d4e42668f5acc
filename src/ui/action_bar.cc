/*
 * Words the answer when there is no document to measure, and turns a picture list entry into a
 * title and path for viewing.
 */
#include "ui/action_bar.h"

#include "tools/document_encoding.h"
#include "ui/text_from_bytes.h"

namespace skeinly::ui {

std::string NothingToMeasure(const std::vector<std::string>& file_names) {
  return file_names.empty()
             ? "No document in this folder to measure."
             : "No document is selected: click one in the file list.";
}

std::optional<PictureToView> PictureOf(const scan::PictureList& images,
                                       int index) {
  // Checked before EntryAt, so -1 and an index equal to ListCount() both give nullopt.
  if (index < 0 || index >= images.ListCount()) return std::nullopt;
  const scan::PictureList::Entry& entry = images.EntryAt(index);
  PictureToView picture{ReferenceTitle(entry.text), std::nullopt};
  if (!entry.resolved_path.empty()) {
    picture.path = tools::PathString(entry.resolved_path);
  }
  return picture;
}

}  // namespace skeinly::ui
