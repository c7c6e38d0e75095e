#pragma once
// The text procedures of the communication windows and their messages.
#include <QString>
#include <QStringList>

class QWidget;

namespace bw {

void SetTexts_gpscauto(QWidget* window);
void SetTexts_gpscnmea(QWidget* window);
void SetTexts_gpscomm(QWidget* window);
void SetTexts_gpsnmea(QWidget* window);
void SetTexts_gpssimul(QWidget* window);
void SetTexts_gpstime(QWidget* window);
// The file window's filters of the test file commands: a recording is saved as a test file;
// a replay also takes a receiver's log of any name (".log", ".nmea", ".txt" or none).
QStringList TestfileFilters(bool save);
// Recording into a test file stopped because a line could not be written.
QString TestfileNotWrittenText(const QString& file, const QString& reason);
// The device of an input port went away while communication ran.
QString ReceiverGoneText(int port, const QString& device);

}  // namespace bw
