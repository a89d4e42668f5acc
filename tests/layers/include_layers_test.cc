// Every #include "..." under src/ names a header of its own folder or of a
// folder below it in the layers table of the top CMakeLists.txt
// (SKEINLY_LAYERS), every folder with a file in it is in that table, and
// every .cc file is in its folder's source list.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_folder.h"

namespace skeinly {
namespace {

namespace fs = std::filesystem;

// Each folder (relative to src/) and every folder below it, directly or
// through another.
using Layers = std::map<std::string, std::set<std::string>>;

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// The table set(SKEINLY_LAYERS "folder: folders it builds on" ...) of a
// CMakeLists.txt, each folder closed over the folders below it; a folder
// must come after every folder it builds on. Problems go to `problems`.
Layers ParseLayers(const std::string& cmake,
                   std::vector<std::string>& problems) {
  Layers layers;
  const std::size_t start = cmake.find("set(SKEINLY_LAYERS");
  if (start == std::string::npos) {
    problems.push_back("no set(SKEINLY_LAYERS ...) table");
    return layers;
  }
  const std::size_t end = cmake.find(')', start);
  const std::string table = cmake.substr(start, end - start);
  const std::regex entry_pattern("\"([^\":]+):([^\"]*)\"");
  for (std::sregex_iterator it(table.begin(), table.end(), entry_pattern), last;
       it != last; ++it) {
    const std::string folder = (*it)[1];
    std::set<std::string> below;
    std::istringstream deps((*it)[2]);
    for (std::string dep; deps >> dep;) {
      auto found = layers.find(dep);
      if (found == layers.end()) {
        problems.push_back("table: " + folder + " builds on " + dep +
                           ", which is not listed before it");
        continue;
      }
      below.insert(dep);
      below.insert(found->second.begin(), found->second.end());
    }
    layers[folder] = std::move(below);
  }
  if (layers.empty()) problems.push_back("SKEINLY_LAYERS lists no folder");
  return layers;
}

// Every problem of the tree below `src`: a file in a folder the table does
// not list, an include of a folder that is not below the file's own, and an
// include of a header that is not there.
std::vector<std::string> CheckIncludes(const fs::path& src,
                                       const Layers& layers) {
  std::vector<std::string> problems;
  const std::regex include_pattern(R"re(^\s*#\s*include\s*"([^"]+)")re");
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    const std::string extension = entry.path().extension().string();
    if (entry.is_regular_file() && (extension == ".cc" || extension == ".h")) {
      files.push_back(entry.path());
    }
  }
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = fs::relative(file, src).generic_string();
    const std::string folder =
        fs::relative(file.parent_path(), src).generic_string();
    auto own = layers.find(folder);
    if (own == layers.end()) {
      problems.push_back("src/" + name + ": folder src/" + folder +
                         " is no layer of SKEINLY_LAYERS");
      continue;
    }
    std::istringstream lines(ReadAll(file));
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
      ++number;
      std::smatch match;
      if (!std::regex_search(line, match, include_pattern)) continue;
      const std::string header = match[1];
      const std::string where = "src/" + name + ":" + std::to_string(number) +
                                ": #include \"" + header + "\"";
      if (!fs::is_regular_file(src / header)) {
        problems.push_back(where + " names no header under src/");
        continue;
      }
      const std::string included =
          fs::path(header).parent_path().generic_string();
      if (included != folder && !own->second.contains(included)) {
        std::string allowed = folder;
        for (const std::string& below : own->second) allowed += ", " + below;
        problems.push_back(where + ": " + folder + " may include only " +
                           allowed);
      }
    }
  }
  return problems;
}

// Every .cc file of a layer's folder is named in that folder's
// CMakeLists.txt: nothing is globbed, so a file left out would be built by
// no target, and its tests would pass without it.
std::vector<std::string> CheckSourceLists(const fs::path& src,
                                          const Layers& layers) {
  std::vector<std::string> problems;
  const std::regex listed_pattern(R"re([\w.+-]+\.cc\b)re");
  for (const auto& [folder, below] : layers) {
    const fs::path cmake = src / folder / "CMakeLists.txt";
    if (!fs::is_regular_file(cmake)) {
      problems.push_back("src/" + folder + " has no CMakeLists.txt");
      continue;
    }
    const std::string text = ReadAll(cmake);
    std::set<std::string> listed;
    for (std::sregex_iterator it(text.begin(), text.end(), listed_pattern),
         last;
         it != last; ++it) {
      listed.insert(it->str());
    }
    std::vector<std::string> missing;
    for (const auto& entry : fs::directory_iterator(src / folder)) {
      const std::string name = entry.path().filename().string();
      if (entry.is_regular_file() && entry.path().extension() == ".cc" &&
          !listed.contains(name)) {
        missing.push_back("src/" + folder + "/" + name +
                          " is in no source list of src/" + folder +
                          "/CMakeLists.txt");
      }
    }
    std::sort(missing.begin(), missing.end());
    problems.insert(problems.end(), missing.begin(), missing.end());
  }
  return problems;
}

std::string Lines(const std::vector<std::string>& problems) {
  std::string text;
  for (const std::string& problem : problems) text += problem + "\n";
  return text;
}

TEST(IncludeLayersTest, SourceTreeIncludesOnlyItsOwnAndLowerLayers) {
  std::vector<std::string> problems;
  const fs::path root = SKEINLY_SOURCE_DIR;
  const Layers layers = ParseLayers(ReadAll(root / "CMakeLists.txt"), problems);
  ASSERT_TRUE(problems.empty()) << Lines(problems);
  ASSERT_TRUE(layers.contains("platform") && layers.contains("app"));
  // Every layer of the table is a folder of the tree.
  for (const auto& [folder, below] : layers) {
    EXPECT_TRUE(fs::is_directory(root / "src" / folder))
        << "no folder src/" << folder;
  }
  problems = CheckIncludes(root / "src", layers);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
  problems = CheckSourceLists(root / "src", layers);
  EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// A small tree with one of each fault, and includes that are allowed
// directly, through another layer and within a folder.
TEST(IncludeLayersTest, ReportsUpwardIncludesStrayFoldersAndMissingHeaders) {
  testing::TempFolder tree("layers");
  tree.Write("CMakeLists.txt",
             "set(SKEINLY_LAYERS\n"
             "  \"base:\"\n"
             "  \"base/x: base\"\n"
             "  \"mid: base\"\n"
             "  \"top: mid base/x\")\n");
  tree.Write("src/base/b.h", "");
  tree.Write("src/base/x/x.h", "#include \"base/b.h\"\n");
  tree.Write("src/mid/m.h", "#include \"base/b.h\"\n");
  tree.Write("src/mid/m.cc",
             "#include \"mid/m.h\"\n"
             "#include <vector>\n"
             "  #  include \"top/t.h\"\n"
             "#include \"base/x/x.h\"\n"
             "#include \"mid/gone.h\"\n");
  tree.Write("src/top/t.h",
             "#include \"mid/m.h\"\n"
             "#include \"base/b.h\"\n"
             "#include \"base/x/x.h\"\n");
  tree.Write("src/stray/s.h", "");

  std::vector<std::string> problems;
  const Layers layers = ParseLayers(tree.Read("CMakeLists.txt"), problems);
  ASSERT_TRUE(problems.empty()) << Lines(problems);
  EXPECT_EQ(layers.at("top"), (std::set<std::string>{"mid", "base", "base/x"}));

  EXPECT_EQ(
      CheckIncludes(tree.Path("src"), layers),
      (std::vector<std::string>{
          "src/mid/m.cc:3: #include \"top/t.h\": mid may include only mid, "
          "base",
          "src/mid/m.cc:4: #include \"base/x/x.h\": mid may include only mid, "
          "base",
          "src/mid/m.cc:5: #include \"mid/gone.h\" names no header under src/",
          "src/stray/s.h: folder src/stray is no layer of SKEINLY_LAYERS",
      }));
}

TEST(IncludeLayersTest, TableMustListEachFolderAfterTheOnesBelowIt) {
  struct Case {
    const char* cmake;
    const char* problem;
  } cases[] = {
      {"set(SKEINLY_LAYERS \"top: base\" \"base:\")",
       "table: top builds on base, which is not listed before it"},
      {"set(SKEINLY_LAYERS \"top: top\")",
       "table: top builds on top, which is not listed before it"},
      {"project(x)", "no set(SKEINLY_LAYERS ...) table"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> problems;
    ParseLayers(c.cmake, problems);
    EXPECT_EQ(problems, std::vector<std::string>{c.problem}) << c.cmake;
  }
}

TEST(IncludeLayersTest, ReportsSourceFilesNoListNames) {
  testing::TempFolder tree("layers");
  tree.Write("src/base/CMakeLists.txt",
             "add_library(base STATIC\n  b.cc\n  b_more.cc)\n");
  tree.Write("src/base/b.cc", "");
  tree.Write("src/base/b_more.cc", "");
  tree.Write("src/base/b_forgotten.cc", "");
  tree.Write("src/base/b.h", "");
  tree.Write("src/top/t.cc", "");
  const Layers layers = {{"base", {}}, {"top", {"base"}}};

  EXPECT_EQ(CheckSourceLists(tree.Path("src"), layers),
            (std::vector<std::string>{
                "src/base/b_forgotten.cc is in no source list of "
                "src/base/CMakeLists.txt",
                "src/top has no CMakeLists.txt",
            }));
}

}  // namespace
}  // namespace skeinly
