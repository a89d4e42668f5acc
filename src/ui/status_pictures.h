#ifndef SKEINLY_UI_STATUS_PICTURES_H_
#define SKEINLY_UI_STATUS_PICTURES_H_

#include <QIcon>
#include <QPixmap>

#include "platform/remote_check.h"
#include "scan/link_status.h"
#include "ui/reference_caveats.h"

namespace skeinly::ui {

// The 16 x 16 status balls shown before each entry of the link and image
// lists: light green with a dark green rim for a file that exists, red with a
// dark red rim for a missing one, grey with a dark red rim on a grey box for
// a reference that is not a local file; each with a yellow glint.

// The ball painted for a device pixel ratio (16 x 16 logical pixels, so
// 32 x 32 device pixels at 2x), never scaled from another size.
QPixmap StatusPixmap(scan::LinkStatus status, qreal device_pixel_ratio);

// An icon holding the 1x and 2x balls; built once per status.
const QIcon& StatusIcon(scan::LinkStatus status);

// The balls of a checked remote reference, drawn like the local ones but
// apart from them in colour and mark: a blue globe (a meridian and the
// equator) for one that answers (Reachable), a pale blue ball with an arrow
// for one that answers from the address it moved to for good
// (MovedPermanently: the link should name that address), an orange ball
// with a brown cross for a Broken one.
QPixmap RemotePixmap(platform::RemoteVerdict verdict, qreal device_pixel_ratio);
const QIcon& RemoteIcon(platform::RemoteVerdict verdict);

// The balls of a Found reference with a caveat: a gold ball with an
// exclamation mark for one that works only here (letter case, "\"), the
// found ball with a red number sign for a missing anchor.
QPixmap CaveatPixmap(Caveat caveat, qreal device_pixel_ratio);
const QIcon& CaveatIcon(Caveat caveat);

}  // namespace skeinly::ui

#endif  // SKEINLY_UI_STATUS_PICTURES_H_
