#pragma once
// A main database with waypoints, routes, zones and charts, printer metrics of an A4-like
// page, and the preview replaced by a reader of the finished job.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "logbook/printspool.h"
#include "logbook/spoolrender.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "testsupport.h"
#include "texts/commontexts.h"

namespace bw::test {

// One line of a page as the job holds it: the pieces' texts and where each starts.
struct JobLine {
  QString text;         // the pieces joined with " | "
  std::vector<int> xs;  // CurrentX of each piece (0: continues)
  bool bold = false;    // of the first piece
  float fontSize = 0;
};
using JobPage = std::vector<JobLine>;

// Reads the finished job as the preview would: page by page, the pieces of each line.
inline std::vector<JobPage> ReadJob() {
  std::vector<JobPage> pages;
  if (!printing::SpoolReopen()) return pages;
  const printing::SpoolPageTable& t = printing::Spool().SpoolPages;
  for (const printing::SpoolPage& p : t.Pages) {
    JobPage page;
    JobLine current;
    bool open = false;
    for (int n = p.FirstRecord; n <= p.LastRecord; ++n) {
      if (!printing::SpoolReadLine(n)) continue;
      const printing::SpoolLineRecord& r = printing::Spool().SpoolLine;
      if (r.CurrentY < 0) continue;
      QString piece = r.Text;
      while (piece.endsWith(QLatin1Char(' '))) piece.chop(1);
      if (!open) {
        current = JobLine{};
        current.bold = r.Bold;
        current.fontSize = r.FontSize;
        open = true;
      }
      if (!piece.isEmpty() || r.CurrentX != 0) {
        if (!current.text.isEmpty() || !current.xs.empty()) current.text += QStringLiteral(" | ");
        current.text += piece;
        current.xs.push_back(r.CurrentX);
      }
      if (r.EndOfLine || r.PageBreak) {
        if (r.EndOfLine || !current.text.isEmpty()) page.push_back(current);
        open = false;
      }
    }
    if (open && !current.text.isEmpty()) page.push_back(current);
    pages.push_back(page);
  }
  printing::SpoolClose();
  return pages;
}

inline QString PageText(const JobPage& page) {
  QStringList lines;
  for (const JobLine& l : page) lines << l.text;
  return lines.join(QLatin1Char('\n'));
}

// pdftotext -layout of a PDF file; empty when the tool is missing.
inline QString PdfText(const QString& pdf, int firstPage = 0, int lastPage = 0) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
  if (tool.isEmpty()) return QString();
  QStringList args{QStringLiteral("-layout")};
  if (firstPage > 0) args << QStringLiteral("-f") << QString::number(firstPage);
  if (lastPage > 0) args << QStringLiteral("-l") << QString::number(lastPage);
  args << pdf << QStringLiteral("-");
  QProcess p;
  p.start(tool, args);
  p.waitForFinished(60000);
  return QString::fromUtf8(p.readAllStandardOutput());
}

// Number of pages of a PDF: pdftotext separates pages by form feeds.
inline int PdfPages(const QString& pdf) {
  const QString text = PdfText(pdf);
  return int(text.count(QChar(12)));
}

// Each piece of a line ends before the next one starts, and the last one on the page.
inline void ExpectNoOverrun(const JobLine& l, double pageWidth) {
  const QStringList pieces = l.text.split(QStringLiteral(" | "));
  ASSERT_EQ(size_t(pieces.size()), l.xs.size()) << l.text.toStdString();
  for (size_t i = 0; i < l.xs.size(); ++i) {
    const double end = l.xs[i] + printing::TextWidthMm(pieces[int(i)], l.fontSize, l.bold);
    const double next = i + 1 < l.xs.size() ? l.xs[i + 1] : pageWidth;
    EXPECT_LE(end, next) << pieces[int(i)].toStdString() << " runs into " << next << " mm in " << l.text.toStdString();
  }
}

// The word boxes of a PDF page, as pdftotext -bbox gives them (points from the left).
struct Word {
  QString text;
  double xMin, xMax, yMin, yMax = 0;
};
inline std::vector<Word> PdfWords(const QString& pdf, double* pageWidth, int page = 1) {
  QProcess p;
  p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
          {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
           QString::number(page), pdf, QStringLiteral("-")});
  p.waitForFinished(60000);
  const QString html = QString::fromUtf8(p.readAllStandardOutput());
  const QRegularExpression pageTag(QStringLiteral("<page width=\"([0-9.]+)\""));
  *pageWidth = pageTag.match(html).captured(1).toDouble();
  std::vector<Word> words;
  const QRegularExpression word(
      QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>"));
  for (auto it = word.globalMatch(html); it.hasNext();) {
    const auto m = it.next();
    QString text = m.captured(5);
    text.replace("&apos;", "'").replace("&quot;", "\"").replace("&lt;", "<").replace("&gt;", ">").replace("&amp;", "&");
    words.push_back(
        {text, m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(2).toDouble(), m.captured(4).toDouble()});
  }
  return words;
}

