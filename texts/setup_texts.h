#pragma once
// The setup windows' text procedures and the few texts of their own.
#include <QString>
#include <QStringList>

class QWidget;

namespace bw {

void SetTexts_gpssetup(QWidget* window);
void SetTexts_gpsdev(QWidget* window);
void SetTexts_gpscolor(QWidget* window);
void SetTexts_gpsstool(QWidget* window);
void SetTexts_gpsstat(QWidget* window);
void SetTexts_gpsgset(QWidget* window);

// The fields a refusal names whose window shows no label of their own.
QString ViewMarginLabel();
QString AutoScrollSpeedLabel();
// A deviation box by the heading its label shows ("Deviation at 22.5°").
QString DeviationFieldLabel(const QString& heading);
// A field by its label and the group it stands in ("Minimum (Barograph)", "Width (Routes)").
QString FieldInGroupLabel(const QString& field, const QString& graph);
// A track interval below 1 second.
QString TrackIntervalCannotBeZeroText();
// ">>" or "<<" of the toolbar setup with no entry chosen in the list it takes from.
QString NoToolbarEntrySelectedText();

// The vessel picture chosen cannot be used: the file and why (missing, unreadable, not a
// picture).
QString VesselPictureNotUsableText(const QString& path, const QString& reason);

// The thirty toolbar command texts in command order (also declared by the main window).
QStringList ToolbarTexts();

}  // namespace bw
