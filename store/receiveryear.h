#pragma once
// The year of a date that a receiver sends (NMEA sentences, Magellan track points).
#include <QStringView>

namespace bw {

// Two digits are a year of the GPS era, which began in 1980: 80-99 are 1980-1999 and
// 00-79 are 2000-2079. Four digits are the year itself, from 1980 on. Anything else
// (blanks, a sign, three digits, "0014", a year before the GPS era) cannot be placed
// and gives 0, which makes no valid date.
int ReceiverYear(QStringView digits);

}  // namespace bw
