#pragma once
// What the sentence handlers share: field access that fails loudly, number reading,
// the panel formats and the receiver time and date.
#include <QDate>
#include <QString>
#include <QTime>
#include <algorithm>
#include <cstdint>

#include "store/state.h"

namespace bw::nmea {

// Thrown inside a handler for what would be a run-time error (a field that is not
// there, a number too large for its field); CallHandler counts it bad.
struct BadSentence {};

inline NavigationState& nav() { return shared().nav; }

// Data fields, not counting the trailing checksum element.
// Element 0 is the address and the last one the checksum (empty when the line has none).
inline int DataFieldCount() { return std::max(0, int(nav().SentenceFields.size()) - 2); }
inline bool HasField(int n) { return n >= 1 && n <= DataFieldCount(); }
const QString& Field(int n);  // throws BadSentence when absent
inline bool FieldEmpty(int n) { return Field(n).isEmpty(); }
// The leading number of a field, "." the decimal point whatever the locale; empty 0.
double Num(int n);
// The number of a field that must lie in lo..hi; anything else counts the sentence bad.
double NumIn(int n, double lo, double hi);
// A direction in degrees brought into 0..360, in constant time whatever the field says.
float Course(int n);
// A speed (knots, or whatever unit the field has) from 0 up to a bound no vessel reaches.
float Speed(int n);
// A whole number that must fit 16 or 32 bits.
int16_t Whole16(double v);
int32_t Whole32(double v);

// "#0.0" and friends: a fixed number of decimals.
QString Fixed(double v, int decimals);
QString SpeedUnitWord();  // "Kts", "M/h", "Km/h" by the Units setting; empty for others
// Writes the status bar's instrument panels (speed, course, depth, heading, speed through
// water, pressure, temperature, wind) from the values that are current, in the user's
// locale; a panel whose value is not current is empty.
void RefreshInstrumentPanels();
// The housekeeping's step for what the handlers wrote last: the panels as above, and the
// time and date panels back on the PC clock once the receiver's time is no longer told.
void ClearStaleFixPanels();

struct UtcTime {
  int hours = 0, minutes = 0, seconds = 0;
  int millis = 0;  // of the fraction, when the field has one
  int secondsOfDay() const { return hours * 3600 + minutes * 60 + seconds; }
  int msOfDay() const { return secondsOfDay() * 1000 + millis; }
};
// hhmmss with an optional fraction (kept to the millisecond); false unless the six characters are digits
// of a real time of day (a leap second allowed).
bool ReadUtcTime(const QString& field, UtcTime& out);
// The same for a field that must hold a time: throws BadSentence when it does not.
UtcTime UtcTimeField(int n);
// ReceiverTime and PanelTime from a UTC time, shifted by the local-time setting; the time
// is current at the pace the source tells it (ReceiverTimePace).
void SetReceiverTime(const UtcTime& utc);
// A date moved by the local-time shift of a UTC hour; invalid when the parts are.
QDate LocalDate(int day, int month, int year, int utcHours);
QString FormatReceiverDate(const QDate& d);  // mm-dd-yyyy
QString FormatLongTime(const QTime& t);

// The same checks as the vessel's position fields, without storing anything: degrees
// and minutes in range and hemisphere letters N/S and E/W. Degrees south and west are
// negative.
bool ReadPositionFields(QString lat, const QString& ns, QString lon, const QString& ew, double& latOut, double& lonOut);

}  // namespace bw::nmea
