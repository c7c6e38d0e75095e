#include "logbook/logprinting.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <cmath>
#include <memory>

#include "logbook/listpage.h"
#include "logbook/logrows.h"
#include "logbook/logselection.h"
#include "logbook/printmetrics.h"
#include "logbook/printspool.h"
#include "logbook/spoolrender.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "store/state.h"

namespace bw::logbook {

using printing::piece;

namespace {

printing::SpoolLineRecord& line() { return printing::Spool().SpoolLine; }

QString withUnit(const std::optional<double>& v, double factor, const QString& unit) {
  return v ? printing::Fixed1(*v * factor) + unit : QString();
}

constexpr double kValueSize = 6;  // points, rows and column headings

// The log's columns: entry, date, time, position, SOG, COG, speed, course, distance,
// depth, wind direction, wind speed.
enum Column { Entry, Date, Time, Position, Sog, Cog, Speed, Course, Distance, Depth, WindDirection, WindSpeed };
const std::vector<int> kColumnX{0, 20, 33, 45, 80, 95, 108, 123, 137, 154, 169, 184};

// Where the columns stand on this page: the widest text each can hold, measured in the
// page font, decides whether a column has to make room.
std::vector<int> LogColumns(const printing::ListContext& c, const UnitWords& units) {
  const auto& t = shared().texts;
  const QString degrees = QStringLiteral("\u00B0");
  auto widest = [](const QStringList& texts, bool bold = false) {
    double w = 0;
    for (const QString& text : texts) w = std::max(w, printing::TextWidthMm(text, kValueSize, bold));
    return w;
  };
  QStringList dates;
  const int year = c.today.isValid() ? c.today.year() : 2000;
  for (int month = 1; month <= 12; ++month) dates << ShortDateText(QDate(year, month, 28));
  const QString speed = printing::Fixed1(88.8) + units.speed;
  const QString angle = printing::Fixed1(358.8) + degrees;
  std::vector<double> widths(kColumnX.size(), 0);
  widths[Entry] = widest({t.WordEntry}, true);
  widths[Date] = std::max(widest(dates), widest({t.WordDateTime}, true) - (kColumnX[Time] - kColumnX[Date]));
  widths[Time] = widest({LongTimeText(QTime(23, 58, 58)), LongTimeText(QTime(11, 58, 58))});
  widths[Position] = std::max(widest({t.WordPosition}, true),
                              c.positionText ? widest({c.positionText(-88.8888, -178.8888)}) : 0.0);
  widths[Sog] = std::max(widest({QStringLiteral("SOG")}, true), widest({speed}));
  widths[Cog] = std::max(widest({QStringLiteral("COG")}, true), widest({angle}));
  widths[Speed] = std::max(widest({t.WordSpeed}, true), widest({speed}));
  widths[Course] = std::max(widest({t.WordCourse}, true), widest({angle}));
  widths[Distance] = std::max(widest({t.WordDistance}, true), widest({printing::Fixed1(8888.8) + units.distance}));
  widths[Depth] = std::max(widest({t.WordDepth}, true), widest({printing::Fixed1(888.8) + QStringLiteral("m")}));
  widths[WindDirection] = std::max(widest({t.WordWind}, true), widest({angle}));
  widths[WindSpeed] = std::max(widest({t.WordWind}, true), widest({printing::Fixed1(88.8) + t.WordKts}));
  return FitColumns(kColumnX, widths, printing::PrintPageWidthMm());
}

void writeBlock(const LogRow& row, const printing::ListContext& c, const UnitWords& units, double factor,
                const std::vector<int>& x) {
  const auto& t = shared().texts;
  const QString degrees = QStringLiteral("\u00B0");
  piece(x[Entry], row.description);
  piece(x[Date], row.date ? ShortDateText(row.date->date()) : QString());
  piece(x[Time], row.date ? LongTimeText(row.date->time()) : QString());
  piece(x[Position], row.latitude && c.positionText ? c.positionText(*row.latitude, *row.longitude) : QString());
  if (row.sog) piece(x[Sog], withUnit(row.sog, factor, units.speed));
  if (row.cog) piece(x[Cog], withUnit(row.cog, 1, degrees));
  piece(x[Speed], withUnit(row.speed, factor, units.speed));
  piece(x[Course], withUnit(row.course, 1, degrees));
  piece(x[Distance], withUnit(row.distance, factor, units.distance));
  piece(x[Depth], withUnit(row.depth, 1, QStringLiteral("m")));
  piece(x[WindDirection], withUnit(row.windDirection, 1, degrees));
  piece(x[WindSpeed], withUnit(row.windSpeed, 1, t.WordKts), true);
  if (row.position) piece(x[Date], t.WordPosition + QStringLiteral(": ") + *row.position, true);
  if (row.memo)
    for (const QString& l : RemarkLines(*row.memo)) piece(x[Date], l, true);
}

}  // namespace

printing::ListResult PrintLog(const printing::ListContext& c, const QString& selectionSql, const QString& fromText,
                              const QString& todText) {
  const auto& t = shared().texts;
  std::unique_ptr<jet::Recordset> rs;
  try {
    rs = c.db ? c.db->OpenRecordset(selectionSql) : nullptr;
  } catch (const jet::Error&) {
    rs.reset();
  }
  if (!rs || rs->Eof()) return printing::ListResult::NothingToPrint;
  if (!printing::SpoolStartJob()) return printing::ListResult::StartFailed;
  const UnitWords units = LogUnitWords();
  const double factor = LogUnitFactor();
  const std::vector<int> x = LogColumns(c, units);
  printing::PageWriter page(
      c.today, t.WordLog + QStringLiteral(" (") + fromText + QStringLiteral(" - ") + todText + QStringLiteral(")"),
      [&t, &x] {
        line().FontSize = kValueSize;
        piece(x[Entry], t.WordEntry);
        piece(x[Date], t.WordDateTime);
        piece(x[Position], t.WordPosition);
        piece(x[Sog], QStringLiteral("SOG"));
        piece(x[Cog], QStringLiteral("COG"));
        piece(x[Speed], t.WordSpeed);
        piece(x[Course], t.WordCourse);
        piece(x[Distance], t.WordDistance);
        piece(x[Depth], t.WordDepth);
        piece(x[WindDirection], t.WordWind);
        piece(x[WindSpeed], t.WordWind, true);
        printing::emptyLine();
      });
  auto header = [&page] {
    line().FontSize = 8;
    page.header();
  };
  header();
  while (!rs->Eof()) {
    if (c.keepGoing && !c.keepGoing()) break;
    if (printing::Spool().full) break;
    line().FontSize = kValueSize;
    // Only before a block: a row's position and remark lines stay with it.
    if (!printing::roomFor(3)) header();
    try {
      writeBlock(ReadLogRow(*rs), c, units, factor, x);
      rs->MoveNext();
    } catch (const jet::Error&) {
      // A selection that can no longer be read ends the list with what was written.
      break;
    }
  }
  rs.reset();
  printing::SpoolEndJob(c.title);
  return printing::ListResult::Printed;
}

std::vector<int> FitColumns(const std::vector<int>& xs, const std::vector<double>& widths, double pageWidth) {
  constexpr double kGap = 0.5;  // millimetres between a column's widest text and the next
  std::vector<int> x = xs;
  const size_t n = std::min(xs.size(), widths.size());
  if (n == 0) return x;
  for (size_t i = 1; i < n; ++i)
    x[i] = std::max(xs[i], int(std::ceil(x[i - 1] + widths[i - 1] + kGap - 1e-9)));
  double limit = pageWidth - widths[n - 1];
  for (size_t i = n - 1; i >= 1; --i) {
    if (x[i] <= limit) break;
    // Never left of where the layout puts the column before it.
    x[i] = std::max(int(std::floor(limit)), xs[i - 1] + 1);
    limit = x[i] - kGap - widths[i - 1];
  }
  return x;
}

}  // namespace bw::logbook
