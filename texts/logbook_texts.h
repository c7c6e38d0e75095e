#pragma once
// Text procedures of the logbook windows: the log window, the manual entry, the entry
// types and their dialog, and the selection, deletion and printing of the log.
class QWidget;

namespace bw {

void SetTexts_gpseentr(QWidget* window);
void SetTexts_gpsentr(QWidget* window);
void SetTexts_gpsldel(QWidget* window);
void SetTexts_gpslshow(QWidget* window);
void SetTexts_gpsltext(QWidget* window);
void SetTexts_gpspllog(QWidget* window);
void SetTexts_gpsplog(QWidget* window);

}  // namespace bw
