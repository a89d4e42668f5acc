#ifndef SKEINLY_SCAN_SCAN_REPORT_H_
#define SKEINLY_SCAN_SCAN_REPORT_H_

#include <functional>
#include <string>
#include <string_view>

#include "scan/document_scan.h"
#include "scan/remote_verdicts.h"
#include "scan/text_encoding.h"

namespace skeinly::scan {

// The bytes as one JSON string, quotes included (as Utf8FromBytes reads
// them; control characters escaped).
std::string JsonString(std::string_view bytes);

// The bytes as Utf8FromBytes reads them, every control character (C0, DEL,
// C1) written as \xHH and every bidirectional control and line or paragraph
// separator (U+061C, U+200E, U+200F, U+2028..U+202E, U+2066..U+2069) as
// \uHHHH, so that printing them can neither drive a terminal nor disguise
// a name.
std::string TerminalSafeText(std::string_view bytes);

// The text of `bytes` as Utf8FromBytes reads them whole, handed to `piece`
// in parts of about 64 KB, each of whole characters: a long text is never
// converted at once.
void ForEachUtf8Piece(std::string_view bytes,
                      const std::function<void(std::string_view)>& piece);

// JsonString and TerminalSafeText appended to `out`, converted a piece at a
// time (ForEachUtf8Piece); `grown()` is called after each piece, so that a
// caller can hand `out` on before it holds a long text whole.
void AppendJsonString(std::string& out, std::string_view bytes,
                      const std::function<void()>& grown);
void AppendTerminalSafeText(std::string& out, std::string_view bytes,
                            const std::function<void()>& grown);

// One JSON object: {"document": PATH, "links": [{"reference": R, "status": S}],
// "images": [{"reference": R, "status": S, "attributes": A}]}, lists in list
// order, S one of "Found", "NotFound", "NoURL"; ends with a newline. With
// `remote`, every entry that has a remote verdict there also gets
// "remote": {"verdict": V, "words": W, "http_status": N, "final_url": U},
// V one of "Reachable", "MovedPermanently", "Broken".
std::string JsonReport(const ScanResult& result,
                       const RemoteVerdicts* remote = nullptr);

// The same result as a table for people; the texts are shown as
// TerminalSafeText shows them, their controls never sent to the terminal. With
// `remote`, each checked remote reference shows its verdict in words, and the
// last line counts the broken ones.
std::string TableReport(const ScanResult& result,
                        const RemoteVerdicts* remote = nullptr);

// Takes the next piece of a report; false when it could not be written.
using ReportPieces = std::function<bool(std::string_view)>;

// JsonReport and TableReport handed to `write` in pieces of about 64 KB as
// they are made, so a large document's report is never held whole. False
// when `write` refused a piece; nothing is handed on after that.
bool WriteJsonReport(const ScanResult& result, const RemoteVerdicts* remote,
                     const ReportPieces& write);
bool WriteTableReport(const ScanResult& result, const RemoteVerdicts* remote,
                      const ReportPieces& write);

// Local references that are NotFound: links that are not NoURL, images whose
// reference is local.
int MissingLocalReferences(const ScanResult& result);

// References of the links and images with a Broken verdict in `remote`.
int BrokenRemoteReferences(const ScanResult& result,
                           const RemoteVerdicts& remote);

}  // namespace skeinly::scan

#endif  // SKEINLY_SCAN_SCAN_REPORT_H_
