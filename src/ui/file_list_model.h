#ifndef SKEINLY_UI_FILE_LIST_MODEL_H_
#define SKEINLY_UI_FILE_LIST_MODEL_H_

#include <string>
#include <vector>

#include <QAbstractListModel>

namespace skeinly::ui {

// The names the file list shows, in the given order. Rows are made on demand
// from the names, so a folder of 100,000 files costs one reset, not 100,000
// items.
class FileListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit FileListModel(QObject* parent = nullptr);

  // Shows `names`, which must stay alive until the next SetNames; call again
  // after they changed.
  void SetNames(const std::vector<std::string>* names);
  const std::vector<std::string>& Names() const;

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const std::vector<std::string>* names_ = nullptr;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_FILE_LIST_MODEL_H_
