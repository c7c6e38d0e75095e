#pragma once
// The text procedures of the zone and drawn-route windows and their messages.
#include <QString>

class QWidget;

namespace bw::navobjects {

void SetTexts_gpscroute(QWidget* window);
void SetTexts_gpszone(QWidget* window);
void SetTexts_gpsrshow(QWidget* window);
// The first cell of the total row.
QString TotalDistanceRowText();
void SetTexts_gpszn(QWidget* window);
void SetTexts_gpsezn(QWidget* window);
void SetTexts_gpsznw(QWidget* window);
void SetTexts_gpseznw(QWidget* window);
// The messages for a zone or zone point that is no longer stored.
QString ZoneGoneText(const QString& name);
QString ZonePointGoneText();

}  // namespace bw::navobjects
