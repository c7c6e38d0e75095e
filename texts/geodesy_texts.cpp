// English texts of the geodesy windows: the Mercator calculator, the grid and datum
// conversions, the wind calculator and the editors of datums and ellipsoids.
#include "texts/geodesy_texts.h"

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

// Sets the texts of the Mercator calculator, taking course, distance, latitude and longitude from
// the shared tables so that these words stay the same wherever the tables are used.
void SetTexts_gpscalc(QWidget* window) {
  const auto& t = texts::Tables();
  // Position2 is one control with two captions, so they go in through its named properties
  // LatCaption and LonCaption instead of a plain text. Each is the table's word with " 2" added,
  // as in "Latitude 2".
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Mercator calculations")),
                                texts::Text(QStringLiteral("Label5"), t.WordCourse),
                                texts::Text(QStringLiteral("Label6"), t.WordDistance),
                                texts::Property(QStringLiteral("Position2"), QStringLiteral("LatCaption"),
                                                t.WordLatitude + QStringLiteral(" 2")),
                                texts::Property(QStringLiteral("Position2"), QStringLiteral("LonCaption"),
                                                t.WordLongitude + QStringLiteral(" 2")),
                                texts::Text(QStringLiteral("Command1"), QStringLiteral("&Course/Dist")),
                                texts::Text(QStringLiteral("Command2"), QStringLiteral("End &position")),
                                texts::Text(QStringLiteral("Command3"), QStringLiteral("Add &waypoint")),
                                texts::ToolTip(QStringLiteral("wplist1"), QStringLiteral("Select waypoint")),
                                texts::ToolTip(QStringLiteral("wplist2"), QStringLiteral("Select waypoint")),
                            });
}

// The ampersand marks the access key, L for one direction and G for the other. The two have to
// stay different for each key to reach its own button.
void SetTexts_gpsconv(QWidget* window) {
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Grid Conversion")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Ellipse")),
                                texts::Text(QStringLiteral("Command1"), QStringLiteral("&Lat/Lon > Grid")),
                                texts::Text(QStringLiteral("Command2"), QStringLiteral("&Grid > Lat/Lon")),
                            });
}

// Command1 to Command3 are New, Edit and Delete here, as in the ellipsoid list. In the ellipsoid
// editor Command1 and Command2 are OK and Cancel, so the lists cannot be exchanged.
void SetTexts_gpsdatum(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Update datums")),
                                texts::Text(QStringLiteral("Command1"), t.WordNew),
                                texts::Text(QStringLiteral("Command2"), t.WordEdit),
                                texts::Text(QStringLiteral("Command3"), t.WordDelete),
                            });
}

// The indices 2, 3, 6 and 7 identify particular labels of the Label1 group and are not a running
// count. Closing the gaps would put the texts on other labels.
void SetTexts_gpsdconv(QWidget* window) {
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Datum conversion")),
                                texts::Text(QStringLiteral("Label1"), 2, QStringLiteral("Datum")),
                                texts::Text(QStringLiteral("Label1"), 3, QStringLiteral("New Datum")),
                                texts::Text(QStringLiteral("Label1"), 6, QStringLiteral("Height (meters)")),
                                texts::Text(QStringLiteral("Label1"), 7, QStringLiteral("New Height")),
                                texts::Text(QStringLiteral("Command1"), QStringLiteral("&Convert")),
                            });
}

// The buttons of this editor are called c_ok and c_cancel, unlike Command1 and Command2 in the
// ellipsoid editor; the names have to follow the window's own layout.
void SetTexts_gpsedatum(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Enter datum")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Description")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("X")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Y")),
                                texts::Text(QStringLiteral("Label4"), QStringLiteral("Z")),
                                texts::Text(QStringLiteral("Label5"), QStringLiteral("Ellipse")),
                                texts::Text(QStringLiteral("c_ok"), t.WordOk),
                                texts::Text(QStringLiteral("c_cancel"), t.WordCancel),
                            });
}

// The field labels "Majoraxis" and "Minoraxis" are the words MinorAxisLongerText uses in its
// message. A new wording here should be carried over there, so that the user still recognises the
// fields.
void SetTexts_gpseelips(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Enter ellips")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Description")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("Majoraxis")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Minoraxis")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

void SetTexts_gpselips(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Update elipsoids")),
                                texts::Text(QStringLiteral("Command1"), t.WordNew),
                                texts::Text(QStringLiteral("Command2"), t.WordEdit),
                                texts::Text(QStringLiteral("Command3"), t.WordDelete),
                            });
}

