/*
 * Checks the datum shift on two levels. The Molodensky tests pass a position from From() and
 * parameters from Params() straight to MolodenskyTransform and compare with fixed figures, cct's
 * output and the handling of bad input. ConvertDatumTest builds a small database with whole and
 * broken rows and puts its recordsets into shared(), where ConvertDatum looks up both datums and
 * their ellipsoids before shifting. That state is reset before and after each of its tests. On
 * both levels a conversion that does not apply returns false.
 */
#include "geodesy/datum.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cmath>

#include "outsidetool.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/state.h"

namespace bw {
namespace {

constexpr double kWgs84Major = 6378137.0, kWgs84Minor = 6356752.314245;
constexpr double kIntlMajor = 6378388.0, kIntlMinor = 6356911.946;

MolodenskyParams Params(double srcMajor, double srcMinor, float sx, float sy, float sz, double dstMajor,
                        double dstMinor, float tx, float ty, float tz) {
  // The flattening is worked out in doubles and only then narrowed: single precision steps by half
  // a metre at 6.4 million, too coarse for taking the difference of two axes. With both axes 0
  // this is 0 / 0, a NaN flattening, which NoEllipsoidNoShift hands to the transform.
  return {float(srcMajor), float((srcMajor - srcMinor) / srcMajor), sx, sy, sz,
          float(dstMajor), float((dstMajor - dstMinor) / dstMajor), tx, ty, tz};
}

NavCalcRecord From(double lat, double lon, double height = 0) {
  NavCalcRecord nc;
  nc.FromLat = lat;
  nc.FromLon = lon;
  nc.FromHeight = height;
  // -999 is neither a latitude nor a longitude, and no test expects it as a height, so outputs
  // left unwritten fail the comparisons.
  nc.ToLat = nc.ToLon = nc.ToHeight = -999;
  return nc;
}

TEST(Molodensky, WorkedExample) {
  // WGS-84 (no shift) to a datum on International 1924 with shift -87, -98, -121.
  NavCalcRecord nc = From(52, 5);
  ASSERT_TRUE(
      MolodenskyTransform(nc, Params(kWgs84Major, kWgs84Minor, 0, 0, 0, kIntlMajor, kIntlMinor, -87, -98, -121)));
  EXPECT_NEAR(nc.ToLat, 52.000793, 5e-7);
  EXPECT_NEAR(nc.ToLon, 5.001311, 5e-7);
  EXPECT_NEAR(nc.ToHeight, -40.37, 0.005);

  // Swapping source and target turns the signs round: 52 - 0.000793, 5 - 0.001311 and +40.37, the
  // way out mirrored to the digits checked.
  nc = From(52, 5);
  ASSERT_TRUE(
      MolodenskyTransform(nc, Params(kIntlMajor, kIntlMinor, -87, -98, -121, kWgs84Major, kWgs84Minor, 0, 0, 0)));
  EXPECT_NEAR(nc.ToLat, 51.999207, 5e-7);
  EXPECT_NEAR(nc.ToLon, 4.998689, 5e-7);
  EXPECT_NEAR(nc.ToHeight, 40.37, 0.005);
}

TEST(Molodensky, LongitudeStaysWithinHalfACircle) {
  // Eastwards across the 180th meridian.
  NavCalcRecord nc = From(0, 179.9999);
  // At this longitude east points along -y, and a target shift of +500 lowers y by 500, so the
  // point moves 500 m east. That is 0.0044916 degree, to 180.0043916, which has to come out as
  // -179.9956084. The second half mirrors this westwards.
  ASSERT_TRUE(MolodenskyTransform(nc, Params(kWgs84Major, kWgs84Minor, 0, 0, 0, kWgs84Major, kWgs84Minor, 0, 500, 0)));
  EXPECT_NEAR(nc.ToLon, 179.9999 + 500 / kWgs84Major * 180 / M_PI - 360, 1e-7);

  nc = From(0, -179.9999);
  ASSERT_TRUE(MolodenskyTransform(nc, Params(kWgs84Major, kWgs84Minor, 0, 0, 0, kWgs84Major, kWgs84Minor, 0, -500, 0)));
  EXPECT_NEAR(nc.ToLon, -179.9999 - 500 / kWgs84Major * 180 / M_PI + 360, 1e-7);
}

TEST(Molodensky, NoEllipsoidNoShift) {
  const MolodenskyParams bad[] = {
      Params(0, 0, 0, 0, 0, kIntlMajor, kIntlMinor, 1, 2, 3),
      Params(kWgs84Major, kWgs84Minor, 0, 0, 0, -6378388, kIntlMinor, 1, 2, 3),
  };
  for (const auto& params : bad) {
    NavCalcRecord nc = From(52, 5, 12);
    EXPECT_FALSE(MolodenskyTransform(nc, params));
    EXPECT_EQ(nc.ToLat, 52);
    EXPECT_EQ(nc.ToLon, 5);
    EXPECT_EQ(nc.ToHeight, 12);
  }
  MolodenskyParams flat = Params(kWgs84Major, kWgs84Minor, 0, 0, 0, kIntlMajor, kIntlMinor, 1, 2, 3);
  flat.TargetFlattening = 1;  // a disc
  NavCalcRecord nc = From(52, 5, 12);
  EXPECT_FALSE(MolodenskyTransform(nc, flat));
  EXPECT_EQ(nc.ToLat, 52);
}

TEST(Molodensky, RefusesWhatIsNoPosition) {
  const double nan = std::nan(""), inf = HUGE_VAL;
  const MolodenskyParams good = Params(kWgs84Major, kWgs84Minor, 0, 0, 0, kIntlMajor, kIntlMinor, -87, -98, -121);
  // One bad value in each case. 1e300 is finite but no height, and 90.01 lies just beyond the
  // pole, so a check for finite numbers alone would not refuse them.
  struct Case {
    double lat, lon, h;
  } cases[] = {{nan, 5, 0}, {52, inf, 0}, {-inf, 5, 0}, {52, 5, nan}, {52, 5, 1e300}, {90.01, 5, 0}};
  for (const auto& c : cases) {
    NavCalcRecord nc = From(c.lat, c.lon, c.h);
    EXPECT_FALSE(MolodenskyTransform(nc, good)) << c.lat << "," << c.lon << "," << c.h;
    // Lets a refusal hand the input on, nan included, but fails on a finite position with another
    // latitude. The -999 values of From, if left in place, count as one.
    EXPECT_FALSE(std::isfinite(nc.ToLat) && std::isfinite(nc.ToLon) && nc.ToLat != c.lat);
  }
  MolodenskyParams noShift = good;
  noShift.TargetX = float(nan);
  NavCalcRecord nc = From(52, 5);
  EXPECT_FALSE(MolodenskyTransform(nc, noShift));
  EXPECT_EQ(nc.ToLat, 52);
  noShift = good;
  noShift.SourceMajorAxis = float(inf);
  EXPECT_FALSE(MolodenskyTransform(nc, noShift));

  // Both poles convert, to finite figures.
  for (double pole : {90.0, -90.0}) {
    // The longitude term of the formula is divided by the cosine of the latitude, which vanishes
    // at a pole, so only a finite result within range is asked for here, not a figure.
    nc = From(pole, 5);
    EXPECT_TRUE(MolodenskyTransform(nc, good)) << pole;
    EXPECT_TRUE(std::isfinite(nc.ToLat) && std::isfinite(nc.ToLon) && std::fabs(nc.ToLat) <= 90) << pole;
  }
}

// PROJ's Molodensky (the full, not the abridged, form) over a table of points.
TEST(Molodensky, AgreesWithCct) {
  struct Case {
    double lat, lon, h;
    double srcMajor, srcMinor;
    float sx, sy, sz;
    double dstMajor, dstMinor;
    float tx, ty, tz;
  } cases[] = {
      {52, 5, 0, kWgs84Major, kWgs84Minor, 0, 0, 0, kIntlMajor, kIntlMinor, -87, -98, -121},
      {-33.9, 18.4, 120, kWgs84Major, kWgs84Minor, 0, 0, 0, 6378249.145, 6356514.870, -136, -108, -292},
      {40.7, -74, 10, 6378206.4, 6356583.8, -8, 160, 176, kWgs84Major, kWgs84Minor, 0, 0, 0},
      {57.5, -3, 300, 6377563.396, 6356256.909, 375, -111, 431, kIntlMajor, kIntlMinor, -87, -98, -121},
      {-45, 170, 0, kIntlMajor, kIntlMinor, 84, -22, 209, kWgs84Major, kWgs84Minor, 0, 0, 0},
      {10, 100, 0, 6371000, 6371000, 0, 0, 0, kWgs84Major, kWgs84Minor, 0, 0, 0},  // from a sphere
  };
  for (const auto& c : cases) {
    // cct gets the parameters as single precision leaves them, the same ones the transform works
    // with. 6378249.145, for one, becomes 6378249; passing the double would put more than a
    // decimetre between the heights, far over the millimetre allowed. Giving cct +f and not its
    // inverse keeps the sphere usable, whose flattening is 0.
    const double srcF = float((c.srcMajor - c.srcMinor) / c.srcMajor);
    const double dstF = float((c.dstMajor - c.dstMinor) / c.dstMajor);
    // PROJ's shifts are from the source to the target datum.
    const QStringList args = {
        QStringLiteral("-d"),
        QStringLiteral("10"),
        QStringLiteral("+proj=molodensky"),
        QStringLiteral("+a=%1").arg(double(float(c.srcMajor)), 0, 'f', 3),
        QStringLiteral("+f=%1").arg(srcF, 0, 'g', 17),
        QStringLiteral("+da=%1").arg(double(float(c.dstMajor)) - double(float(c.srcMajor)), 0, 'f', 3),
        QStringLiteral("+df=%1").arg(dstF - srcF, 0, 'g', 17),
        QStringLiteral("+dx=%1").arg(double(c.sx) - c.tx),
        QStringLiteral("+dy=%1").arg(double(c.sy) - c.ty),
        QStringLiteral("+dz=%1").arg(double(c.sz) - c.tz)};
    const auto out =
        test::RunTool(QStringLiteral("cct"), args, {QStringLiteral("%1 %2 %3").arg(c.lon).arg(c.lat).arg(c.h)});
    BW_REQUIRE_TOOL(out, "cct");
    ASSERT_EQ(out->size(), 1);
    const auto ref = test::Numbers(out->at(0));  // lon lat h
    ASSERT_GE(ref.size(), 3u);
    NavCalcRecord nc = From(c.lat, c.lon, c.h);
    ASSERT_TRUE(MolodenskyTransform(
        nc, Params(c.srcMajor, c.srcMinor, c.sx, c.sy, c.sz, c.dstMajor, c.dstMinor, c.tx, c.ty, c.tz)));
    // The same formula in double precision: a millimetre.
    EXPECT_NEAR(nc.ToLat, ref[1], 1e-8) << c.lat << "," << c.lon;
    EXPECT_NEAR(nc.ToLon, ref[0], 1e-8) << c.lat << "," << c.lon;
    EXPECT_NEAR(nc.ToHeight, ref[2], 1e-3) << c.lat << "," << c.lon;
  }
}

// ConvertDatum on tables Datums and Ellipsoids of a database, through the shared recordsets.
class ConvertDatumTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetShared();
    db_ = jet::Database::Create(dir_.filePath(QStringLiteral("datums.mdb")));
    jet::TableDef ellipsoids;
    ellipsoids.name = QStringLiteral("Ellipsoids");
    // The INSERT lines below name no columns, so the order of the fields, here and in Datums, is
    // the order of their values.
    ellipsoids.fields = {{QStringLiteral("ellipse"), jet::FieldType::Counter},
                         {QStringLiteral("description"), jet::FieldType::Text, 50},
                         {QStringLiteral("majoraxis"), jet::FieldType::Double},
                         {QStringLiteral("minoraxis"), jet::FieldType::Double}};
    db_->CreateTable(ellipsoids);
    jet::TableDef datums;
    datums.name = QStringLiteral("Datums");
    datums.fields = {{QStringLiteral("datum"), jet::FieldType::Counter},
                     {QStringLiteral("ellipse"), jet::FieldType::Long},
                     {QStringLiteral("description"), jet::FieldType::Text, 25},
                     {QStringLiteral("x"), jet::FieldType::Double},
                     {QStringLiteral("y"), jet::FieldType::Double},
                     {QStringLiteral("z"), jet::FieldType::Double}};
    db_->CreateTable(datums);

