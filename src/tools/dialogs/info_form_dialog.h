#ifndef SKEINLY_TOOLS_DIALOGS_INFO_FORM_DIALOG_H_
#define SKEINLY_TOOLS_DIALOGS_INFO_FORM_DIALOG_H_

#include <array>

#include <QLocale>
#include <QString>

#include "scan/info_sizes.h"
#include "tools/dialogs/centered_dialog.h"

class QFrame;
class QLabel;
class QRadioButton;

namespace skeinly::tools {

// The size and time estimate of one document: its name and size, the number
// and total size of its images, the time the whole takes at the chosen modem
// rate and a verdict on the time at the rate selected when the window opens
// (a later choice of rate changes the time only).
class InfoForm : public CenteredDialog {
  Q_OBJECT

 public:
  InfoForm(const QString& document_name, const scan::InfoSizes& sizes,
           const QLocale& locale, QWidget* parent = nullptr);

 private:
  void BuildControls();
  void FitTitle();
  void ShowTime(int option);
  QLabel* AddPanel(const char* name, const char* spoken, double x, double y,
                   double width, double height, QWidget* parent);
  QLabel* AddCaption(const QString& text, double y, QWidget* parent);

  scan::InfoSizes sizes_;
  QLocale locale_;
  QFrame* frame_ = nullptr;
  QLabel* html_name_ = nullptr;
  QLabel* html_doc_size_ = nullptr;
  QLabel* images_count_ = nullptr;
  QLabel* images_size_ = nullptr;
  QLabel* total_time_ = nullptr;
  QLabel* comments_ = nullptr;
  std::array<QRadioButton*, 3> modem_options_{};
};

}  // namespace skeinly::tools

#endif  // SKEINLY_TOOLS_DIALOGS_INFO_FORM_DIALOG_H_
