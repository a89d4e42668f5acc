/*
 * Lists a document's links and images with their status. ScanDocument loads the file and the
 * ScanLoadedDocument overloads start from text already in the editor; they differ only in where
 * the PresenceCheck comes from, and all end in Scan. There a search for the background runs first,
 * then a single walk feeds both listers, which write into the result and share the one check.
 */
#include "scan/document_scan.h"

#include <utility>

#include "scan/image_scan.h"
#include "scan/link_scan.h"
#include "scan/path_rules.h"
#include "scan/presence_check.h"
#include "scan/tag_walk.h"

namespace skeinly::scan {

ScanResult ScanDocument(std::string_view folder_path,
                        const std::vector<std::string>& file_entries,
                        std::string_view selected_entry, TextBuffer& editor1,
                        platform::FileSystem& fs) {
  std::string document = DocumentPath(folder_path, selected_entry);
  // On a failed load the result still names the document, with loaded left false and the lists
  // empty.
  if (!editor1.LoadFile(document)) {
    ScanResult result;
    result.document_path = std::move(document);
    return result;
  }
  return ScanLoadedDocument(folder_path, file_entries, std::move(document),
                            editor1, fs);
}

namespace {

ScanResult Scan(PresenceCheck& check, std::string document_path,
                TextBuffer& editor1) {
  ScanResult result;
  result.document_path = std::move(document_path);
  result.loaded = true;
  // Both listers work on this view, so the editor's text must not change until they are flushed.
  const std::string_view text = editor1.WholeText();
  LinkLister links(text, check, result.links);
  ImageLister images(text, check, result.images, result.alt_list);

  // Only the page's own (first) background is listed, as entry 0; a
  // table's second one is not.
  editor1.SetSearchTarget(std::string(kBackgroundTarget));
  // The search has to start at the top wherever the caret stood. The scan leaves the editor's
  // caret and search target changed.
  editor1.SetCaretOffset(0);
  editor1.FindNext();
  if (editor1.MatchFound()) {
    // Must run before the walk, or an earlier image tag would take entry 0.
    result.has_background = images.AddBackground(editor1.SelectionEnd());
  }

  // Links and image tags (also those before the background) in one pass.
  WalkTwoTargets(
      text, kLinkTarget, kImageTarget,
      [&](std::size_t match_end) { links.Add(match_end); },
      [&](std::size_t match_end) { images.Add(match_end); });
  links.Flush();
  images.Flush();
  return result;
}

}  // namespace

ScanResult ScanLoadedDocument(std::string_view folder_path,
                              const std::vector<std::string>& file_entries,
                              std::string document_path, TextBuffer& editor1,
                              platform::FileSystem& fs) {
  // The check needs the path before the next line moves it away, so these two steps cannot be
  // swapped.
  PresenceCheck check(folder_path, file_entries, document_path, fs);
  return Scan(check, std::move(document_path), editor1);
}

ScanResult ScanLoadedDocument(std::string_view folder_path,
                              const std::vector<std::string>& file_entries,
                              std::string document_path, TextBuffer& editor1,
                              platform::FileSystem& fs,
                              ReferenceResolver& resolver) {
  PresenceCheck check(folder_path, file_entries, document_path, fs, resolver);
  return Scan(check, std::move(document_path), editor1);
}

ScanResult ScanLoadedDocument(std::string document_path, TextBuffer& editor1,
                              PresenceCheck& check) {
  // A reused check must be taken on to this document before scanning, and before the path is moved
  // from.
  check.SetDocument(document_path);
  return Scan(check, std::move(document_path), editor1);
}

}  // namespace skeinly::scan