// All seven labels belong to the Label1 group and differ only by index. "True" and "Apparent"
// occur twice, as labels 5 and 6 and as the two buttons, where the ampersand adds the access keys
// T and A.
void SetTexts_gpswind(QWidget* window) {
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Calculate wind")),
                                texts::Text(QStringLiteral("Label1"), 0, QStringLiteral("Heading (Magnetic)")),
                                texts::Text(QStringLiteral("Label1"), 1, QStringLiteral("Speed (Knots)")),
                                texts::Text(QStringLiteral("Label1"), 2, QStringLiteral("Wind (Magnetic)")),
                                texts::Text(QStringLiteral("Label1"), 3, QStringLiteral("Wind (Knots)")),
                                texts::Text(QStringLiteral("Label1"), 4, QStringLiteral("Wind (Beaufort)")),
                                texts::Text(QStringLiteral("Label1"), 5, QStringLiteral("True")),
                                texts::Text(QStringLiteral("Label1"), 6, QStringLiteral("Apparent")),
                                texts::Text(QStringLiteral("Command1"), QStringLiteral("&True")),
                                texts::Text(QStringLiteral("Command2"), QStringLiteral("&Apparent")),
                            });
}

namespace {

// Gives the field's word in lower case, because it normally follows a caption inside a sentence.
// FieldName also searches the caption for this word, so a changed word can change which captions
// count as naming their field already.
QString PartWord(PositionPart part) {
  // There is no default branch, so compilers that check switches over enums can report a
  // PositionPart added without a word.
  switch (part) {
    case PositionPart::Degrees:
      return QStringLiteral("degrees");
    case PositionPart::Minutes:
      return QStringLiteral("minutes");
    case PositionPart::Seconds:
      return QStringLiteral("seconds");
    case PositionPart::Hemisphere:
      return QStringLiteral("hemisphere");
    case PositionPart::Zone:
      return QStringLiteral("zone");
    case PositionPart::Band:
      return QStringLiteral("latitude band");
    case PositionPart::Easting:
      return QStringLiteral("easting");
    case PositionPart::Northing:
      return QStringLiteral("northing");
    case PositionPart::Value:
      return QStringLiteral("value");
    case PositionPart::Square:
      return QStringLiteral("square");
  }
  // Reached only by a value outside the enumerators; it keeps the function from ending without a
  // result.
  return QString();
}

// The caption alone where it names the field already ("UTM Zone", "RDP X").
QString FieldName(const QString& where, PositionPart part) {
  const QString word = PartWord(part);
  // Without a caption the word opens the sentence, so only its first letter is raised: "latitude
  // band" becomes "Latitude band".
  if (where.trimmed().isEmpty()) return word.left(1).toUpper() + word.mid(1);
  // Adding the word here would repeat it: "UTM Zone" already contains "zone" when case is ignored,
  // and "value" would tell the user nothing about a field such as "RDP X".
  if (part == PositionPart::Value || where.contains(word, Qt::CaseInsensitive)) return where.trimmed();
  // The usual case: the caption "Latitude" with Minutes gives "Latitude minutes". Trimming first
  // keeps stray blanks of the caption out of the sentence.
  return where.trimmed() + QLatin1Char(' ') + word;
}

}  // namespace

// Words the message for a field that takes letters. The parameters first and second count only for
// parts other than Band and Square; for those two the permitted letters are written into the
// sentence and the arguments are ignored.
QString PositionLettersText(const QString& where, PositionPart part, const QString& first, const QString& second) {
  const QString f = FieldName(where, part);
  if (part == PositionPart::Band) return QStringLiteral("%1 must be one letter from C to X.").arg(f);
  if (part == PositionPart::Square) return QStringLiteral("%1 must be two letters from A to Z, not I.").arg(f);
  // With "Latitude", Hemisphere, "N" and "S" this reads "Latitude hemisphere must be N or S." The
  // three values go in with one arg call, so a percent sign in one of them is not taken for a
  // place mark of the next.
  return QStringLiteral("%1 must be %2 or %3.").arg(f, first, second);
}

// The limits come as text, so the caller decides how many digits are shown. For minutes from "0"
// to "60" with toIncluded false, the message is "Latitude minutes must be a number from 0 to below
// 60."
QString PositionRangeText(const QString& where, PositionPart part, const QString& from, const QString& to,
                          bool toIncluded) {
  return (toIncluded ? QStringLiteral("%1 must be a number from %2 to %3.")
                     : QStringLiteral("%1 must be a number from %2 to below %3."))
      .arg(FieldName(where, part), from, to);
}

// Speaks of the whole row and not of one field, so it uses the caption directly instead of
// FieldName: "Latitude: 90 degrees take no minutes or seconds." There is no substitute word for a
// blank caption, so one has to be given.
QString PositionWholeDegreesText(const QString& where, const QString& degrees) {
  return QStringLiteral("%1: %2 degrees take no minutes or seconds.").arg(where.trimmed(), degrees);
}

// Spells the two axes as the labels of the ellipsoid editor do, so that the message points to the
// fields on the screen.
QString MinorAxisLongerText() { return QStringLiteral("Minoraxis must not be longer than the majoraxis."); }

// Like PositionWholeDegreesText it needs a real caption, because no single field is to blame and
// no part word can stand in: "UTM" gives "UTM gives no position."
QString PositionNotConvertedText(const QString& where) {
  return QStringLiteral("%1 gives no position.").arg(where.trimmed());
}

}  // namespace bw
