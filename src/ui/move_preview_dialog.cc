/*
 * Shows a planned change to a site and lets the user agree to it or back out. The move constructor
 * first works out a summary, a diff and the lines for untouched references from the plan, then
 * hands these plain texts to the general constructor, which builds every widget. That one splits
 * the diff into rows through DiffRows and colours them by kind. Nothing here writes to disk: the
 * only outcome is the dialog's accepted or rejected result, which the caller has to act on.
 */
#include "ui/move_preview_dialog.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "fix/unified_diff.h"
#include "platform/qt/qt_owned_dialog.h"
#include "ui/diff_rows.h"
#include "ui/text_from_bytes.h"

namespace skeinly::ui {
namespace {

// Cuts the site folder by plain text comparison, so with site folder "/srv/www/" the path
// "/srv/www/a/b.html" shows as "a/b.html". A path outside the site is shown whole.
std::string Relative(const fix::MovePlan& plan, const std::string& path) {
  return path.starts_with(plan.site_folder)
             ? path.substr(plan.site_folder.size())
             : path;
}

QString Summary(const fix::MovePlan& plan) {
  // Counts single edits, not files: two files with three and one edits read "4 references in 2
  // files".
  std::size_t references = 0;
  for (const fix::FileChange& change : plan.changes) {
    references += change.edits.size();
  }
  // Equal parent folders make it a rename: "/s/a.html" to "/s/b.html" compares "/s" with "/s",
  // while a target of "/s/d/a.html" gives "/s/d" and reads as a move.
  const bool rename = plan.from.substr(0, plan.from.rfind('/')) ==
                      plan.to.substr(0, plan.to.rfind('/'));
  // Both names go into one arg() call, which fills the two places in a single pass; with chained
  // calls a "%2" inside the first file name would be replaced as well.
  QString text = (rename ? QStringLiteral("Rename %1 to %2")
                         : QStringLiteral("Move %1 to %2"))
                     .arg(TextFromBytes(Relative(plan, plan.from)),
                          TextFromBytes(Relative(plan, plan.to)));
  text +=
      QStringLiteral(" in the site %1.").arg(TextFromBytes(plan.site_folder));
  if (references == 0) {
    text += QStringLiteral(" No reference needs to change.");
  } else {
    text += QStringLiteral(" %1 %2 in %3 %4 change:")
                .arg(references)
                .arg(references == 1 ? QStringLiteral("reference")
                                     : QStringLiteral("references"))
                .arg(plan.changes.size())
                .arg(plan.changes.size() == 1 ? QStringLiteral("file")
                                              : QStringLiteral("files"));
  }
  return text;
}

QColor RowColour(DiffRow::Kind kind) {
  switch (kind) {
    case DiffRow::Kind::kRemoved:
      return QColor(150, 0, 0);
    case DiffRow::Kind::kAdded:
      return QColor(0, 110, 0);
    case DiffRow::Kind::kFile:
    case DiffRow::Kind::kHunk:
      return QColor(0, 0, 150);
    // An invalid colour tells the constructor to keep the list's normal text colour.
    default:
      return QColor();
  }
}

}  // namespace

namespace {

// An entry reads "a.html: b.png (reason)", or "a.html (reason)" when it concerns the document as a
// whole and names no reference.
std::vector<std::string> LeftAloneLines(const fix::MovePlan& plan) {
  std::vector<std::string> lines;
  for (const fix::LeftAlone& entry : plan.left_alone) {
    std::string text = Relative(plan, entry.document);
    if (!entry.reference.empty()) text += ": " + entry.reference;
    lines.push_back(text + " (" + entry.reason + ")");
  }
  return lines;
}

}  // namespace

MovePreviewDialog::MovePreviewDialog(const fix::MovePlan& plan, QWidget* parent)
    : MovePreviewDialog(QStringLiteral("Links follow the move"), Summary(plan),
                        fix::PlanDiff(plan), LeftAloneLines(plan), parent) {}

MovePreviewDialog::MovePreviewDialog(const QString& title,
                                     const QString& summary_text,
                                     const std::string& diff,
                                     const std::vector<std::string>& left_alone,
                                     QWidget* parent)
    : QDialog(parent) {
  platform::MakeOwnedDialog(*this);
  setObjectName(QStringLiteral("MovePreview"));
  setWindowTitle(title);
  setAccessibleName(windowTitle());
  auto* layout = new QVBoxLayout(this);

  auto* summary = new QLabel(summary_text, this);
  summary->setObjectName(QStringLiteral("MoveSummary"));
  summary->setWordWrap(true);
  // File names are part of this text; as plain text, one that looks like markup still shows its
  // own characters.
  summary->setTextFormat(Qt::PlainText);
  layout->addWidget(summary);

  changes_ = new QListWidget(this);
  changes_->setObjectName(QStringLiteral("MoveChanges"));
  changes_->setAccessibleName(QStringLiteral("Changes"));
  changes_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  // Lets the view measure one row instead of all of them, which matters for long diffs; it holds
  // as long as each row is one line in the same font.
  changes_->setUniformItemSizes(true);
  for (const DiffRow& row : DiffRows(diff)) {
    auto* item = new QListWidgetItem(TextFromBytes(row.text), changes_);
    item->setData(Qt::AccessibleDescriptionRole,
                  TextFromBytes(row.description));
    item->setToolTip(TextFromBytes(row.description));
    if (const QColor colour = RowColour(row.kind); colour.isValid()) {
      item->setForeground(colour);
    }
  }
  // With an empty diff the list stays hidden, and the focus goes to Okay at the end instead.
  changes_->setVisible(changes_->count() > 0);
  if (changes_->count() > 0) changes_->setCurrentRow(0);
  layout->addWidget(changes_, 1);

  if (!left_alone.empty()) {
    auto* caption = new QLabel(
        QStringLiteral("Left as they are (the change does not touch them):"),
        this);
    layout->addWidget(caption);
    auto* left = new QListWidget(this);
    left->setObjectName(QStringLiteral("MoveLeftAlone"));
    left->setAccessibleName(QStringLiteral("Left as they are"));
    for (const std::string& line : left_alone) {
      new QListWidgetItem(TextFromBytes(line), left);
    }
    // At most six rows tall, so a long list scrolls rather than squeezing the diff: rows of 18
    // pixels and a frame of 1 give 110. The height comes from row 0, so this must follow the
    // filling loop.
    left->setMaximumHeight(6 * left->sizeHintForRow(0) +
                           2 * left->frameWidth());
    caption->setBuddy(left);
    layout->addWidget(left);
  }

  auto* buttons = new QDialogButtonBox(this);
  QPushButton* okay =
      buttons->addButton(QStringLiteral("Okay"), QDialogButtonBox::AcceptRole);
  okay->setObjectName(QStringLiteral("OkayButton"));
  okay->setDefault(true);
  QPushButton* cancel = buttons->addButton(QStringLiteral("Cancel"),
                                           QDialogButtonBox::RejectRole);
  cancel->setObjectName(QStringLiteral("CancelButton"));
  // The buttons' roles decide which of these signals a click sends, so a new button needs a
  // fitting role to close the dialog.
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(buttons);
  resize(720, 440);
  // Return is Okay; the list, focused first, reads its first line.
  (changes_->count() > 0 ? static_cast<QWidget*>(changes_) : okay)->setFocus();
}

}  // namespace skeinly::ui
