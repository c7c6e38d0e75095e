#include "logbook/logprinting.h"

#include <memory>

#include "logbook/listpage.h"
#include "logbook/logrows.h"
#include "logbook/logselection.h"
#include "logbook/printspool.h"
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

void writeBlock(const LogRow& row, const printing::ListContext& c, const UnitWords& units, double factor) {
  const auto& t = shared().texts;
  const QString degrees = QStringLiteral("\u00B0");
  piece(0, row.description);
  piece(20, row.date ? ShortDateText(row.date->date()) : QString());
  piece(33, row.date ? LongTimeText(row.date->time()) : QString());
  piece(45, row.latitude && c.positionText ? c.positionText(*row.latitude, *row.longitude) : QString());
  if (row.sog) piece(80, withUnit(row.sog, factor, units.speed));
  if (row.cog) piece(95, withUnit(row.cog, 1, degrees));
  piece(108, withUnit(row.speed, factor, units.speed));
  piece(123, withUnit(row.course, 1, degrees));
  piece(137, withUnit(row.distance, factor, units.distance));
  piece(154, withUnit(row.depth, 1, QStringLiteral("m")));
  piece(169, withUnit(row.windDirection, 1, degrees));
  piece(184, withUnit(row.windSpeed, 1, t.WordKts), true);
  if (row.position) piece(20, t.WordPosition + QStringLiteral(": ") + *row.position, true);
  if (row.memo)
    for (const QString& l : RemarkLines(*row.memo)) piece(20, l, true);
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
  printing::PageWriter page(
      c.today, t.WordLog + QStringLiteral(" (") + fromText + QStringLiteral(" - ") + todText + QStringLiteral(")"),
      [&t] {
        line().FontSize = 6;
        piece(0, t.WordEntry);
        piece(20, t.WordDateTime);
        piece(45, t.WordPosition);
        piece(80, QStringLiteral("SOG"));
        piece(95, QStringLiteral("COG"));
        piece(108, t.WordSpeed);
        piece(123, t.WordCourse);
        piece(137, t.WordDistance);
        piece(154, t.WordDepth);
        piece(169, t.WordWind);
        piece(184, t.WordWind, true);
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
    line().FontSize = 6;
    // Only before a block: a row's position and remark lines stay with it.
    if (!printing::roomFor(3)) header();
    try {
      writeBlock(ReadLogRow(*rs), c, units, factor);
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

}  // namespace bw::logbook
