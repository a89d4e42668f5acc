/*
 * Supplies the rows of the folder list and draws them as an indented chain. The model borrows its
 * rows from the caller and answers for name, icon, spoken description and depth. The delegate
 * reads the depth through kDepthRole and applies the same offset when painting and when measuring.
 */
#include "ui/folder_list_model.h"

#include <QApplication>
#include <QStyle>

#include "ui/text_from_bytes.h"

namespace skeinly::ui {
namespace {

constexpr int kIndentPixels = 8;

}  // namespace

// The icons come from the application's style, so the QApplication must exist before this model is
// made.
FolderListModel::FolderListModel(QObject* parent)
    : QAbstractListModel(parent),
      open_icon_(QApplication::style()->standardIcon(QStyle::SP_DirOpenIcon)),
      closed_icon_(
          QApplication::style()->standardIcon(QStyle::SP_DirClosedIcon)) {}

void FolderListModel::SetRows(const std::vector<FolderListEntry>* rows) {
  beginResetModel();
  rows_ = rows;
  endResetModel();
}

int FolderListModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || rows_ == nullptr) return 0;
  return static_cast<int>(rows_->size());
}

QVariant FolderListModel::data(const QModelIndex& index, int role) const {
  if (rows_ == nullptr || !index.isValid() || index.row() >= rowCount()) {
    return {};
  }
  const FolderListEntry& row = (*rows_)[index.row()];
  switch (role) {
    case Qt::DisplayRole:
      return TextFromBytes(row.name);
    case Qt::DecorationRole:
      return row.open ? open_icon_ : closed_icon_;
    // Puts into words what sighted users see from the icon.
    case Qt::AccessibleDescriptionRole:
      return row.open ? QStringLiteral("open folder")
                      : QStringLiteral("folder");
    case kDepthRole:
      return row.depth;
    default:
      return {};
  }
}

int FolderChainDelegate::Indent(const QModelIndex& index) {
  // Depth 3 gives 3 * 8 = 24 pixels. An index without a depth yields an invalid QVariant, whose
  // toInt() is 0, so it is not indented.
  return index.data(FolderListModel::kDepthRole).toInt() * kIndentPixels;
}

void FolderChainDelegate::paint(QPainter* painter,
                                const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
  QStyleOptionViewItem indented = option;
  indented.rect.setLeft(indented.rect.left() + Indent(index));
  QStyledItemDelegate::paint(painter, indented, index);
}

QSize FolderChainDelegate::sizeHint(const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
  QSize size = QStyledItemDelegate::sizeHint(option, index);
  // Adds back the width that paint takes off at the left; without it long names in deep rows would
  // be cut short.
  size.rwidth() += Indent(index);
  return size;
}

}  // namespace skeinly::ui
