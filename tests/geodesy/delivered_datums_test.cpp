// The datums and ellipsoids a new database is delivered with, against PROJ's own records
// on this machine: each datum's shift against the published transformation in PROJ's
// database (proj.db, as projinfo reads it), each ellipsoid's axes against PROJ's built-in
// list (proj -le) or the EPSG registry. Nothing here is typed in from memory.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <cmath>

#include "store/database/schema.h"
#include "tests/geodesy/outsidetool.h"

namespace bw {
namespace {

// proj.db where projinfo finds it.
QString ProjDatabase() {
  // projinfo prints one directory to a line, in the order PROJ searches them, and the first that
  // holds a proj.db wins. The result is empty when projinfo did not run or no directory has the
  // file, and the tests check for that before opening anything.
  const auto paths = test::RunTool(QStringLiteral("projinfo"), {QStringLiteral("--searchpaths")}, {});
  if (!paths) return {};
  for (const QString& dir : *paths) {
    const QString file = dir.trimmed() + QStringLiteral("/proj.db");
    if (QFileInfo::exists(file)) return file;
  }
  return {};
}

// Read access to proj.db, opened by the constructor and closed by the destructor. ok() has to be
// checked before row(), which passes the handle to SQLite as it is. The object owns that handle
// and is not meant to be copied.
class ProjDb {
 public:
  explicit ProjDb(const QString& file) {
    // SQLite usually hands out a handle even when opening fails, and that one has to be closed
    // too. close() then sets it to null, which is what ok() tests. The read-only flag also keeps
    // SQLite from creating an empty file under a wrong name.
    if (sqlite3_open_v2(file.toUtf8().constData(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) close();
  }
  ~ProjDb() { close(); }
  bool ok() const { return db_ != nullptr; }
  // The doubles of the first row of a query with one text parameter.
  std::vector<double> row(const char* sql, const QString& arg) const {
    // Stays empty when the statement does not compile or finds no row, which callers tell by the
    // size.
    std::vector<double> out;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql, -1, &st, nullptr) != SQLITE_OK) return out;
    const QByteArray a = arg.toUtf8();
    sqlite3_bind_text(st, 1, a.constData(), a.size(), SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW) {
      // NULL becomes NAN because sqlite3_column_double would return 0 for it, and that could pass
      // for a real shift of 0. NAN fails the comparisons.
      for (int i = 0; i < sqlite3_column_count(st); ++i)
        out.push_back(sqlite3_column_type(st, i) == SQLITE_NULL ? NAN : sqlite3_column_double(st, i));
    }
    // Has to happen on the path with a row and the one without: sqlite3_close refuses to close a
    // connection that still has an open statement.
    sqlite3_finalize(st);
    return out;
  }

