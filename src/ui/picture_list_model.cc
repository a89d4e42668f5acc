#include "ui/picture_list_model.h"

#include "ui/status_pictures.h"
#include "ui/text_from_bytes.h"

namespace skeinly::ui {

PictureListModel::PictureListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void PictureListModel::SetList(const scan::PictureList* list) {
  beginResetModel();
  list_ = list;
  endResetModel();
}

int PictureListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || list_ == nullptr) return 0;
  return list_->ListCount();
}

QVariant PictureListModel::data(const QModelIndex& index, int role) const {
  if (list_ == nullptr || !index.isValid() ||
      index.row() >= list_->ListCount()) {
    return {};
  }
  const scan::PictureList::Entry& entry = list_->EntryAt(index.row());
  const QString words = QString::fromUtf8(scan::LinkStatusWords(entry.status));
  switch (role) {
    case Qt::DisplayRole:
      return TextFromBytes(entry.text);
    case Qt::DecorationRole:
      return StatusIcon(entry.status);
    case Qt::ToolTipRole:
      if (entry.resolved_path.empty()) return words;
      return TextFromBytes(entry.resolved_path) + QStringLiteral("\n") + words;
    case Qt::AccessibleDescriptionRole:
      return words;
    default:
      return {};
  }
}

}  // namespace skeinly::ui
