#ifndef SKEINLY_UI_PICTURE_LIST_MODEL_H_
#define SKEINLY_UI_PICTURE_LIST_MODEL_H_

#include <QAbstractListModel>

#include "scan/picture_list.h"
#include "scan/remote_verdicts.h"
#include "ui/reference_caveats.h"

namespace skeinly::ui {

// Shows a scan::PictureList (the links or the images of the scanned
// document): each entry's exact text after its status ball, an empty one as
// "(empty)" in italics ("empty reference" to screen readers); the tool tip
// holds the whole text, the file the entry was resolved to and its status in
// words (with the entry's note), and the status words are also the entry's
// accessible description, so screen readers can tell the balls apart.
class PictureListModel : public QAbstractListModel {
  Q_OBJECT

 public:
  explicit PictureListModel(QObject* parent = nullptr);

  // Shows `list`, which must stay alive until the next SetList; null shows
  // nothing. Call again after the list changed in place.
  void SetList(const scan::PictureList* list);

  // Remote references with a verdict in `verdicts` (which must outlive the
  // model; null: none) show the remote ball and the verdict in words
  // instead of their local status ball and words. Call
  // RemoteVerdictsChanged after verdicts were added or forgotten.
  void SetRemoteVerdicts(const scan::RemoteVerdicts* verdicts);
  void RemoteVerdictsChanged();

  // One caveat per entry of the list (null, or shorter: none); an entry with
  // one shows its ball and words in place of "file found". Must stay alive
  // until the next SetCaveats; set before the SetList it belongs to.
  void SetCaveats(const std::vector<ReferenceCaveat>* caveats) {
    caveats_ = caveats;
  }

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const scan::PictureList* list_ = nullptr;
  const scan::RemoteVerdicts* verdicts_ = nullptr;
  const std::vector<ReferenceCaveat>* caveats_ = nullptr;
};

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_PICTURE_LIST_MODEL_H_
