#include "chartimport/cataloguedfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "chartview/chartdescription.h"
#include "platform/jet/database.h"
#include "platform/paths/winpath.h"

namespace bw {

namespace {

// The file an import is about, as the file system here sees it.
struct Target {
  QString local;      // the existing file, or the path it would have
  QString canonical;  // empty when the file is not here
  QString name;
  qint64 size = -1;
};

// The file-name part of a stored path, whichever separator it was written with.
QString NameOf(const QString& stored) {
  const qsizetype cut = std::max({stored.lastIndexOf(QLatin1Char('/')), stored.lastIndexOf(QLatin1Char('\\')),
                                  stored.lastIndexOf(QLatin1Char(':'))});
  return stored.mid(cut + 1).trimmed();
}

// An existing plain file the stored path names, found as the chart window finds it.
QString Existing(const QString& stored) {
  const QString found = paths::resolveExisting(stored.trimmed());
  return !found.isEmpty() && QFileInfo(found).isFile() ? found : QString();
}

Target TargetOf(const QString& file) {
  Target t;
  t.name = NameOf(file);
  const QString found = Existing(file);
  if (found.isEmpty()) {
    t.local = QDir::cleanPath(paths::toLocalPath(file.trimmed()));
    return t;
  }
  const QFileInfo info(found);
  t.local = found;
  t.canonical = info.canonicalFilePath();
  t.size = info.size();
  return t;
}

// Two paths of files that are not both here: equal when spelt alike, case aside, as a
// path is resolved whatever the case of its names.
bool SamePathText(const QString& a, const QString& b) {
  return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

bool SameBytes(const QString& a, const QString& b) {
  QFile fa(a), fb(b);
  if (!fa.open(QIODevice::ReadOnly) || !fb.open(QIODevice::ReadOnly) || fa.size() != fb.size()) return false;
  constexpr qint64 kChunk = 1 << 20;
  while (!fa.atEnd()) {
    const QByteArray x = fa.read(kChunk), y = fb.read(kChunk);
    if (x != y || x.isEmpty()) return false;
  }
  return fb.atEnd();
}

enum class Match { None, Same, Copy, Gone };

// How the stored path of a row relates to the file.
Match Compare(const Target& t, const QString& stored) {
  if (t.name.isEmpty() || NameOf(stored).compare(t.name, Qt::CaseInsensitive) != 0) return Match::None;
  const QString found = Existing(stored);
  if (found.isEmpty()) return SamePathText(paths::toLocalPath(stored.trimmed()), t.local) ? Match::Same : Match::Gone;
  if (t.canonical.isEmpty()) return SamePathText(found, t.local) ? Match::Same : Match::None;
  const QFileInfo info(found);
  if (info.canonicalFilePath() == t.canonical) return Match::Same;
  return info.size() == t.size && SameBytes(found, t.local) ? Match::Copy : Match::None;
}

}  // namespace

QList<CataloguedChart> ChartsOfFile(jet::Database& db, const QString& file) {
  const Target t = TargetOf(file);
  QList<CataloguedChart> same, copies;
  if (t.name.isEmpty()) return same;
  for (const auto& row :
       db.QueryNative(QStringLiteral("SELECT chart, description, bitmap FROM Charts ORDER BY rowid"))) {
    const QString stored = row.value(2).toString();
    // The name first: it leaves out nearly every row without touching the disk.
    if (NameOf(stored).compare(t.name, Qt::CaseInsensitive) != 0) continue;
    const CataloguedChart found{int(row.value(0).toLong()), row.value(1).toString()};
    switch (Compare(t, stored)) {
      case Match::Same:
        same << found;
        break;
      case Match::Copy:
        copies << found;
        break;
      default:
        break;
    }
  }
  return same + copies;
}

CataloguedChart FindChartOfFile(jet::Database& db, const QString& file) {
  const QList<CataloguedChart> charts = ChartsOfFile(db, file);
  return charts.isEmpty() ? CataloguedChart() : charts.first();
}

bool ChartIsOfFile(jet::Database& db, int chart, const QString& file) {
  const auto rows = db.QueryNative(QStringLiteral("SELECT bitmap FROM Charts WHERE chart = ?1"), {chart});
  if (rows.isEmpty()) return false;
  return Compare(TargetOf(file), rows.first().value(0).toString()) != Match::None;
}

QString PlaceDescription(jet::Database& db, const std::function<QString(int)>& describe, const QString& file,
                         int& chart) {
  chart = 0;
  // Far more than any catalogue holds charts of one name.
  constexpr int kTries = 999;
  for (int n = 1; n <= kTries && describe; ++n) {
    const QString description = ChartDescriptionKey(describe(n));
    if (description.isEmpty()) break;
    const int found = FindChartByDescription(db, description);
    if (found == 0) return description;
    if (ChartIsOfFile(db, found, file)) {
      chart = found;
      return description;
    }
  }
  return QString();
}

QString DescriptionNumber(int n) { return n > 1 ? QStringLiteral(" (%1)").arg(n) : QString(); }

QString NumberedDescription(const QString& description, int n) {
  const QString tail = DescriptionNumber(n);
  return ChartDescriptionKey(ChartDescriptionKey(description).left(kChartDescriptionWidth - tail.size())) + tail;
}

}  // namespace bw