    // Datums 3 to 7 each break one thing: no ellipse, an unknown ellipse, a minor axis of 0, Null
    // axes, Null shifts. Datums 1, 2 and 8 are whole, and datum 0 leads to an ellipsoid with axes
    // of 0. The keys are written out because the tests call the rows by number.
    const char* rows[] = {
        "INSERT INTO Ellipsoids VALUES (0, \"Default\", 0, 0)",
        "INSERT INTO Ellipsoids VALUES (1, \"WGS 84\", 6378137, 6356752.314245)",
        "INSERT INTO Ellipsoids VALUES (2, \"International 1924\", 6378388, 6356911.946)",
        "INSERT INTO Ellipsoids VALUES (3, \"No minor axis\", 6378388, 0)",
        "INSERT INTO Ellipsoids VALUES (4, \"Empty\", Null, Null)",
        "INSERT INTO Ellipsoids VALUES (5, \"Sphere\", 6371000, 6371000)",
        "INSERT INTO Datums VALUES (0, 0, \"Default\", 0, 0, 0)",
        "INSERT INTO Datums VALUES (1, 1, \"WGS 84\", 0, 0, 0)",
        "INSERT INTO Datums VALUES (2, 2, \"European 1950\", -87, -98, -121)",
        "INSERT INTO Datums VALUES (3, Null, \"No ellipse\", 1, 2, 3)",
        "INSERT INTO Datums VALUES (4, 77, \"Unknown ellipse\", 1, 2, 3)",
        "INSERT INTO Datums VALUES (5, 3, \"Zero axis\", 1, 2, 3)",
        "INSERT INTO Datums VALUES (6, 4, \"Empty axes\", 1, 2, 3)",
        "INSERT INTO Datums VALUES (7, 2, \"No shift\", Null, Null, Null)",
        "INSERT INTO Datums VALUES (8, 5, \"Sphere\", 0, 0, 0)",
    };
    for (const char* sql : rows) db_->Execute(QString::fromUtf8(sql));
    shared().db.MainDb = db_;
    shared().db.DatumRs = db_->OpenRecordset(QStringLiteral("Datums"));
    // Datums is opened twice so that source and target can each stay on their own row, while one
    // Ellipsoids recordset serves both.
    shared().db.TargetDatumRs = db_->OpenRecordset(QStringLiteral("Datums"));
    shared().db.EllipsoidRs = db_->OpenRecordset(QStringLiteral("Ellipsoids"));
  }
  void TearDown() override { resetShared(); }

