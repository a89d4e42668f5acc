#ifndef SKEINLY_UI_FOLDER_LIST_MODEL_H_
#define SKEINLY_UI_FOLDER_LIST_MODEL_H_

#include <vector>

#include <QAbstractListModel>
#include <QIcon>
#include <QStyledItemDelegate>

#include "ui/navigation.h"

namespace skeinly::ui {

// The folder list in its classic form (see FolderListEntry): open folder
// icons for the chain, closed ones for the subfolders, indented by depth.
class FolderListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  // Indentation steps of a row (an int), for the delegate.
  static constexpr int kDepthRole = Qt::UserRole + 1;

  explicit FolderListModel(QObject* parent = nullptr);

  // Shows `rows`, which must stay alive until the next SetRows.
  void SetRows(const std::vector<FolderListEntry>* rows);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const std::vector<FolderListEntry>* rows_ = nullptr;
  // The style's two folder icons, looked up once: a lookup per row costs
  // seconds in a folder of many subfolders.
  QIcon open_icon_;
  QIcon closed_icon_;
};

// Draws each folder row indented by its depth.
class FolderChainDelegate : public QStyledItemDelegate {
  Q_OBJECT

 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

 private:
  static int Indent(const QModelIndex& index);
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_FOLDER_LIST_MODEL_H_
