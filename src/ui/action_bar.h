#ifndef SKEINLY_UI_ACTION_BAR_H_
#define SKEINLY_UI_ACTION_BAR_H_

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include <QString>

#include "scan/picture_list.h"

namespace skeinly::ui {

// The ten buttons of the main window's action bar, top to bottom; the value
// is the index of OptionButton(index). Document actions come first, then,
// after a gap, the image actions.
enum class ActionButton {
  kEditHtml = 0,
  kEditText = 1,
  kWebInfo = 2,
  kBrowse = 3,
  kConfig = 4,
  kViewImage = 5,
  kEditImage = 6,
  kAttributes = 7,
  kApply = 8,
  kCancel = 9,
};

inline constexpr std::size_t kActionButtonCount = 10;

constexpr std::size_t IndexOf(ActionButton button) {
  return static_cast<std::size_t>(button);
}

struct ActionButtonLook {
  const char* caption;  // the button's name, also for screen readers
  // The caption with its mnemonic ("Edit &HTML"): Alt and the letter press
  // the button; no two buttons of the window share a letter.
  const char* label;
  int y;  // twips from the top of the window
  const char* help;
};

// Caption, place and help text of each button, by IndexOf.
inline constexpr std::array<ActionButtonLook, kActionButtonCount>
    kActionButtons = {{
        {"Edit HTML", "Edit &HTML", 720,
         "HMM...INVOKE HTML EDITOR USING THE SELECTED DOCUMENT?"},
        {"Edit TEXT", "Edit &TEXT", 1104,
         "HMM...INVOKE TEXT EDITOR USING THE SELECTED DOCUMENT?"},
        {"WEB Info", "&WEB Info", 1488,
         "AH-HA! THIS WILL GIVE ME IMPORTANT INFORMATION ABOUT THE SELECTED "
         "DOCUMENT!"},
        {"Browse", "&Browse", 1872,
         "HMM...INVOKE WEB BROWSER USING SELECTED DOCUMENT?"},
        {"Config", "C&onfig", 2256,
         "HMM...I COULD CHANGE THE CONFIGURATION - IF I WANTED TO."},
        {"View Image", "&View Image", 2928,
         "HMM...NOW WHAT DID THAT IMAGE LOOK LIKE?"},
        {"Edit Image", "Edit &Image", 3312,
         "OKAY, THIS IS THE EASY WAY TO USE MY IMAGE EDITOR."},
        {"Attributes", "&Attributes", 3696,
         "HMM...LET'S SEE WHAT THE IMAGE ATTRIBUTES ARE SET TO..."},
        {"Apply", "A&pply", 4080, "OKAY, LET'S REMEMBER THIS!"},
        {"Cancel", "&Cancel", 4464, "NAH...NEVERMIND THOSE ATTRIBUTES..."},
    }};

// Why "WEB Info" measures nothing when File1 has no current entry, for a
// folder that lists `file_names`.
std::string NothingToMeasure(const std::vector<std::string>& file_names);

// What "View Image" shows for image `index`: the reference as the title and
// the file the scan looked at for the entry (none for a reference that is
// not local), whatever folder the lists show by now, where a same-named
// picture is another picture; nullopt when `index` names no image.
struct PictureToView {
  QString title;
  std::optional<QString> path;
};
std::optional<PictureToView> PictureOf(const scan::PictureList& images,
                                       int index);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_ACTION_BAR_H_
