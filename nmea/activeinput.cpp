/*
 * Searches the direct children of the application's top-level widgets and returns the first
 * NmeaInput found, or null.
 */
#include "nmea/activeinput.h"

#include <QApplication>
#include <QWidget>

#include "nmea/nmeainput.h"

namespace bw::nmea {

NmeaInput* FindNmeaInput() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* input = w->findChild<NmeaInput*>(QString(), Qt::FindDirectChildrenOnly)) return input;
  return nullptr;
}

}  // namespace bw::nmea
