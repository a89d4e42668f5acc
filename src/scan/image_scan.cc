#include "scan/image_scan.h"

#include <string_view>

#include "scan/attribute_capture.h"
#include "scan/document_scan.h"
#include "scan/reference_set.h"
#include "scan/reference_walk.h"

namespace skeinly::scan {

namespace {

class ImageLister {
 public:
  ImageLister(std::string_view text, PresenceCheck& check, PictureList& images,
              std::vector<std::string>& alt_list)
      : text_(text),
        check_(check),
        images_(images),
        alt_list_(alt_list),
        queue_(seen_) {}

  // Queues the image whose target ends at `match_end`; it is listed (when
  // new) after a few more occurrences or at Flush(), in the order queued.
  void Add(ReferenceWalk& walk, std::size_t match_end) {
    if (std::optional<std::string_view> reference =
            walk.ReferenceAt(match_end)) {
      queue_.Push(*reference, match_end,
                  [this](std::string_view r, std::size_t m) { List(r, m); });
    }
  }
  void Flush() {
    queue_.Flush([this](std::string_view r, std::size_t m) { List(r, m); });
  }

 private:
  std::string_view text_;
  PresenceCheck& check_;
  PictureList& images_;
  std::vector<std::string>& alt_list_;
  ReferenceSet seen_;
  ReferenceQueue queue_;

  void List(std::string_view reference, std::size_t match_end) {
    int index = images_.AddItem(std::string(reference));
    alt_list_.push_back(CaptureAttributes(text_, match_end));
    PresenceCheck::Verdict verdict = check_.Image(reference);
    images_.SetStatus(index, verdict.status);
    images_.SetResolvedPath(index, std::move(verdict.resolved_path));
  }
};

}  // namespace

void ScanImages(TextBuffer& editor1, PresenceCheck& check, PictureList& images,
                std::vector<std::string>& alt_list) {
  images.Clear();
  alt_list.clear();
  std::string_view text = editor1.WholeText();
  ImageLister lister(text, check, images, alt_list);

  // Only the page's own (first) background is listed; a table's second one
  // is not.
  editor1.SetSearchTarget(std::string(kBackgroundTarget));
  editor1.SetCaretOffset(0);
  editor1.FindNext();
  if (editor1.MatchFound()) {
    ReferenceWalk background_walk(text);
    lister.Add(background_walk, editor1.SelectionEnd());
  }

  // Image tags from the start of the text, also those before the background.
  ReferenceWalk walk(text);
  editor1.SetSearchTarget(std::string(kImageTarget));
  editor1.SetCaretOffset(0);
  for (editor1.FindNext(); editor1.MatchFound(); editor1.FindNext()) {
    lister.Add(walk, editor1.SelectionEnd());
  }
  lister.Flush();
}

}  // namespace skeinly::scan
