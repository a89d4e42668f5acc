// The template fill on a template of many placeholders against one of the
// same size holding none: the ratio stays near a small constant when the
// fill is linear, and grows with the count when each replacement moves the
// rest of the text.
#include <cstdlib>
#include <string>

#include <benchmark/benchmark.h>

#include "tools/template_fill.h"

namespace {

int Count() { return std::getenv("SKEINLY_BENCH_QUICK") ? 30000 : 300000; }

skeinly::tools::TemplateValues Values() {
  skeinly::tools::TemplateValues values;
  values.user = "Ann Example";
  values.mail = "ann@example.org";
  values.todays_date = "December 20, 2026";
  return values;
}

void Fill(benchmark::State& state, const std::string& text) {
  const skeinly::tools::TemplateValues values = Values();
  for (auto _ : state) {
    benchmark::DoNotOptimize(skeinly::tools::FillTemplate(text, values));
  }
}

void BM_ManyPlaceholders(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < Count(); ++i) text += "<P>|theUser|</P>\n";
  Fill(state, text);
}
void BM_NoPlaceholders(benchmark::State& state) {
  std::string text;
  for (int i = 0; i < Count(); ++i) text += "<P>Ann.Users</P>\n";
  Fill(state, text);
}
BENCHMARK(BM_ManyPlaceholders)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NoPlaceholders)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
