// Reading bytes as shown text against copying them: a whole document of
// ASCII, of UTF-8 and of windows-1252, and a list of short references. The
// rule judges a text before reading it, so the ratio to the copy shows what
// that second look costs.
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "scan/text_encoding.h"
#include "scan_site.h"

namespace {

// The count sets both the lines of a document and the entries of a reference list, so a full run
// reads 200000 of either.
std::size_t Lines() { return skeinly::bench::QuickRun() ? 20000 : 200000; }

// Repeats one line Lines() times; the 37-byte ASCII line gives 7.4 million bytes in a full run.
std::string Document(const char* line) {
  std::string text;
  for (std::size_t i = 0; i < Lines(); ++i) text += line;
  return text;
}

// The caller builds the text before this loop starts, so only the reading is timed. The rate
// counts input bytes, whatever size the result has. The three sample lines differ in length (37,
// 33 and 34 bytes), so compare bytes per second rather than milliseconds.
void ReadDocument(benchmark::State& state, const std::string& text) {
  for (auto _ : state) {
    benchmark::DoNotOptimize(skeinly::scan::Utf8FromBytes(text));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}

void BM_CopyDocument(benchmark::State& state) {
  const std::string text = Document("<P><A HREF=\"page.htm\">a page</A></P>\n");
  // Naming a temporary string forces a real copy on each pass, the baseline for the three document
  // readings.
  for (auto _ : state) benchmark::DoNotOptimize(std::string(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(text.size()));
}
void BM_AsciiDocument(benchmark::State& state) {
  ReadDocument(state, Document("<P><A HREF=\"page.htm\">a page</A></P>\n"));
}
void BM_Utf8Document(benchmark::State& state) {
  ReadDocument(
      state,
      Document("<P><A HREF=\"caf\xc3\xa9.htm\">\xc3\xa9t\xc3\xa9</A>\n"));
}
void BM_Windows1252Document(benchmark::State& state) {
  // In UTF-8 the byte E9 must be followed by two continuation bytes; here a full stop follows, so
  // the text already fails as UTF-8 in its first line. The character after a hex escape must not
  // be a hex digit, or the escape would absorb it.
  ReadDocument(state,
               Document("<P><A HREF=\"caf\xe9.htm\">\xe9t\xe9</A></P>\n"));
}

std::vector<std::string> References(const char* name) {
  return std::vector<std::string>(Lines(), name);
}

// One iteration walks the whole list, so the reported time covers Lines() calls and shows the cost
// per call on short texts.
void ReadReferences(benchmark::State& state,
                    const std::vector<std::string>& references) {
  for (auto _ : state) {
    for (const std::string& r : references) {
      benchmark::DoNotOptimize(skeinly::scan::Utf8FromBytes(r));
    }
  }
}

void BM_CopyReferences(benchmark::State& state) {
  const std::vector<std::string> references = References("images/photo.gif");
  for (auto _ : state) {
    for (const std::string& r : references) {
      benchmark::DoNotOptimize(std::string(r));
    }
  }
}
void BM_AsciiReferences(benchmark::State& state) {
  ReadReferences(state, References("images/photo.gif"));
}
void BM_Windows1252References(benchmark::State& state) {
  ReadReferences(state, References("images/\xe9t\xe9.gif"));
}

BENCHMARK(BM_CopyDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Utf8Document)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Windows1252Document)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyReferences)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AsciiReferences)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Windows1252References)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
