#pragma once
// Texts of the instrument panel, the wind window, the satellite status and the NMEA
// message window: their text procedures, and the words their refreshes put after numbers.
#include <QString>

class QWidget;

namespace bw {

void SetTexts_gpsinstr(QWidget* window);
void SetTexts_gpsswind(QWidget* window);
void SetTexts_gpsstatus(QWidget* window);
void SetTexts_gpsmess(QWidget* window);

// Words the refreshes write with the values.
struct InstrumentWords {
  QString feet, metres, celsius, degree, beaufort, noAutopilot;
  QString noInformation, noFix, manual, automatic, fix2d, fix3d;
  QString noValue;  // a value not current: never received, or of a source that stopped
};
const InstrumentWords& InstrumentTexts();

}  // namespace bw
