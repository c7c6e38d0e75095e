#pragma once
// The text procedures of the geodesy windows and their messages.
#include <QString>

class QWidget;

namespace bw {

void SetTexts_gpscalc(QWidget* window);
void SetTexts_gpsconv(QWidget* window);
void SetTexts_gpsdatum(QWidget* window);
void SetTexts_gpsedatum(QWidget* window);
void SetTexts_gpsdconv(QWidget* window);
void SetTexts_gpselips(QWidget* window);
void SetTexts_gpseelips(QWidget* window);
void SetTexts_gpswind(QWidget* window);

// What a window's Ok says of a position field it cannot take. `where` is the caption of
// the field's row as the window shows it ("Latitude", "UTM Zone"), `part` the field in it.
enum class PositionPart { Degrees, Minutes, Seconds, Hemisphere, Zone, Band, Easting, Northing, Value, Square };
// Letters: one of `first` and `second` (a hemisphere), else the band's or square's letters.
QString PositionLettersText(const QString& where, PositionPart part, const QString& first, const QString& second);
// A number from `from` to `to`, or to below `to` unless toIncluded.
QString PositionRangeText(const QString& where, PositionPart part, const QString& from, const QString& to,
                          bool toIncluded);
// `degrees` (90, 180) with minutes or seconds after it.
QString PositionWholeDegreesText(const QString& where, const QString& degrees);
// An ellipsoid's minor axis typed longer than its major axis. Of our own.
QString MinorAxisLongerText();
// Fields each right that give no position together.
QString PositionNotConvertedText(const QString& where);

}  // namespace bw
