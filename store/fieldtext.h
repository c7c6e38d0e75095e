#pragma once
// Numbers in the entry fields of the communication windows: written with the locale's
// decimal separator so that the shared readers take them back unchanged.
#include <QString>

class QLineEdit;

namespace bw::nmea {

// Fixed decimals ("#0.0" is FixedFieldText(v, 1)).
QString FixedFieldText(double value, int decimals);
// The shortest text that reads back as the same single-precision value ("12.3", "10").
QString ShortFieldText(float value);
// The number in a field, 0 when the field is not a number or lies beyond single precision.
double FieldNumber(const QLineEdit* field);

}  // namespace bw::nmea
