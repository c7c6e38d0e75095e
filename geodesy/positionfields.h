#pragma once
// The rules behind the position control's fields, without any widget: how an angle is
// split into degree, minute and second texts, how the one-line text is built, what a
// field becomes when the user leaves it, how the arrow keys step a field, and which texts
// a read accepts. The control (position.h) applies them to its line edits.
#include <QString>
#include <optional>
#include <vector>

namespace bw::posfields {

// Largest number of decimals the control shows; beyond it a float/double has no digits left.
inline constexpr int kMaxDecimals = 8;

// The hemisphere letters of one control.
struct Hemispheres {
  QString North = QStringLiteral("N"), South = QStringLiteral("S"), East = QStringLiteral("E"),
          West = QStringLiteral("W");
};

// A number written with at least two integer digits and, when withSeparator, the locale's
// separator followed by exactly `decimals` digits (the separator stays even with 0
// decimals: 5 gives "05,"). Halves round away from zero, on the 15-digit decimal text.
QString FormatPattern(double value, int decimals, bool withSeparator = true);

// The degree, minute and second texts of an angle of 0 or more in grid 0 or 1; all empty
// for a value that is not finite or not below 1000000.
struct DegreeTexts {
  QString degrees, minutes, seconds;
};
DegreeTexts SplitDegrees(double value, int grid, int decimals);

// The texts of the eight degree fields.
struct DegreeFields {
  QString latd, latm, lats, latns, lond, lonm, lons, lonew;
};
DegreeFields FillDegrees(double latitude, double longitude, int grid, int decimals, const Hemispheres& h);

// A field a read refuses, and what it must hold instead: one of two letters (Letters, the
// hemisphere), a number from `from` to `to` (Range; `to` itself only when toIncluded),
// whole degrees of 90 or 180 with nothing after them (WholeDegrees), a UTM band letter
// (Band), a national grid square (Square), or fields that are each right but together
// give no position (NoPosition). `field` is the field's object name.
struct Refusal {
  enum class Kind { Letters, Range, WholeDegrees, Band, Square, NoPosition };
  QString field;
  Kind kind = Kind::Range;
  double from = 0, to = 0;
  bool toIncluded = false;
};
// The first degree field a read refuses, in the order the read checks them; nothing when
// the read takes them.
std::optional<Refusal> RefuseDegrees(const DegreeFields& fields, int grid, const Hemispheres& h);

// Reads the degree fields; nullopt refuses the read. A number field whose text is no number
// refuses it: taken as 0 it would give a position far from the one meant. Degrees may be
// 90 (latitude) or 180 (longitude) only with zero minutes and seconds; minutes and seconds
// must be below 60.
struct LatLon {
  double latitude = 0, longitude = 0;
};
std::optional<LatLon> ReadDegrees(const DegreeFields& fields, int grid, const Hemispheres& h);

// The one-line text of a grid from its field texts; nullopt for an unknown grid (the text
// then stays as it was).
struct GridTexts {
  DegreeFields deg;
  QString zone, zonedes, utmx, utmy, rdpx, rdpy, ngrz, ngrx, ngry;
};
std::optional<QString> PositionText(int grid, const GridTexts& t);

// Texts as wide as any a fill of `grid` with `decimals` can give: every digit place holds
// one digit, once for each digit, with each hemisphere letter, each UTM band letter or each
// national grid square letter. Measured field by field or as one-line texts in any font,
// the widest of these is at least as wide as every real text: a field or label that holds
// it shows every position whole. The widest cases: degrees of longitude with three digits,
// a southern northing of 10000000 beside the equator.
std::vector<GridTexts> WidestTextSamples(int grid, int decimals, const Hemispheres& h);

// The text of one named field (`latd` … `ngry`) in a set of grid texts; empty for another name.
QString FieldTextOf(const GridTexts& t, const QString& field);

// What leaving a field does: the text it gets, and whether the control beeps and keeps the
// focus in the field instead. `field` is the field's object name (lower case). A number
// field keeps its text as typed; only a hemisphere letter is made one of the two.
struct LeaveResult {
  QString text;
  bool refuse = false;
};
LeaveResult LeaveField(const QString& field, const QString& text, int grid, int decimals, const Hemispheres& h);

// Step of the arrow keys for the modifiers held.
double StepFor(bool shift, bool alt, bool ctrl);

// The text a field gets from Up (up true) or Down; nullopt when the key does nothing.
// `focusField` is the upper-cased name of the field that last had the focus.
std::optional<QString> StepField(const QString& focusField, const QString& text, double step, bool up,
                                 const Hemispheres& h);

// What a typed UTM easting and northing may be (metres): easting 100000..900000, northing
// 0..10000000 (the southern false northing).
bool UtmEastingInRange(double easting);
bool UtmNorthingInRange(double northing);

// The first UTM, RD or national grid field a read refuses; nothing when it takes them.
std::optional<Refusal> RefuseUtm(const QString& zone, const QString& zonedes, const QString& utmx, const QString& utmy);
std::optional<Refusal> RefuseRd(const QString& rdpx, const QString& rdpy);
std::optional<Refusal> RefuseNgr(const QString& ngrz, const QString& ngrx, const QString& ngry);

// Checks of the UTM read: zone a plain number from 1 to 60, easting and northing numbers
// in range, band one letter from "C" to "X".
struct UtmInput {
  int zone = 0;
  QString band;
  float easting = 0, northing = 0;
};
std::optional<UtmInput> CheckUtm(const QString& zone, const QString& zonedes, const QString& utmx, const QString& utmy);

// Checks of the RD read: both numbers, X 0..280000 and Y 300000..625000.
struct RdInput {
  float x = 0, y = 0;
};
std::optional<RdInput> CheckRd(const QString& rdpx, const QString& rdpy);

}  // namespace bw::posfields
