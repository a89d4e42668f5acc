#ifndef SKEINLY_PLATFORM_QT_QT_FONTS_H_
#define SKEINLY_PLATFORM_QT_QT_FONTS_H_

#include <QFont>

namespace skeinly::platform {

// The two faces the window layouts are drawn in, by their metric
// equivalents on Linux: Arial -> Liberation Sans, Times New Roman ->
// Liberation Serif (fonts-liberation), falling back to what fontconfig
// aliases for the original names and then to the generic family.
enum class FontFace { kArial, kTimesNewRoman };

// A font of `face` at `points` (fractional sizes kept, e.g. 7.8 pt).
QFont LayoutFont(FontFace face, double points, bool bold = false);

}  // namespace skeinly::platform

#endif  // SKEINLY_PLATFORM_QT_QT_FONTS_H_
