#ifndef SKEINLY_TOOLS_DIALOGS_GET_PARMS_DIALOG_H_
#define SKEINLY_TOOLS_DIALOGS_GET_PARMS_DIALOG_H_

#include <array>
#include <optional>

#include <QDialog>
#include <QString>

#include "tools/new_document.h"

class QFrame;
class QLineEdit;
class QPushButton;

namespace skeinly::tools {

// What the parameters dialog shows when it opens.
struct GetParmsDefaults {
  QString link_text;      // the dragged link: title and main heading
  QString previous_page;  // the page that holds the link
  QString user;
  QString mail;
  QString todays_date;
  QString picture_folder;  // where the optional panel.bmp and button.bmp lie
};

// The modal dialog GETParms asking for a new page's parameters. "Okay"
// (Button(1)) accepts, "Cancel" (Button(0)), Escape or closing it rejects.
class GetParmsDialog : public QDialog {
  Q_OBJECT

 public:
  explicit GetParmsDialog(const GetParmsDefaults& defaults,
                          QWidget* parent = nullptr);

  // The texts as typed, neither validated nor trimmed; nullopt unless the
  // dialog was closed with "Okay".
  std::optional<DocumentEntries> Entries() const { return entries_; }

 private:
  void BuildPanel(const QString& picture_folder);
  void BuildButtons(const QString& picture_folder);
  void ButtonClicked(int index);

  // A text box holding the value `tag` names; `labelled` draws the tag as
  // its label at its left.
  QLineEdit* AddBox(QWidget* panel, const char* name, const char* tag,
                    double top, double height, bool labelled);

  QLineEdit* title_ = nullptr;
  QLineEdit* main_heading_ = nullptr;
  QLineEdit* previous_page_ = nullptr;
  QLineEdit* user_ = nullptr;
  QLineEdit* mail_ = nullptr;
  QLineEdit* todays_date_ = nullptr;
  QFrame* panel_ = nullptr;
  std::array<QPushButton*, 2> buttons_{};
  std::optional<DocumentEntries> entries_;
};

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_DIALOGS_GET_PARMS_DIALOG_H_
