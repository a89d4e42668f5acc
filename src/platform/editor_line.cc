/*
 * Works out the extra command-line arguments that make a configured editor open a file at a given
 * line and column. A constant table maps program file names to one of six argument forms. Given a
 * command, the code finds its row, then builds either real arguments or the same form as
 * placeholder text; the listing walks the whole table instead. ArgumentsAtPlace and Notation each
 * switch over the forms, so a new form needs a case in both.
 */
#include "platform/editor_line.h"

#include <algorithm>
#include <array>

#include "platform/command_line.h"

namespace skeinly::platform {
namespace {

// How one family of editors is given a place. Columns count from 1 except
// where `column_from_zero`.
enum class Form {
  kPlusLine,             // +L FILE
  kPlusLineCommaColumn,  // +L,C FILE
  kPlusLineColonColumn,  // +L:C FILE
  kLineColumnOptions,    // --line=L --column=C FILE
  kLineOption,           // --line L FILE
  kGoto,                 // --goto FILE:L:C
};

struct Editor {
  // A row holds four names at most, so a larger family repeats its form in a second row, as the vi
  // one does. Unused slots must be nullptr, which both loops over the names skip.
  std::array<const char*, 4> programs;  // file names; nullptr ends
  Form form;
  bool column_from_zero;
};

constexpr Editor kEditors[] = {
    {{"vi", "vim", "gvim", "nvim"}, Form::kPlusLine, false},
    {{"view", "vim.tiny", "vim.basic", "vim.gtk3"}, Form::kPlusLine, false},
    {{"nano", "rnano", nullptr, nullptr}, Form::kPlusLineCommaColumn, false},
    {{"emacs", "emacsclient", "micro", nullptr},
     Form::kPlusLineColonColumn,
     false},
    {{"gedit", "gnome-text-editor", nullptr, nullptr},
     Form::kPlusLineColonColumn,
     false},
    {{"pluma", "xed", "geany", nullptr}, Form::kPlusLine, false},
    {{"featherpad", "fpad", nullptr, nullptr},
     Form::kPlusLineCommaColumn,
     true},
    {{"mousepad", nullptr, nullptr, nullptr}, Form::kLineColumnOptions, true},
    {{"kate", "kwrite", nullptr, nullptr}, Form::kLineOption, false},
    {{"code", "codium", nullptr, nullptr}, Form::kGoto, false},
};

// Finds the table row by the last path component of the command's first word, matched exactly and
// with case: "/usr/bin/vim -R" gives the row of "vim". The pointer leads into the constant table,
// so it stays valid for the whole run.
const Editor* EditorOf(std::string_view command_setting) {
  const std::optional<std::vector<std::string>> words =
      SplitCommandLine(command_setting);
  if (!words || words->empty()) return nullptr;
  std::string_view program = words->front();
  // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a bare "vim" is kept whole.
  program = program.substr(program.rfind('/') + 1);
  for (const Editor& editor : kEditors) {
    for (const char* name : editor.programs) {
      if (name != nullptr && program == name) return &editor;
    }
  }
  return nullptr;
}

std::string Notation(const Editor& editor) {
  switch (editor.form) {
    case Form::kPlusLine:
      return "+LINE";
    case Form::kPlusLineCommaColumn:
      return "+LINE,COLUMN";
    case Form::kPlusLineColonColumn:
      return "+LINE:COLUMN";
    case Form::kLineColumnOptions:
      return "--line=LINE --column=COLUMN";
    case Form::kLineOption:
      return "--line LINE";
    case Form::kGoto:
      return "--goto FILE:LINE:COLUMN";
  }
  return {};
}

}  // namespace

std::optional<std::vector<std::string>> ArgumentsAtPlace(
    std::string_view command_setting, std::string_view path, std::uint32_t line,
    std::uint32_t column) {
  const Editor* editor = EditorOf(command_setting);
  if (editor == nullptr || line == 0) return std::nullopt;
  const std::string l = std::to_string(line);
  // Column 0 is raised to 1 before the zero-based forms subtract, since 0 - 1 would wrap to a huge
  // number. For mousepad columns 0 and 1 both give "0", and column 5 gives "4".
  const std::uint32_t from_one = std::max<std::uint32_t>(column, 1);
  const std::string c =
      std::to_string(editor->column_from_zero ? from_one - 1 : from_one);
  const std::string file(path);
  switch (editor->form) {
    case Form::kPlusLine:
      // This form has no room for a column, so the cursor's column is dropped.
      return std::vector<std::string>{"+" + l, file};
    case Form::kPlusLineCommaColumn:
      return std::vector<std::string>{"+" + l + "," + c, file};
    case Form::kPlusLineColonColumn:
      return std::vector<std::string>{"+" + l + ":" + c, file};
    case Form::kLineColumnOptions:
      return std::vector<std::string>{"--line=" + l, "--column=" + c, file};
    case Form::kLineOption:
      return std::vector<std::string>{"--line", l, file};
    case Form::kGoto:
      return std::vector<std::string>{"--goto", file + ":" + l + ":" + c};
  }
  return std::nullopt;
}

std::string PlaceNotation(std::string_view command_setting) {
  const Editor* editor = EditorOf(command_setting);
  return editor == nullptr ? std::string() : Notation(*editor);
}

std::string KnownPlaceNotations() {
  std::string out;
  for (const Editor& editor : kEditors) {
    std::string names;
    for (const char* name : editor.programs) {
      if (name == nullptr) continue;
      if (!names.empty()) names += ", ";
      names += name;
    }
    out += names + ": " + Notation(editor) + "\n";
  }
  return out;
}

}  // namespace skeinly::platform
