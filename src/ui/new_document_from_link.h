#ifndef SKEINLY_UI_NEW_DOCUMENT_FROM_LINK_H_
#define SKEINLY_UI_NEW_DOCUMENT_FROM_LINK_H_

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <QDate>
#include <QLocale>
#include <QString>

#include "scan/picture_list.h"
#include "tools/dialogs/get_parms_dialog.h"
#include "tools/new_document.h"

namespace skeinly::settings {
struct AppSettings;
}  // namespace skeinly::settings

namespace skeinly::platform {
class FileSystem;
class ProfileStore;
}  // namespace skeinly::platform

namespace skeinly::ui {

// The making of the missing document a link of the shown document names:
// the check that it is missing, the parameters dialog's defaults, the
// author's name and address kept from its answer, and the filled template
// opened in the text editor.
class NewDocumentFromLink {
 public:
  struct Services {
    skeinly::settings::AppSettings& settings;
    // Where a changed name and address are kept for the next start.
    platform::ProfileStore& store;
    platform::FileSystem& fs;
    tools::NewDocumentServices editor;
  };
  explicit NewDocumentFromLink(const Services& services)
      : services_(services) {}

  // The document the shown document's link `link_index` would open.
  struct Link {
    std::string document_path;            // the shown document, absolute
    std::string folder;                   // the folder the file list shows
    std::vector<std::string> file_names;  // the names File1 lists
    const scan::PictureList* links = nullptr;
    int link_index = -1;
  };

  // Remembers the document `link` names as the target: the file its
  // reference resolves to as the presence check resolved it (references
  // and escapes decoded, fragment cut, existing folder names matched, a
  // folder's index page), so the new document is the one the link finds.
  void Pick(const Link& link);

  // What happens first when the link is to become a document.
  enum class Step {
    kNothing,  // the link names no missing local file
    kExists,   // the file is there after all: tell `message`, make nothing
    kAsk,      // ask the parameters dialog, with `defaults`
  };
  struct Begun {
    Step step = Step::kNothing;
    std::string message;
    tools::GetParmsDefaults defaults;
  };
  // Starts the making for `link`, picking its target; `today` and `locale`
  // give the date, `picture_folder` the dialog's panel pictures.
  Begun Begin(const Link& link, const QDate& today, const QLocale& locale,
              const QString& picture_folder);

  // The dialog's answer (nullopt: cancelled, nothing changes). Takes the
  // parameters, keeps a changed name and address in the settings and the
  // settings file, and creates the document from `template_text`.
  void Finish(const std::optional<tools::DocumentEntries>& entries,
              std::string_view template_text);

  // The full path of the missing document whose link was last picked.
  const std::string& TargetPath() const { return target_path_; }
  // The parameters of the last new document confirmed with "Okay".
  const tools::DocumentParameters& Parameters() const { return parameters_; }

 private:
  Services services_;
  std::string target_path_;
  tools::DocumentParameters parameters_;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_NEW_DOCUMENT_FROM_LINK_H_
