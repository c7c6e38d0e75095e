#pragma once
// The text field that an on-screen pad (gpsnum, gpskey) edits: a field that is
// double-clicked puts itself here just before it shows a pad. Never cleared; a guarded
// pointer, so a field destroyed meanwhile reads as null. Owned by store/ (keypads).
#include <QLineEdit>
#include <QPointer>

namespace bw {

struct KeypadState {
  QPointer<QLineEdit> KeyboardTarget;
};

}  // namespace bw
