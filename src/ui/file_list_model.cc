/*
 * Serves a borrowed vector of names to a list view, converting each to text when asked.
 */
#include "ui/file_list_model.h"

#include "ui/text_from_bytes.h"

namespace skeinly::ui {

FileListModel::FileListModel(QObject* parent) : QAbstractListModel(parent) {}

void FileListModel::SetNames(const std::vector<std::string>* names) {
  // The pointer changes inside the reset, so attached views drop their old rows and indexes.
  beginResetModel();
  names_ = names;
  endResetModel();
}

const std::vector<std::string>& FileListModel::Names() const {
  // Stands in until names are set, which makes rowCount 0 without a null check there.
  static const std::vector<std::string> kNone;
  return names_ != nullptr ? *names_ : kNone;
}

int FileListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid()) return 0;
  return static_cast<int>(Names().size());
}

QVariant FileListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::DisplayRole) return TextFromBytes(Names()[index.row()]);
  return {};
}

}  // namespace skeinly::ui
