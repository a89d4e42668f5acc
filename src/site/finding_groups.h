#ifndef SKEINLY_SITE_FINDING_GROUPS_H_
#define SKEINLY_SITE_FINDING_GROUPS_H_

// The findings of a check grouped as its report shows them: one group per
// kind, subject and advice, groups in report order (kind, then subject, then
// advice, as std::string compares them), each group's places in walk order
// and, within a document, in its own order. Not an interface of the site
// layer: only its check includes it.

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "site/check_records.h"
#include "site/site_findings.h"

namespace skeinly::site {

// True when `a` comes before `b` in a report.
bool GroupLess(const Finding& a, const Finding& b);

// The findings of documents grouped as they are added, from several threads
// at once: each place is held as the walk index of its document (its
// record's place in `documents`), its line and column and a number of its
// reference, and becomes a report's Place only when the groups are taken,
// so putting places into walk order looks nothing up by name. Measured on
// 10,000 generated documents against one stable sort of every place once the
// documents are read (which gives the same report): the sort made a Check
// again after one changed document two to three times as long on 8 threads
// (about 40 against 15 ms), and the command line's peak memory a fifth
// larger (60 against 49 MiB), as every finding is held twice at its peak.
class GroupTable {
 public:
  // With `places_per_subject` above 0 each group keeps only its first that
  // many places in walk order (the others counted in more_places), and
  // never holds more than twice that many while places are added. With
  // `held_places` the groups Take returns hold their places as held places
  // (each document by its walk index), which GiveHeldPlaces hands to the
  // report they go into.
  explicit GroupTable(const std::vector<DocumentRecord>& documents,
                      std::size_t places_per_subject = 0,
                      bool held_places = false);
  ~GroupTable();

  // Moves the findings of `raw` into their groups, as places in `record`
  // (one of the documents), and releases `raw`.
  void Add(const DocumentRecord& record, std::vector<RawFinding>& raw);
  void Add(const DocumentRecord& record, RecordFindings& raw);
  // As Add, leaving `raw` as it is.
  void Copy(const DocumentRecord& record, const std::vector<RawFinding>& raw);
  void Copy(const DocumentRecord& record, const RecordFindings& raw);

  // Copies the names of the documents into the table, so the records may
  // go before Take; only while no thread adds, and no place is added after.
  void KeepDocumentNames();

  // Moves the held places of the groups Take returned, and the names
  // KeepDocumentNames copied, into `report`.
  void GiveHeldPlaces(SiteReport& report);

  // The number of groups; only while no thread adds.
  std::size_t Count() const;

  // Every group, in report order, places in walk order, with room for
  // `more` groups after them; only while no thread adds, and it empties the
  // table. The groups are made ready and moved out on up to `jobs` threads;
  // only their sort keys are sorted on this one.
  std::vector<Finding> Take(std::size_t more, int jobs);

 private:
  // A place as the table holds it: its document by walk index and its
  // reference by number among the group's distinct ones, so the many places
  // of a subject hold neither a document's name nor a repeated reference.
  struct Group {
    FindingKind kind = FindingKind::kMissingFile;
    std::string subject;
    std::string advice;
    std::size_t hash = 0;
    std::vector<HeldPlace> places;
    std::vector<std::string> references;  // distinct from their neighbours
    std::size_t more_places = 0;
    // False once a place came before one added earlier.
    bool in_walk_order = true;
  };
  struct Shard {
    std::mutex mutex;
    // Grown without moving what it holds.
    std::deque<Group> groups;
    std::vector<std::uint32_t> numbers;  // group number + 1; 0: empty
  };

  template <bool kMove, typename Raw>
  void Put(const DocumentRecord& record, Raw& finding);
  static void Grow(Shard& shard);
  // Sorts the places into walk order; keeps the first cap_ and the
  // references they use.
  void SortAndCap(Group& group) const;
  // The group as a report holds it, in walk order; it empties `group`.
  // With held places, the group's are moved to held_[index].
  Finding Made(Group& group, std::size_t index);
  // The name of the document with walk index `walk`, relative to the site.
  std::string_view DocumentName(std::uint32_t walk) const;

  const std::vector<DocumentRecord>& documents_;
  const std::size_t cap_;
  const bool held_places_;
  // After KeepDocumentNames: the documents' names by walk index.
  DocumentNames names_;
  std::vector<HeldPlaces> held_;
  bool names_kept_ = false;
  std::array<Shard, kShards> shards_;
};

// Brings `groups` (grouped at the last check) up to date when only the
// documents `changed` (indexes into `documents`, the records of this check)
// and those of `gone` (names) have other findings or missing anchors now.
// `stale`, where given, holds the key (kind, subject, advice; no places) of
// every group in which the last check placed any of those documents: only
// those groups are looked through for their places, else every group is.
void UpdateGroups(std::vector<Finding>& groups,
                  const std::vector<DocumentRecord>& documents,
                  std::vector<std::size_t> changed,
                  const std::vector<std::string>& gone,
                  const std::vector<Finding>* stale, int jobs);

// The documents' findings (not their missing anchors) grouped; the records
// give them up.
std::vector<Finding> TakeFindings(std::vector<DocumentRecord>& documents,
                                  int jobs);

// Findings about files themselves (a folder, a link, an orphan), grouped:
// each finding is one place, its subject.
std::vector<Finding> GroupFileFindings(const std::vector<RawFinding>& findings);

// Sorts `fresh` and merges it into sorted `groups`.
void MergeGroups(std::vector<Finding>& groups, std::vector<Finding> fresh);

// Sorted `kept` (copied, on up to `jobs` threads) and sorted `fresh`
// (moved) merged into one report order.
std::vector<Finding> MergedCopy(const std::vector<Finding>& kept,
                                std::vector<Finding> fresh, int jobs);

}  // namespace skeinly::site

#endif  // SKEINLY_SITE_FINDING_GROUPS_H_
