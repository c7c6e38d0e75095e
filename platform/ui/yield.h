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
void YieldFor(QObject* owner, QEventLoop::ProcessEventsFlags flags = QEventLoop::AllEvents, int maxTimeMs = 0);

}  // namespace bw::ui