  static NavCalcRecord Call(int32_t from, int32_t to, double lat = 52, double lon = 5, double h = 0) {
    NavCalcRecord nc = From(lat, lon, h);
    nc.FromDatum = from;
    nc.ToDatum = to;
    return nc;
  }

  // Members are destroyed in reverse order, so db_ lets go of its file before dir_ removes the
  // directory.
  QTemporaryDir dir_;
  std::shared_ptr<jet::Database> db_;
};

TEST_F(ConvertDatumTest, ShiftsBetweenDatumsOfTheTables) {
  NavCalcRecord nc = Call(1, 2);
  EXPECT_TRUE(ConvertDatum(nc));
  EXPECT_NEAR(nc.ToLat, 52.000793, 5e-7);
  EXPECT_NEAR(nc.ToLon, 5.001311, 5e-7);
  EXPECT_NEAR(nc.ToHeight, -40.37, 0.005);
  // The recordsets stay on the rows found.
  EXPECT_EQ(shared().db.DatumRs->Field(QStringLiteral("datum")).toLong(), 1);
  EXPECT_EQ(shared().db.TargetDatumRs->Field(QStringLiteral("datum")).toLong(), 2);
  // The one Ellipsoids recordset ends on the ellipse of the target, here 2, not on that of the
  // source.
  EXPECT_EQ(shared().db.EllipsoidRs->Field(QStringLiteral("ellipse")).toLong(), 2);

  nc = Call(2, 1);
  EXPECT_TRUE(ConvertDatum(nc));
  EXPECT_NEAR(nc.ToLat, 51.999207, 5e-7);
  EXPECT_NEAR(nc.ToLon, 4.998689, 5e-7);
  EXPECT_NEAR(nc.ToHeight, 40.37, 0.005);

  // A datum on a sphere converts too.
  nc = Call(8, 1);
  EXPECT_TRUE(ConvertDatum(nc));
  // A refusal would leave exactly 52, so this shows that the point moved. The move is about the
  // difference in flattening times sin(2 * 52), 0.00335 * 0.970 radian or 0.19 degree, well inside
  // the 0.5 allowed next.
  EXPECT_NE(nc.ToLat, 52);
  EXPECT_NEAR(nc.ToLat, 52, 0.5);

  // An edit of a datum is seen by the next conversion.
  db_->Execute(QStringLiteral("UPDATE Datums SET x = 0, y = 0, z = 0 WHERE datum = 2"));
  nc = Call(1, 2);
  EXPECT_TRUE(ConvertDatum(nc));
  NavCalcRecord ellipsoidsOnly = From(52, 5);
  // The reference is the same transform with zero shifts, fed directly. Both ways use the same
  // single precision parameters, hence the comparison to the last digits. The recordsets were not
  // reopened after the UPDATE, so stale shifts would show here.
  MolodenskyTransform(ellipsoidsOnly, Params(kWgs84Major, kWgs84Minor, 0, 0, 0, kIntlMajor, kIntlMinor, 0, 0, 0));
  EXPECT_DOUBLE_EQ(nc.ToLat, ellipsoidsOnly.ToLat);
  EXPECT_DOUBLE_EQ(nc.ToLon, ellipsoidsOnly.ToLon);
  EXPECT_NEAR(nc.ToLon, 5, 1e-9);  // no shift left to move the longitude
}

