/*
 * Turns a link whose file is missing into a new document in two stages, with a dialog in between.
 * Begin settles the target path and gathers the dialog's defaults; Finish takes the dialog's
 * answer, keeps a changed identity and passes the values on to be filled into the template. The
 * target path lives in the object between the two calls, so Finish belongs to the link of the last
 * Begin that returned kAsk.
 */
#include "ui/new_document_from_link.h"

#include "platform/file_system.h"
#include "scan/path_rules.h"
#include "settings/app_settings.h"
#include "tools/template_fill.h"
#include "ui/text_from_bytes.h"

namespace skeinly::ui {

void NewDocumentFromLink::Pick(const Link& link) {
  const std::string& text = link.links->List(link.link_index);
  // A reference that resolves to nothing still needs a target, so the path is then built from the
  // folder and the link's text.
  std::optional<std::string> resolved =
      scan::ResolveLinkReference(link.folder, text, services_.fs);
  target_path_ = resolved ? *resolved : scan::DocumentPath(link.folder, text);
}

NewDocumentFromLink::Begun NewDocumentFromLink::Begin(
    const Link& link, const QDate& today, const QLocale& locale,
    const QString& picture_folder) {
  Begun begun;
  // Returns before Pick, so a link with another status leaves the earlier target path as it was.
  if (link.links->Status(link.link_index) != scan::LinkStatus::NotFound) {
    return begun;
  }
  Pick(link);
  if (std::optional<std::string> message = tools::AlreadyExistsMessage(
          target_path_, link.folder, link.file_names, services_.fs)) {
    begun.step = Step::kExists;
    begun.message = *message;
    return begun;
  }
  const skeinly::settings::AppSettings& settings = services_.settings;
  tools::GetParmsDefaults& defaults = begun.defaults;
  // A shown document that cannot be read counts as empty text, so the dialog is still asked.
  const std::optional<std::string> document =
      services_.fs.ReadFile(link.document_path);
  defaults.link_text = tools::TitleFromLink(document.value_or(std::string()),
                                            link.links->List(link.link_index));
  defaults.previous_page =
      TextFromBytes(tools::PreviousPageLink(link.document_path, target_path_));
  defaults.user = TextFromBytes(settings.Name);
  defaults.mail = TextFromBytes(settings.Mail);
  defaults.todays_date = tools::TodaysDateText(today, locale);
  defaults.picture_folder = picture_folder;
  parameters_.TodaysDate = defaults.todays_date.toStdString();
  begun.step = Step::kAsk;
  return begun;
}

void NewDocumentFromLink::Finish(
    const std::optional<tools::DocumentEntries>& entries,
    std::string_view template_text) {
  if (!entries) return;
  parameters_ = entries->parameters;
  skeinly::settings::AppSettings& settings = services_.settings;
  // Compared first, so an unchanged identity causes no write to the store.
  if (settings.Name != entries->Name || settings.Mail != entries->Mail) {
    settings.Name = entries->Name;
    settings.Mail = entries->Mail;
    // Kept for the next start too, or the next page would be signed by
    // nobody.
    skeinly::settings::SaveIdentity(settings, services_.store);
  }
  const tools::TemplateValues values{
      parameters_.Title, parameters_.MainHeading, parameters_.PreviousPage,
      settings.Name,     settings.Mail,           parameters_.TodaysDate};
  (void)tools::CreateNewDocument(target_path_, template_text, values,
                                 settings.TextEditor, settings.TextEditorName,
                                 services_.editor);
}

}  // namespace skeinly::ui
