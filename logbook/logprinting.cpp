#include "logbook/logprinting.h"

#include <QDate>
#include <QTime>
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>

#include "logbook/columnlayout.h"
#include "logbook/listpage.h"
#include "logbook/logrows.h"
#include "logbook/logselection.h"
#include "logbook/printmetrics.h"
#include "logbook/printspool.h"
#include "logbook/printtext.h"
#include "logbook/spoolrender.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "store/state.h"

namespace bw::logbook {

using printing::CharacterCut;
using printing::piece;

namespace {

printing::SpoolLineRecord& line() { return printing::Spool().SpoolLine; }

QString withUnit(const std::optional<double>& v, double factor, const QString& unit) {
  return v ? printing::Fixed1(*v * factor) + unit : QString();
}

constexpr double kValueSize = 6;  // points, rows and column headings
// The gap between columns, as much narrower than the lists' as the type is smaller.
constexpr double kGap = printing::kColumnGap * kValueSize / 8;

// The log's columns: entry, date, time, position, SOG, COG, speed, course, distance,
// depth, wind direction, wind speed.
enum Column { Entry, Date, Time, Position, Sog, Cog, Speed, Course, Distance, Depth, WindDirection, WindSpeed };
const std::vector<int> kColumnX{0, 20, 33, 45, 80, 95, 108, 123, 137, 154, 169, 184};

constexpr size_t kColumns = 12;
using MainLine = std::array<QString, kColumns>;

// The texts of a row's main line, one per column; SOG and COG stay empty when the row
// has none (no piece is written for them then).
MainLine MainLineTexts(const LogRow& row, const printing::ListContext& c, const UnitWords& units, double factor) {
  const QString degrees = QStringLiteral("\u00B0");
  MainLine m;
  m[Entry] = row.description;
  m[Date] = row.date ? ShortDateText(row.date->date()) : QString();
  m[Time] = row.date ? LongTimeText(row.date->time()) : QString();
  m[Position] = row.latitude && c.positionText ? c.positionText(*row.latitude, *row.longitude) : QString();
  m[Sog] = withUnit(row.sog, factor, units.speed);
  m[Cog] = withUnit(row.cog, 1, degrees);
  m[Speed] = withUnit(row.speed, factor, units.speed);
  m[Course] = withUnit(row.course, 1, degrees);
  m[Distance] = withUnit(row.distance, factor, units.distance);
  m[Depth] = withUnit(row.depth, 1, QStringLiteral("m"));
  m[WindDirection] = withUnit(row.windDirection, 1, degrees);
  m[WindSpeed] = withUnit(row.windSpeed, 1, shared().texts.WordKts);
  return m;
}

// Where the columns stand on this paper: each as wide as its heading and the widest text
// of the rows chosen (`widest`, mm). Numbers, dates and positions stay whole; an entry
// type's long description is cut.
printing::ColumnLayout LogColumns(const std::array<double, kColumns>& widest) {
  const auto& t = shared().texts;
  auto bold = [](const QString& text) { return printing::TextWidthMm(text, kValueSize, true); };
  const std::array<QString, kColumns> headings{t.WordEntry, QString(),       QString(),     t.WordPosition,
                                                QStringLiteral("SOG"), QStringLiteral("COG"), t.WordSpeed,
                                                t.WordCourse, t.WordDistance, t.WordDepth,  t.WordWind,
                                                t.WordWind};
  std::vector<printing::Column> columns(kColumns);
  for (size_t i = 0; i < kColumns; ++i) {
    columns[i].x = kColumnX[i];
    columns[i].want = std::max(widest[i], bold(headings[i]));
  }
  // "Date time" heads the date and the time together.
  columns[Date].want =
      std::max(columns[Date].want, bold(t.WordDateTime) - columns[Time].want - kGap);
  columns[Entry].least = bold(t.WordEntry);
  columns[Entry].give = 1;
  return printing::LayoutForJob(columns, kGap);
}

// A remark line as wide as the page allows from `x`: a longer one goes on in the next
// line, so nothing of the remark is lost on narrow paper.
QStringList WrapToWidth(const QString& text, double widthMm) {
  QStringList out;
  QString rest = text;
  while (printing::TextWidthMm(rest, kValueSize) > widthMm && rest.size() > 1) {
    qsizetype lo = 1, hi = rest.size() - 1;
    while (lo < hi) {
      const qsizetype mid = (lo + hi + 1) / 2;
      if (printing::TextWidthMm(rest.left(mid), kValueSize) <= widthMm)
        lo = mid;
      else
        hi = mid - 1;
    }
    lo = CharacterCut(rest, lo);
    // At least one character per line, however narrow the room.
    if (lo == 0) lo = std::max<qsizetype>(printing::Characters(rest).value(0).size(), 1);
    out << rest.left(lo);
    rest = rest.mid(lo);
  }
  out << rest;
  return out;
}

// The block of one row: its main line, then its position and remark lines, each of which
// goes to a new page (under the page's header) where it would not end on this one.
void writeBlock(const LogRow& row, const printing::ListContext& c, const UnitWords& units, double factor,
                const printing::ColumnLayout& x, const std::function<void()>& nextLine) {
  using printing::cell;
  const auto& t = shared().texts;
  const MainLine m = MainLineTexts(row, c, units, factor);
  nextLine();
  for (size_t i = 0; i < kColumns; ++i)
    if ((i != Sog || row.sog) && (i != Cog || row.cog)) cell(x, i, m[i], i + 1 == kColumns);
  const int left = x.x[Date];
  if (row.position) {
    nextLine();
    printing::lineToEdge(left, t.WordPosition + QStringLiteral(": ") + *row.position);
  }
  if (row.memo) {
    const double width = printing::PrintPageWidthMm() - left;
    for (const QString& l : RemarkLines(*row.memo))
      for (const QString& part : WrapToWidth(l, width)) {
        nextLine();
        piece(left, part, true);
      }
  }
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
  // Every column as wide as the widest text of the rows chosen: on narrow paper the
  // columns have the room the texts need, not what the widest values could need.
  std::array<double, kColumns> widest{};
  try {
    for (; !rs->Eof(); rs->MoveNext()) {
      const MainLine m = MainLineTexts(ReadLogRow(*rs), c, units, factor);
      for (size_t i = 0; i < kColumns; ++i) widest[i] = std::max(widest[i], printing::TextWidthMm(m[i], kValueSize));
    }
    rs->MoveFirst();
  } catch (const jet::Error&) {
    // The rows are read again below; what cannot be read ends the list there.
  }
  const printing::ColumnLayout x = LogColumns(widest);
  printing::PageWriter page(
      c.today, t.WordLog + QStringLiteral(" (") + fromText + QStringLiteral(" - ") + todText + QStringLiteral(")"),
      [&t, &x] {
        line().FontSize = kValueSize;
        piece(x.x[Entry], t.WordEntry);
        // The heading spans the date and the time.
        piece(x.x[Date], t.WordDateTime);
        piece(x.x[Position], t.WordPosition);
        piece(x.x[Sog], QStringLiteral("SOG"));
        piece(x.x[Cog], QStringLiteral("COG"));
        piece(x.x[Speed], t.WordSpeed);
        piece(x.x[Course], t.WordCourse);
        piece(x.x[Distance], t.WordDistance);
        piece(x.x[Depth], t.WordDepth);
        piece(x.x[WindDirection], t.WordWind);
        piece(x.x[WindSpeed], t.WordWind, true);
        printing::emptyLine();
      });
  auto header = [&page] {
    line().FontSize = 8;
    page.header();
  };
  header();
  auto nextLine = [&header] {
    if (printing::roomForLine()) return;
    header();
    line().FontSize = kValueSize;
  };
  while (!rs->Eof()) {
    if (c.keepGoing && !c.keepGoing()) break;
    if (printing::Spool().writeFailed) break;
    line().FontSize = kValueSize;
    // Only before a block: a row's position and remark lines stay with it.
    if (!printing::roomFor(3)) header();
    try {
      writeBlock(ReadLogRow(*rs), c, units, factor, x, nextLine);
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
