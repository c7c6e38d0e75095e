#pragma once
// A main database with the delivered datums and ellipsoids, open with the program's shared
// cursors, and the helpers the tests of the geodesy windows share: typing into fields as a
// user does, reading a position control's degree fields back.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "geodesy/position.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "platform/ui/messagebox.h"
#include "store/database/schema.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw::test {

struct GeoDatabase {
  ScopedHome home;
  std::shared_ptr<jet::Database> db;

  GeoDatabase() {
    resetShared();
    QDir().mkpath(home.programFolder());
    db = jet::Database::Create(QDir(home.programFolder()).filePath(QStringLiteral("gps.mdb")));
    database::CreateMainSchema(*db);
    database::InsertDeliveredRows(*db);
    auto& d = shared().db;
    d.MainDb = db;
    d.DatumRs = db->OpenRecordset(QStringLiteral("Datums"));
    d.TargetDatumRs = db->OpenRecordset(QStringLiteral("Datums"));
    d.EllipsoidRs = db->OpenRecordset(QStringLiteral("Ellipsoids"));
  }
  ~GeoDatabase() {
    auto& d = shared().db;
    d.DatumRs.reset();
    d.TargetDatumRs.reset();
    d.EllipsoidRs.reset();
    d.WaypointRs.reset();
    d.MainDb.reset();
    db->Close();
    resetShared();
  }
  long count(const QString& sql) {
    const auto rows = db->QueryNative(sql);
    return rows.isEmpty() ? 0 : static_cast<long>(rows.first().first().toLong());
  }
};

// Selects the whole text of a field and types over it.
inline void TypeInto(QLineEdit* field, const QString& text) {
  ASSERT_NE(field, nullptr);
  field->setFocus(Qt::TabFocusReason);
  field->selectAll();
  if (text.isEmpty())
    QTest::keyClick(field, Qt::Key_Delete);
  else
    QTest::keyClicks(field, text);
  QApplication::processEvents();
}

inline QLineEdit* Field(QWidget* parent, const QString& name) { return parent->findChild<QLineEdit*>(name); }

// Types a position into a control in grid 0 (degrees and decimal minutes to 6 decimals).
inline void TypePosition(position* p, double lat, double lon) {
  auto put = [p](const char* d, const char* m, const char* h, double v, const char* pos, const char* neg) {
    const double a = std::abs(v);
    const double deg = std::floor(a);
    TypeInto(Field(p, QLatin1String(d)), QString::number(int(deg)));
    QString minutes = QString::number((a - deg) * 60, 'f', 6);
    minutes.replace(QLatin1Char('.'), shared().settings.DecimalSeparator);
    TypeInto(Field(p, QLatin1String(m)), minutes);
    TypeInto(Field(p, QLatin1String(h)), QLatin1String(v < 0 ? neg : pos));
  };
  put("latd", "latm", "latns", lat, "N", "S");
  put("lond", "lonm", "lonew", lon, "E", "W");
}

// A number shown in the user's locale.
inline double Shown(QLineEdit* field) {
  QString t = field->text();
  t.replace(shared().settings.DecimalSeparator, QLatin1Char('.'));
  return t.toDouble();
}

// What a control in grid 0 shows, back as degrees.
inline double ShownLatitude(position* p) {
  const double v = Shown(Field(p, "latd")) + Shown(Field(p, "latm")) / 60;
  return Field(p, "latns")->text() == QLatin1String("S") ? -v : v;
}
inline double ShownLongitude(position* p) {
  const double v = Shown(Field(p, "lond")) + Shown(Field(p, "lonm")) / 60;
  return Field(p, "lonew")->text() == QLatin1String("W") ? -v : v;
}

}  // namespace bw::test
