#ifndef SKEINLY_APP_ARTWORK_H_
#define SKEINLY_APP_ARTWORK_H_

#include <QCursor>
#include <QPixmap>

namespace skeinly::app {

// The product logo shown on the splash: a skein of yarn on a page, 80 x 92
// pixels, painted on demand (no image files to ship or lose).
QPixmap LogoPicture();

// The pointer shown over the maker's web address: an arrow with a small
// globe, hot spot at the arrow's tip.
QCursor LinkPointer();

}  // namespace skeinly::app

#endif  // SKEINLY_APP_ARTWORK_H_
