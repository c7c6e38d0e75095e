#pragma once
// One row of the log selection as the log window and the log print show it: the values
// read from the joined row, the unit words of the `Units` setting, the cells of the log
// window's grid and the pieces of the printed block. No widget in here.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace bw::jet {
class Recordset;
}

namespace bw::logbook {

struct LogRow {
  QString description;  // of the entry type
  std::optional<QDateTime> date;
  std::optional<double> latitude, longitude;
  std::optional<double> sog, cog, speed, course, distance, depth, windDirection, windSpeed;
  std::optional<QString> position, memo;
};

// The current row of a selection over Log joined with Log entry types. A Null, unreadable
// or non-finite value is left empty; so is a vessel position out of range.
LogRow ReadLogRow(jet::Recordset& rs);

struct UnitWords {
  QString distance, speed;
};
// "Nm": Nm and Kts; "M": M and M/h; "Km": Km and Km/h (the common words).
UnitWords LogUnitWords();
// UnitFactor of the settings, 1 when it is not a usable factor.
double LogUnitFactor();

using PositionText = std::function<QString(double latitude, double longitude)>;

inline constexpr int kLogGridColumns = 12;
// The column headings of the log window's grid (column 0 empty).
std::array<QString, kLogGridColumns> LogGridHeadings();
// The cells of one log row: type, long date, long time, position, speed, course, distance,
// depth, wind direction, wind speed (always in knots), the entry's own position, remarks.
std::array<QString, kLogGridColumns> LogGridCells(const LogRow& row, const PositionText& positionText);

// A remark as printed lines: a line feed ends a line (also an empty one), a carriage
// return is dropped, a line holds at most 100 characters; a last empty line is not kept.
QStringList RemarkLines(const QString& memo);

}  // namespace bw::logbook