TEST_F(ConvertDatumTest, LeavesThePositionWhenNothingApplies) {
  struct Case {
    const char* what;
    int32_t from, to;
  } cases[] = {
      {"same datum", 2, 2},
      {"unknown same datum", 99, 99},
      {"from Default", 0, 2},
      {"to Default", 2, 0},
      {"unknown source", 99, 2},
      {"unknown target", 2, 99},
      {"source without ellipse", 3, 2},
      {"target without ellipse", 2, 3},
      {"ellipse not in the table", 4, 1},
      {"axis of 0", 5, 1},
      {"target axis of 0", 1, 5},
      {"empty axes", 6, 1},
      {"empty shift", 7, 1},
  };
  for (const auto& c : cases) {
    // The many decimals make rounding or a trip through single precision show up in the exact
    // comparisons.
    NavCalcRecord nc = Call(c.from, c.to, 52.123456789, 179.5, 12.5);
    // False says that nothing was shifted, not that something went wrong: a datum converted to
    // itself gives it too. A Null shift counts as unknown and is not read as 0.
    EXPECT_FALSE(ConvertDatum(nc)) << c.what;
    EXPECT_EQ(nc.ToLat, 52.123456789) << c.what;
    EXPECT_EQ(nc.ToLon, 179.5) << c.what;
    EXPECT_EQ(nc.ToHeight, 12.5) << c.what;
  }
}

TEST_F(ConvertDatumTest, SurvivesRowsDeletedUnderneathAndAClosedDatabase) {
  NavCalcRecord nc = Call(1, 2);
  ASSERT_TRUE(ConvertDatum(nc));
  db_->Execute(QStringLiteral("DELETE FROM Datums WHERE datum = 2"));
  // The call before left TargetDatumRs on the row just deleted, so this one has to find out that
  // it is gone.
  nc = Call(1, 2);
  EXPECT_FALSE(ConvertDatum(nc));
  EXPECT_EQ(nc.ToLat, 52);

  shared().db.DatumRs->Close();
  // Datums 1 and 8 both still exist, so the refusal comes from the closed recordset and not from a
  // missing row. The last part repeats it with no recordset at all.
  nc = Call(1, 8);
  EXPECT_FALSE(ConvertDatum(nc));
  EXPECT_EQ(nc.ToLon, 5);

  shared().db.DatumRs.reset();
  nc = Call(1, 8);
  EXPECT_FALSE(ConvertDatum(nc));
  EXPECT_EQ(nc.ToLat, 52);
}

}  // namespace
}  // namespace bw
