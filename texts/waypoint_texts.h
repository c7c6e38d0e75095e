#pragma once
// The text procedures of the waypoint windows and their messages.
#include <QString>

class QWidget;

namespace bw::navobjects {

void SetTexts_gpsewp(QWidget* window);
void SetTexts_gpsmark(QWidget* window);
void SetTexts_gpstype(QWidget* window);
void SetTexts_gpsetype(QWidget* window);
void SetTexts_gpswps(QWidget* window);
void SetTexts_gpsewps(QWidget* window);
void SetTexts_gpswshow(QWidget* window);
// The first cell of the vessel's own row.
QString CurrentPositionRowText();
// Mark current position before the program has had any fix.
QString NoPositionYetText();
void SetTexts_gpsgrp(QWidget* window);
void SetTexts_gpsegrp(QWidget* window);

}  // namespace bw::navobjects
