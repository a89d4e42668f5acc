#include "app/executable_picker.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>

namespace skeinly::app {
namespace {

// Linux programs have no common name ending, so the filter goes by the
// execute permission instead of a name pattern.
class ExecutableFilter : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    if (files == nullptr) return true;
    return ShownInExecutablePicker(
        files->fileInfo(files->index(row, 0, parent)));
  }
};

}  // namespace

bool ShownInExecutablePicker(const QFileInfo& entry) {
  return entry.isDir() || (entry.isFile() && entry.isExecutable());
}

std::optional<std::string> PickExecutable(QWidget* parent) {
  QFileDialog dialog(parent, QString::fromUtf8(kPickerTitle));
  dialog.setObjectName(QStringLiteral("FileDialog"));
  // The platform dialog cannot take our filter model.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setFileMode(QFileDialog::ExistingFile);
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  // One filter, shown by its name alone; the pattern lets every name
  // through to the permission test.
  dialog.setOption(QFileDialog::HideNameFilterDetails);
  dialog.setNameFilter(QString::fromUtf8(kPickerFilter) +
                       QStringLiteral(" (*)"));
  dialog.setProxyModel(new ExecutableFilter(&dialog));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
    return std::nullopt;
  }
  return QFileInfo(dialog.selectedFiles().front())
      .absoluteFilePath()
      .toStdString();
}

}  // namespace skeinly::app
