#ifndef SKEINLY_SCAN_DOCUMENT_SCAN_H_
#define SKEINLY_SCAN_DOCUMENT_SCAN_H_

#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"
#include "scan/attribute_capture.h"
#include "scan/html_references.h"
#include "scan/picture_list.h"
#include "scan/presence_check.h"
#include "scan/reference_resolver.h"
#include "scan/text_buffer.h"

namespace skeinly::scan {

// The scan reads a style sheet (IsStyleSheetName) as CSS, any other
// document as HTML.
struct ScanResult {
  std::string document_path;
  // Each distinct link reference once, in order of first occurrence.
  PictureList links;
  // The page's first background image (if any) as entry 0, then each
  // distinct image reference once, in order of first occurrence.
  PictureList images;
  // The attribute text of images entry i at index i.
  std::vector<std::string> alt_list;
  // True when images entry 0 is the page's first background attribute: its
  // attribute text is that of the tag holding it (e.g. BODY), not of an
  // image tag, even when an image tag names the same picture.
  bool has_background = false;
  // Every reference of the document in text order, with its place, and
  // the document's base href (HtmlReadout); the anchors only when the scan
  // was asked for them. Offsets are into the text the scan read.
  HtmlReadout readout;
  // False when the document could not be read; the lists are then empty.
  bool loaded = false;
  // False when the links were left unjudged (ScanParts::judge_links).
  bool links_judged = true;
};

// What a scan reads beyond its lists.
struct ScanParts {
  bool anchors = false;         // readout.anchors
  bool attribute_texts = true;  // alt_list
  // readout.references: every reference of an HTML document; else only
  // those the lists are made of (the first occurrence of each distinct
  // reference of either list, and the first background), so that a big
  // page costs memory by its distinct references.
  bool occurrences = true;
  // False: a document without a base leaves its links unjudged (NoURL, no
  // path), for a caller that judges with the same check, after the scan,
  // only those it needs (result.links_judged tells which it got).
  bool judge_links = true;
};

// The scan run by a click on a document: loads
// DocumentPath(folder_path, selected_entry) into `editor1` and lists its
// links and images with their status, judged against the document's folder
// (the folder list's path). `file_entries` are the names the file list shows;
// a link equal to one of them (letter case ignored) is Found without a disk
// query. Every other distinct local reference costs one length query at
// most (none when a name of it is missing from its folder's listing), plus
// one listing per folder passed (shared across the scan). The text of
// `editor1` is not changed.
ScanResult ScanDocument(std::string_view folder_path,
                        const std::vector<std::string>& file_entries,
                        std::string_view selected_entry, TextBuffer& editor1,
                        platform::FileSystem& fs);

// The same scan over the text `editor1` already holds, taken as the document
// at `document_path`; result.loaded is true.
ScanResult ScanLoadedDocument(std::string_view folder_path,
                              const std::vector<std::string>& file_entries,
                              std::string document_path, TextBuffer& editor1,
                              platform::FileSystem& fs);

// The same scan resolving through `resolver`, which keeps the folder
// listings it reads for the scans of further documents (a site check's
// worker scans many documents with one); it must resolve through `fs`.
ScanResult ScanLoadedDocument(std::string_view folder_path,
                              const std::vector<std::string>& file_entries,
                              std::string document_path, TextBuffer& editor1,
                              platform::FileSystem& fs,
                              ReferenceResolver& resolver);

// The same scan judged by `check`, made for the document's folder and file
// list and taken on to `document_path` here (PresenceCheck::SetDocument), so
// a site check's worker scans a folder's documents with one check.
ScanResult ScanLoadedDocument(std::string document_path, TextBuffer& editor1,
                              PresenceCheck& check, ScanParts parts = {});
// The same scan into `result`, whose lists and readout keep their room
// from the scan of an earlier document (PictureList::Clear), so a worker
// scanning many documents allocates little for each.
void ScanLoadedDocument(std::string document_path, TextBuffer& editor1,
                        PresenceCheck& check, ScanParts parts,
                        ScanResult& result);

// The same scan over `text`, taken as the document at `document_path`, for
// a reader that needs only the lists: the text is let go of once they are
// made, before the verdicts are found, so a big page is not held beside
// them. result.readout keeps the anchors only (its references and base
// would point into the text).
ScanResult ScanDocumentText(std::string_view folder_path,
                            const std::vector<std::string>& file_entries,
                            std::string document_path, std::string text,
                            platform::FileSystem& fs, ScanParts parts = {});

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_DOCUMENT_SCAN_H_
