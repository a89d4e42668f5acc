#ifndef SKEINLY_APP_EXECUTABLE_PICKER_H_
#define SKEINLY_APP_EXECUTABLE_PICKER_H_

#include <functional>
#include <optional>
#include <string>

class QFileInfo;
class QWidget;

namespace skeinly::app {

// Asks the user for a program file; the chosen file's full path, or nullopt
// when the user cancelled. Tests put their own function in its place.
using ExecutablePicker = std::function<std::optional<std::string>(QWidget*)>;

// The caption and the one filter of the picker.
inline constexpr char kPickerTitle[] = "Select the appropriate application";
inline constexpr char kPickerFilter[] = "Executable";

// The open-file dialog titled kPickerTitle, modal over `parent`, with the
// single filter kPickerFilter: it lists the files that can be executed and
// the folders to move through.
std::optional<std::string> PickExecutable(QWidget* parent);

// Whether the picker lists `entry`: a folder, or a file the user may run.
bool ShownInExecutablePicker(const QFileInfo& entry);

}  // namespace skeinly::app

#endif  // SKEINLY_APP_EXECUTABLE_PICKER_H_
