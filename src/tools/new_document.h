#ifndef SKEINLY_TOOLS_NEW_DOCUMENT_H_
#define SKEINLY_TOOLS_NEW_DOCUMENT_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDate>
#include <QLocale>
#include <QString>

#include "platform/editor_driver.h"
#include "tools/template_fill.h"

namespace skeinly::platform {
class Clipboard;
class FileSystem;
class Pointer;
class ProcessLauncher;
}  // namespace skeinly::platform

namespace skeinly::tools {

// The parameters of the last new document confirmed with "Okay"; they stay
// for the rest of the run.
struct DocumentParameters {
  std::string Title;
  std::string MainHeading;
  std::string PreviousPage;
  std::string TodaysDate;
};

// Everything the parameters dialog gives on "Okay": the four parameters and
// the author's name and e-mail address, which replace the settings' Name
// and Mail in memory.
struct DocumentEntries {
  DocumentParameters parameters;
  std::string Name;
  std::string Mail;
};

// Today's date as the new page shows it: the full month name in `locale`'s
// language, the day in two digits, a comma and the year ("March 05, 1997").
QString TodaysDateText(const QDate& date, const QLocale& locale);

// The message shown instead of creating a document that is already there;
// nullopt when `drag_target_path` names no existing file. It exists when a
// name File1 lists, joined to `folder`, equals it ignoring ASCII case, or
// when the disk holds an entry of that name in its folder, again ignoring
// case: the type filter may hide the file, and the editor would save over
// it.
std::optional<std::string> AlreadyExistsMessage(
    std::string_view drag_target_path, std::string_view folder,
    const std::vector<std::string>& file1_names, platform::FileSystem& fs);

// The default of the new page's back link: the page at `document_path`
// written relative to the folder of `new_document_path` (both absolute,
// "/"-separated; "." and ".." are read as a browser reads them), names
// joined with "/", "../" for each folder to climb ("../index.html",
// "../../a/b.htm"). A byte a link cannot hold as itself (white space and
// other control characters, " # % & ' < > ? \, a ":" in the first name,
// bytes that are not UTF-8) is percent-encoded; everything else is written
// as it stands, so the scan of the new page finds the link.
std::string PreviousPageLink(std::string_view document_path,
                             std::string_view new_document_path);

// The title a link suggests for the page it names: the last name of the
// reference (the folder's name for "howto/"), character references and
// percent-escapes decoded, without fragment, query and extension ("order
// form" for "sub/order%20form.html#top"). A reference that gives no name
// comes back as written.
QString TitleFromReference(std::string_view reference);

// The visible text of the first link of `document` whose href (character
// references decoded, blanks around it cut) is `reference`: the words
// between its <a> and </a> (or the next <a>), tags and comments removed,
// character references decoded and white space collapsed ("Site map" for
// `<a href="map.htm"> <b>Site</b>&#32;map </a>`), as UTF-8 read in the
// document's encoding (DetectEncoding). Empty when there is no such link or
// it shows no text (a picture only).
std::string LinkTextOf(std::string_view document, std::string_view reference);

// The title a link suggests: its visible text when it has one, else
// TitleFromReference.
QString TitleFromLink(std::string_view document, std::string_view reference);

// How far the creation got.
enum class NewDocumentResult {
  kSaveTyped,       // pasted, saved under the path, the dialog went
  kNoEditorWindow,  // no window answered to TextEditorName: nothing typed
  kStopped,         // a step showed no effect; nothing more was typed
};

// The services the creation drives; all must be non-null.
struct NewDocumentServices {
  platform::ProcessLauncher* launcher = nullptr;
  platform::Pointer* pointer = nullptr;
  platform::Clipboard* clipboard = nullptr;
  platform::WindowActivator* windows = nullptr;
  platform::KeySender* keys = nullptr;
  platform::EditorWaits editor_waits = {};
};

// Creates the document `path` from the template: sets the busy pointer,
// fills a fresh copy of `template_text`, starts the `text_editor` command,
// puts the filled text on the clipboard, waits for the editor's window titled
// `text_editor_name` (one of the process just started preferred), then
// pastes, runs File > Save and types the path. Keys go to that window only:
// each step is checked and the first one that shows no effect ends the
// sequence. With an empty filled text there is nothing to paste and the
// empty document is saved all the same. The default pointer is back on
// return, whatever happened.
NewDocumentResult CreateNewDocument(std::string_view path,
                                    std::string_view template_text,
                                    const TemplateValues& values,
                                    std::string_view text_editor,
                                    std::string_view text_editor_name,
                                    const NewDocumentServices& services);

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_NEW_DOCUMENT_H_
