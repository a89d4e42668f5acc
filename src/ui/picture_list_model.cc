#include "ui/picture_list_model.h"

#include <QFont>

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

void PictureListModel::SetRemoteVerdicts(const scan::RemoteVerdicts* verdicts) {
  verdicts_ = verdicts;
  RemoteVerdictsChanged();
}

void PictureListModel::RemoteVerdictsChanged() {
  if (rowCount() == 0) return;
  emit dataChanged(
      index(0), index(rowCount() - 1),
      {Qt::DecorationRole, Qt::ToolTipRole, Qt::AccessibleDescriptionRole});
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
  // A checked remote reference shows its verdict in place of the local one.
  const platform::RemoteResult* remote =
      verdicts_ != nullptr ? verdicts_->Find(entry.text) : nullptr;
  const ReferenceCaveat* caveat =
      remote == nullptr && caveats_ != nullptr &&
              static_cast<std::size_t>(index.row()) < caveats_->size() &&
              (*caveats_)[index.row()].caveat != Caveat::kNone
          ? &(*caveats_)[index.row()]
          : nullptr;
  QString words =
      remote != nullptr ? TextFromBytes(remote->words)
      : caveat != nullptr
          ? TextFromBytes(CaveatWords(*caveat))
          : QString::fromUtf8(scan::LinkStatusWords(entry.status, entry.note));
  // What the page uses it for, where it is not a plain link or image.
  const std::string_view kind = scan::HtmlReferenceKindNote(entry.kind);
  if (!kind.empty()) {
    words =
        QString::fromUtf8(kind.data(), static_cast<qsizetype>(kind.size())) +
        QStringLiteral(": ") + words;
  }
  // An empty reference would be a blank row: it shows a placeholder, set
  // apart in italics, and is named in words for screen readers.
  const bool empty = entry.text.empty();
  switch (role) {
    case Qt::DisplayRole:
      return empty ? QStringLiteral("(empty)") : TextFromBytes(entry.text);
    case Qt::AccessibleTextRole:
      if (empty) return QStringLiteral("empty reference");
      return {};
    case Qt::FontRole: {
      if (!empty) return {};
      QFont italic;  // only italic is set: the rest is the view's font
      italic.setItalic(true);
      return italic;
    }
    case Qt::DecorationRole:
      if (remote != nullptr) return RemoteIcon(remote->verdict);
      if (caveat != nullptr) return CaveatIcon(caveat->caveat);
      return StatusIcon(entry.status);
    case Qt::ToolTipRole: {
      // The whole text first: the row may show it elided.
      QString tip =
          empty ? QStringLiteral("empty reference") : TextFromBytes(entry.text);
      if (!entry.resolved_path.empty()) {
        tip += QStringLiteral("\n") + TextFromBytes(entry.resolved_path);
      }
      return tip + QStringLiteral("\n") + words;
    }
    case Qt::AccessibleDescriptionRole:
      return words;
    default:
      return {};
  }
}

}  // namespace skeinly::ui
