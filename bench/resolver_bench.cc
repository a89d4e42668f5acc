// The resolver on trees built to be hard for it, against plain references
// of the same length in a plain tree, within one run:
//   - a folder with two links differing in letter case only (a -> . and
//     A -> .) and a reference a/a/.../nope.gif, so every name has two
//     candidates and none leads to the file;
//   - a reference climbing with "../" about 1,300 times.
// The ratio of each to its plain counterpart is what to read; a resolver
// linear in the reference's length keeps it near 1 whatever the depth.
#include <cstdlib>
#include <filesystem>
#include <string>

#include <benchmark/benchmark.h>

#include "platform/file_system.h"
#include "scan/path_rules.h"

namespace {

namespace fs = std::filesystem;

// Two sites under one temporary folder: "variants" with a -> . and A -> .,
// "plain" with a -> . only.
class Trees {
 public:
  Trees() {
    std::string pattern = (fs::temp_directory_path() / "skeinly-bench-XXXXXX");
    root_ = ::mkdtemp(pattern.data());
    fs::create_directories(root_ + "/variants");
    fs::create_directories(root_ + "/plain");
    fs::create_symlink(".", root_ + "/variants/a");
    fs::create_symlink(".", root_ + "/variants/A");
    fs::create_symlink(".", root_ + "/plain/a");
  }
  ~Trees() { fs::remove_all(root_); }
  std::string Folder(const char* site) const { return root_ + "/" + site; }

 private:
  std::string root_;
};

// Made at the first benchmark and removed when the program ends.
const Trees& SharedTrees() {
  static const Trees trees;
  return trees;
}

std::string Repeat(const char* part, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += part;
  return text;
}

void Resolve(benchmark::State& state, const char* site,
             const std::string& reference) {
  const std::string folder = SharedTrees().Folder(site);
  for (auto _ : state) {
    benchmark::DoNotOptimize(skeinly::scan::ResolveReference(
        folder, reference, skeinly::platform::RealFileSystem()));
  }
}

void BM_CaseVariantFolders(benchmark::State& state) {
  Resolve(state, "variants",
          Repeat("a/", static_cast<int>(state.range(0))) + "nope.gif");
}
void BM_PlainFolders(benchmark::State& state) {
  Resolve(state, "plain",
          Repeat("a/", static_cast<int>(state.range(0))) + "nope.gif");
}
BENCHMARK(BM_CaseVariantFolders)->Arg(8)->Arg(10)->Arg(12)->Arg(14);
BENCHMARK(BM_PlainFolders)->Arg(8)->Arg(10)->Arg(12)->Arg(14);

// 1,300 "../" and a name (the longest such path Linux accepts), against a plain
// reference of the same length.
void BM_Climbing(benchmark::State& state) {
  Resolve(state, "plain", Repeat("../", 1300) + "nope.gif");
}
void BM_PlainOfTheSameLength(benchmark::State& state) {
  Resolve(state, "plain", Repeat("a/", 1950) + "nope.gif");
}
BENCHMARK(BM_Climbing);
BENCHMARK(BM_PlainOfTheSameLength);

}  // namespace

BENCHMARK_MAIN();
