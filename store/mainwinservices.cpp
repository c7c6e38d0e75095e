/*
 * Keeps one process-wide pointer that getter and setter share, null until first set.
 */
#include "store/mainwinservices.h"

namespace bw {

namespace {
MainWindowServices*& current() {
  static MainWindowServices* s = nullptr;
  return s;
}
}  // namespace

MainWindowServices* mainWindowServices() { return current(); }

// Replaces the earlier pointer without deleting it; null unregisters.
void setMainWindowServices(MainWindowServices* services) { current() = services; }

}  // namespace bw
