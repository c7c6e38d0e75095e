#pragma once
// Letting the message loop run in the middle of an object's own work (a long pass over
// rows, a wait for a peer) without that object being deleted under its feet.
//
// A window closed with WA_DeleteOnClose, or the main window's shutdown, deletes windows
// with deleteLater(). Such a deletion comes due in the first event loop below the one that
// asked for it, and a yield inside a timer step or a pass is exactly such a loop: the step
// would return into a dead object. YieldFor holds the deletion of its owner (and of every
// widget that holds the owner) back while the events run; it comes due again when the
// owner's outermost yield returns, and happens once the owner's code is back in the loop.
#include <QEventLoop>

class QObject;

namespace bw::ui {

// Lets pending events run once on behalf of `owner` (null: for nobody, a plain yield);
// maxTimeMs > 0 lets them run for up to that long. The owner is still there to be read
// until its code is back in the event loop; a window that closed meanwhile learns it from
// its own unloaded state.
//
// Inside vessel work (a VesselWork scope is open) it does not yield at all.
void YieldFor(QObject* owner, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents, int maxTimeMs = 0);

// Work a vessel under way depends on (the input pass, the track, the log, guidance and the
// housekeeping tick) holds one of these while it runs. A yield inside it could handle a key,
// button or timer that opens a modal window, whose loop would run inside the work and hold
// it, and every later tick of it, until the window closed; so no YieldFor reached from such
// work (a redraw of the chart that the track tick asks for) yields, and a message that asks
// nothing (ui::ShowMessage with Ok) is told from the message loop once the work has returned.
class VesselWork {
 public:
  VesselWork();
  ~VesselWork();
  VesselWork(const VesselWork&) = delete;
  VesselWork& operator=(const VesselWork&) = delete;
  // Some vessel work is running.
  static bool running();
};

}  // namespace bw::ui