 private:
  void close() {
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }
  sqlite3* db_ = nullptr;
};

// Each delivered datum and the EPSG transformation to WGS 84 it stands for.
const QMap<QString, int>& DatumTransformations() {
  // The keys must match the descriptions of DeliveredDatums() letter for letter; the values are
  // EPSG codes. A datum added to the delivered list needs an entry here or in
  // DatumsWithoutTransformation(), or the test stops at it. The map is built on the first call and
  // kept, so the returned reference stays valid.
  static const QMap<QString, int> m = {
      {"Adindan", 1100},
      {"Afgooye", 1107},
      {"Ain el Abd 1970", 1110},
      {"Alaska NAD27", 1176},
      {"Anna 1 Astro 1965", 15794},
      {"Arc 1950 mean", 1113},
      {"Arc 1960 mean", 1122},
      {"Ascension Island 1958", 15797},
      {"Astro B4 Sorol Atoll", 15795},
      {"Astro Beacon E 1945", 15796},
      {"Astro DOS 71/4", 15798},
      {"Astro Station 1952", 15799},
      {"Australian Geod. 1984", 1109},
      {"Bahamas NAD27", 1177},
      {"Bellevue (IGN)", 15801},
      {"Bermuda 1957", 1124},
      {"Bukit Rimpah", 1126},
      {"Camp Area Astro", 15802},
      {"Campo Inchauspe", 1127},
      {"Canada mean NAD27", 1172},
      {"Canal Zone NAD27", 1184},
      {"Canton Island 1966", 15803},
      {"Cape", 1128},
      {"Cape Canaveral mean", 15804},
      {"Caribbean NAD27", 1170},
      {"Carthage", 1130},
      {"Central America NAD27", 1171},
      {"Chatham Island 1971", 1080},
      {"Chua Astro", 1131},
      {"Corrego Alegre", 1132},
      {"Cuba NAD27", 1185},
      {"Cyprus", 1136},
      {"Djakarta (Batavia)", 8452},
      {"DOS 1968", 15805},
      {"Easter Island 1967", 15806},
      {"European 1950", 1134},
      {"European 1950 (Egypt)", 1137},
      {"European 1950 (Iberia)", 1145},
      {"European 1979 mean", 15752},
      {"Gandajika Base", 15713},
      {"GDA 94", 1150},
      {"Geodetic Datum 1949", 1151},
      {"Greenland NAD27", 1186},
      {"Guam 1963", 1070},
      {"Gunung Segara", 1897},
      {"GUX 1 Astro", 15807},
      {"Herat North", 1246},
      {"Hjorsey 1955", 1951},
      {"Hong Kong 1963", 15842},
      {"Hu-Tzu-Shan", 1152},
      {"Indian (Bangladesh)", 1155},
      {"Indian (India, Nepal)", 1156},
      {"Indian (Pakistan)", 1247},
      {"Indian 1954 (Thailand)", 1153},
      {"Indian 1975 (Thailand)", 1154},
      {"Ireland 1965", 1956},
      {"ISTS 073 Astro 1969", 15808},
      {"Johnston Island 1961", 15809},
      {"Kandawala", 1157},
      {"Kerguelen Island 1949", 15850},
      {"Kertau 1948", 1158},
      {"L.C. 5 Astro 1961", 15814},
      {"Liberia 1964", 1160},
      {"Luzon (Mindanao)", 1162},
      {"Luzon (Philippines)", 1161},
      {"Mahe 1971", 1164},
      {"Marco Astro", 1965},
      {"Masirah Island (Nahrwan)", 1189},
      {"Massawa", 1165},
      {"Merchich", 1166},
      {"Mexico NAD27", 1187},
      {"Midway Astro 1961", 15817},
      {"Minna", 1168},
      {"NAD27 mean (CONUS)", 1173},
      {"NAD83", 1188},
      {"Nahrwan (Saudi Arabia)", 1190},
      {"Nahrwan (UAE)", 1191},
      {"Naparima BWI", 1192},
      {"Observatorio 1966", 1887},
      {"Old Egyptian 1907", 1148},
      {"Old Hawaiian mean", 15824},
      {"Oman", 1256},
      {"OSGB36", 1195},
      {"Pico de las Nieves", 15815},
      {"Pitcairn Astro 1967", 15819},
      {"Provisional S. Am. 1956", 1201},
      {"Provisional S. Chile 1963", 1892},
      {"Puerto Rico", 1893},
      {"Pulkovo 1942", 1254},
      {"Qatar National", 1561},
      {"Qornoq", 1797},
      {"Reunion", 15751},
      {"Rome 1940", 1169},
      {"Santo (DOS) 1965", 15820},
      {"Sao Braz", 1885},
      {"Sapper Hill 1943", 1225},
      {"Schwarzeck", 1226},
      {"Sicily (Italy)", 1143},
      {"South American 1969", 1864},
      {"Southeast Base", 1888},
      {"Southwest Base", 1886},
      {"Swiss CH-1903", 1766},
      {"Tananarive Obs. 1925", 1227},
      {"Timbalai 1948", 1228},
      {"Tokyo mean", 1230},
      {"Tristan Astro 1968", 15816},
      {"Viti Levu 1916", 15897},
      {"Voirol 1960", 1255},
      {"Wake Island Astro 1952", 15823},
      {"Wake-Eniwetok 1960", 15822},
      {"Yacare", 1234},
      {"Zanderij", 1235},
  };
  return m;
}

// Datums with no published three-parameter transformation: the empty default, WGS-84
// itself, WGS-72 (published with rotation and scale as well), and receiver datums.
const QStringList& DatumsWithoutTransformation() {
  // Names in this list are skipped altogether and their shifts compared with nothing, so a datum
  // belongs here only while it has no transformation to compare with.
  static const QStringList l = {"Default",          "WGS-84",        "WGS-72",    "Alaska/Canada NAD27",
                                "Finnish Nautical", "RT90 (Sweden)", "South Asia"};
  return l;
}

TEST(DeliveredDatums, ShiftsAreThePublishedTransformations) {
  const QString file = ProjDatabase();
  // A machine without the tool fails here; the test is not skipped.
  ASSERT_FALSE(file.isEmpty()) << "projinfo did not run or found no proj.db (install proj-bin)";
  ProjDb proj(file);
  ASSERT_TRUE(proj.ok()) << file.toStdString();

  for (const auto& d : database::DeliveredDatums()) {
    const QString name = QString::fromUtf8(d.description);
    SCOPED_TRACE(name.toStdString());
    if (DatumsWithoutTransformation().contains(name)) continue;
    // Ends the test at the first datum without an entry, so later ones are not looked at, while
    // the EXPECT lines below report and go on. Without this stop, value() would return 0 and the
    // query would search for a code of 0.
    ASSERT_TRUE(DatumTransformations().contains(name)) << "no published transformation named";
    // Translations, rotations and scale of the transformation. (Its source ellipsoid is not
    // compared: the published shifts of a few datums, Carthage or Schwarzeck for one, were
    // computed on another ellipsoid than EPSG now gives the datum.)
    const auto t = proj.row(
        "SELECT tx, ty, tz, coalesce(rx, 0), coalesce(ry, 0), coalesce(rz, 0), coalesce(scale_difference, 0) "
        "FROM helmert_transformation "
        "WHERE auth_name = 'EPSG' AND code = ?1 AND target_crs_code = '4326' AND deprecated = 0",
        QString::number(DatumTransformations().value(name)));
    // Seven columns or none: the row is missing when the code is unknown, deprecated or leads to
    // another system than EPSG:4326. It is an ASSERT because t[0] to t[6] are read next.
    ASSERT_EQ(t.size(), 7u) << "EPSG:" << DatumTransformations().value(name) << " not in proj.db";
    EXPECT_DOUBLE_EQ(d.x, t[0]);
    EXPECT_DOUBLE_EQ(d.y, t[1]);
    EXPECT_DOUBLE_EQ(d.z, t[2]);
    // Three numbers can stand for the transformation only if it neither rotates nor scales.
    // coalesce turned absent values into 0, so a plain translation passes and one with a rotation
    // or scale fails here.
    EXPECT_EQ(t[3], 0);
    EXPECT_EQ(t[4], 0);
    EXPECT_EQ(t[5], 0);
    EXPECT_EQ(t[6], 0);
  }
}

// Each delivered ellipsoid and where PROJ defines it: a built-in name of proj -le, or an
// EPSG ellipsoid where PROJ has no built-in one.
const QMap<QString, QString>& EllipsoidReferences() {
  // The prefix EPSG: decides where the test looks; a value without it is a name from the first
  // column of proj -le. Two descriptions may share a reference, as Australian National and South
  // American 1969 do.
  static const QMap<QString, QString> m = {
      {"Airy 1830", "airy"},
      {"Airy 1830 Modified", "EPSG:7002"},
      {"Andrae 1876", "andrae"},
      {"Australian National", "aust_SA"},
      {"Bessel 1841", "bessel"},
      {"Bessel 1841 (Namibia)", "bess_nam"},
      {"Clarke 1866", "clrk66"},
      {"Clarke 1880", "EPSG:7012"},
      {"Clarke 1880 (IGN)", "clrk80ign"},
      {"Clarke 1880 (Benoit)", "EPSG:7010"},
      {"Delambre 1810", "delmbr"},
      {"Engelis 1985", "engelis"},
      {"Everest (India 1830)", "evrst30"},
      {"Everest (India 1956)", "evrst56"},
      {"Everest (Malay & Sing)", "evrst48"},
      {"Everest (Malaysia 1969)", "evrst69"},
      {"Everest (Sabah Sarawak)", "evrstSS"},
      {"Fischer 1960 (Mercury)", "fschr60"},
      {"Fischer 1960 Modified", "fschr60m"},
      {"Fischer 1968", "fschr68"},
      {"GRS 1967", "GRS67"},
      {"GRS 1975", "EPSG:7049"},
      {"GRS 1980", "GRS80"},
      {"Helmert 1906", "helmert"},
      {"Hough 1960", "hough"},
      {"IAU 1976", "IAU76"},
      {"Indonesian 1974", "EPSG:7021"},
      {"International 1924", "intl"},
      {"Kaula 1961", "kaula"},
      {"Krassovsky 1940", "krass"},
      {"Lerch 1979", "lerch"},
      {"MERIT 1983", "MERIT"},
      {"Naval Weapons Lab 1965", "NWL9D"},
      {"New International 1967", "new_intl"},
      {"Plessis 1817", "plessis"},
      {"PZ-90", "PZ90"},
      {"SGS 85", "SGS85"},
      {"South American 1969", "aust_SA"},
      {"Southeast Asia", "SEasia"},
      {"Walbeck", "walbeck"},
      {"WGS-60", "WGS60"},
      {"WGS-66", "WGS66"},
      {"WGS-72", "WGS72"},
      {"WGS-84", "WGS84"},
  };
  return m;
}

struct Axes {
  // Starting from NAN, axes that were never filled in fail the comparison and cannot be taken for
  // 0.
  double a = NAN, b = NAN;
};

// proj -le: "  name a=6377563.396    rf=299.3249646   Airy 1830" (or b= instead of rf=).
QMap<QString, Axes> ProjBuiltInEllipsoids() {
  QMap<QString, Axes> out;
  const auto lines = test::RunTool(QStringLiteral("proj"), {QStringLiteral("-le")}, {});
  if (!lines) return out;
  // Captures the name, the major axis, which of rf or b follows, and its value. Lines of another
  // shape are passed over.
  static const QRegularExpression re(QStringLiteral(R"(^\s*(\S+)\s+a=([0-9.]+)\s+(rf|b)=([0-9.]+))"));
  for (const QString& line : *lines) {
    const auto m = re.match(line);
    if (!m.hasMatch()) continue;
    Axes x;
    x.a = m.captured(2).toDouble();
    const double v = m.captured(4).toDouble();
    // rf is the inverse flattening a / (a - b), so b = a * (1 - 1 / rf). For airy, 6377563.396 /
    // 299.3249646 = 21306.487, which leaves 6356256.909.
    x.b = m.captured(3) == QLatin1String("b") ? v : x.a * (1 - 1 / v);
    out[m.captured(1)] = x;
  }
  return out;
}

TEST(DeliveredEllipsoids, AxesAreProjs) {
  const QMap<QString, Axes> builtIn = ProjBuiltInEllipsoids();
  ASSERT_FALSE(builtIn.isEmpty()) << "proj -le did not run (install proj-bin)";
  const QString file = ProjDatabase();
  ASSERT_FALSE(file.isEmpty());
  ProjDb proj(file);
  ASSERT_TRUE(proj.ok());

  for (const auto& e : database::DeliveredEllipsoids()) {
    const QString name = QString::fromUtf8(e.description);
    SCOPED_TRACE(name.toStdString());
    // No reference: the empty default, and Everest (Pakistan), which PROJ does not carry.
    if (e.key == 0 || name == QLatin1String("Everest (Pakistan)")) continue;
    ASSERT_TRUE(EllipsoidReferences().contains(name)) << "no reference named";
    const QString ref = EllipsoidReferences().value(name);
    Axes x;
    // mid(5) cuts off the prefix, so EPSG:7002 is looked up as 7002. EPSG defines an ellipsoid by
    // its minor axis or by its inverse flattening; the query takes the minor axis where there is
    // one and otherwise applies the same formula as for rf.
    if (ref.startsWith(QLatin1String("EPSG:"))) {
      const auto r = proj.row(
          "SELECT semi_major_axis, coalesce(semi_minor_axis, semi_major_axis * (1 - 1 / inv_flattening)) "
          "FROM ellipsoid WHERE auth_name = 'EPSG' AND code = ?1",
          ref.mid(5));
      ASSERT_EQ(r.size(), 2u) << ref.toStdString();
      x = {r[0], r[1]};
    } else {
      // value() would return default Axes for an unknown name, and their NANs would fail below
      // without saying why. This stop names the reference instead.
      ASSERT_TRUE(builtIn.contains(ref)) << ref.toStdString();
      x = builtIn.value(ref);
    }
    // Axes are delivered to a tenth of a millimetre.
    EXPECT_NEAR(e.majoraxis, x.a, 1e-4);
    // This checks the flattening as well, since b is derived from rf where PROJ gives that. A
    // change of 0.000002 in airy's rf moves b by 0.00014 m and already fails.
    EXPECT_NEAR(e.minoraxis, x.b, 1e-4);
  }
}

}  // namespace
}  // namespace bw