// The lines of a PDF page as printed: words of one height grouped, left to right, their
// texts joined by one blank. Each word that lies beyond `printableMm` (the printer's
// printable area, millimetres on the sheet) or over its neighbour fails the test.
inline QStringList PdfLines(const QString& pdf, int page, const QRectF& printableMm) {
  double pageWidth = 0;
  std::vector<Word> words = PdfWords(pdf, &pageWidth, page);
  EXPECT_GT(pageWidth, 0) << "page " << page;
  std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
    return std::abs(a.yMin - b.yMin) >= 1 ? a.yMin < b.yMin : a.xMin < b.xMin;
  });
  constexpr double kPt = 72 / 25.4, kSlack = 0.3;
  QStringList lines;
  for (size_t i = 0; i < words.size();) {
    QStringList row;
    size_t j = i;
    for (; j < words.size() && std::abs(words[j].yMin - words[i].yMin) < 1; ++j) {
      const Word& w = words[j];
      row << w.text;
      EXPECT_GE(w.xMin, printableMm.left() * kPt - kSlack) << w.text.toStdString();
      EXPECT_LE(w.xMax, printableMm.right() * kPt + kSlack) << w.text.toStdString() << " beyond the right edge";
      EXPECT_LE(w.yMax, printableMm.bottom() * kPt + kSlack) << w.text.toStdString() << " below the printable area";
      if (j > i) {
        EXPECT_LT(words[j - 1].xMax, w.xMin) << words[j - 1].text.toStdString() << " over " << w.text.toStdString();
      }
    }
    lines << row.join(QLatin1Char(' '));
    i = j;
  }
  return lines;
}

// The size in points of the first page of a PDF, as pdfinfo gives it; empty when the
// tool is missing.
inline QSizeF PdfPageSize(const QString& pdf) {
  const QString tool = QStandardPaths::findExecutable(QStringLiteral("pdfinfo"));
  if (tool.isEmpty()) return {};
  QProcess p;
  p.start(tool, {pdf});
  p.waitForFinished(60000);
  const QString info = QString::fromUtf8(p.readAllStandardOutput());
  const auto m = QRegularExpression(QStringLiteral("Page size:\\s+([0-9.]+) x ([0-9.]+) pts")).match(info);
  return m.hasMatch() ? QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble()) : QSizeF();
}

class PrintFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    resetShared();
    SetCommonTexts();
    SetMessageTexts();
    QDir().mkpath(home_.programFolder());
    db_ = jet::Database::Create(QDir(home_.programFolder()).filePath(QStringLiteral("gps.mdb")));
    database::CreateMainSchema(*db_);
    shared().db.MainDb = db_;
    auto& w = shared().mainwin;
    w.PrintPageHeight = 280;
    w.PrintPageWidth = 190;
    w.PrintLineHeight = 5;
    w.PrinterOk = true;
    shared().settings.Units = QStringLiteral("Nm");
    shared().settings.UnitFactor = 1;
    shared().settings.PositionGrid = 0;
    shared().settings.PositionDecimals = 2;
    printing::Hooks().showPreview = [this] {
      ++previews_;
      pages_ = ReadJob();
      title_ = printing::Spool().SpoolPages.Title.trimmed();
      printing::SpoolDeleteFile();
    };
  }
  void TearDown() override {
    printing::Hooks() = printing::PrintHooks{};
    printing::SpoolDeleteFile();
    shared().db.MainDb.reset();
    db_->Close();
    resetShared();
  }

  void exec(const QString& sql, const QList<jet::Value>& params = {}) { db_->ExecuteNative(sql, params); }

  int addGroup(const QString& description) {
    exec(QStringLiteral("INSERT INTO \"Waypoint groups\" (description) VALUES (?1)"), {description});
    return lastId();
  }
  int addType(const QString& description) {
    exec(QStringLiteral("INSERT INTO \"Waypoint types\" (description) VALUES (?1)"), {description});
    return lastId();
  }
  int addWaypoint(const QString& description, double lat, double lon, int type, int group) {
    exec(QStringLiteral("INSERT INTO Waypoints (description, latitude, longitude, \"Type\", \"Group\") VALUES "
                        "(?1, ?2, ?3, ?4, ?5)"),
         {description, lat, lon, type, group});
    return lastId();
  }
  int addRoute(const QString& description, const QList<int>& waypoints) {
    exec(QStringLiteral("INSERT INTO Routes (description) VALUES (?1)"), {description});
    const int route = lastId();
    for (int w : waypoints)
      exec(QStringLiteral("INSERT INTO \"Route points\" (route, Waypoint) VALUES (?1, ?2)"), {route, w});
    return route;
  }
  int addZone(const QString& name, const QList<QPair<double, double>>& points) {
    exec(QStringLiteral("INSERT INTO Zones (name) VALUES (?1)"), {name});
    const int zone = lastId();
    for (const auto& p : points)
      exec(QStringLiteral("INSERT INTO \"Zone points\" (zone, latitude, longitude) VALUES (?1, ?2, ?3)"),
           {zone, p.first, p.second});
    return zone;
  }
  int lastId() { return int(db_->QueryNative(QStringLiteral("SELECT last_insert_rowid()")).first().first().toLong()); }

  ScopedHome home_;
  std::shared_ptr<jet::Database> db_;
  ui::ScopedRecordingSink messages_;
  int previews_ = 0;
  std::vector<JobPage> pages_;
  QString title_;
};

}  // namespace bw::test
