#pragma once
// Texts of the ship, telephone and modem windows: their text procedures and the few
// messages of the ship calling that the message table lacks.
#include <QString>

class QWidget;

namespace bw {

void SetTexts_gpscall(QWidget* window);
void SetTexts_gpscship(QWidget* window);
void SetTexts_gpseship(QWidget* window);
void SetTexts_gpsetel(QWidget* window);
void SetTexts_gpsgsm(QWidget* window);
void SetTexts_gpspshow(QWidget* window);
void SetTexts_gpsseltel(QWidget* window);
void SetTexts_gpsship(QWidget* window);
void SetTexts_gpssshow(QWidget* window);
void SetTexts_gpstel(QWidget* window);

namespace shipstexts {

// The calling dialog's last progress text.
QString Done();
// A ship without a number the modem can dial.
QString NoNumberToDial(const QString& ship);
// A position reply that does not hold six values in their ranges.
QString ReplyNotReadable(const QString& ship);

}  // namespace shipstexts

}  // namespace bw
