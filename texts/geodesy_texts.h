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

}  // namespace bw
