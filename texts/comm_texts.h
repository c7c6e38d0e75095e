#pragma once
// The text procedures of the communication windows and their messages.
#include <QString>
#include <QStringList>

class QWidget;

namespace bw {

namespace comm {
class CommControl;
struct PortUse;
}  // namespace comm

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

// Why a port was not opened. A device this program holds for something else is named
// with what holds it and how to free it; any other failure is `otherwise` with the
// platform's reason on a line of its own (the reason alone when `otherwise` is empty).
QString PortNotOpenedText(const comm::CommControl& port, const QString& otherwise);
// "COM<port> (<device>) is in use by this program for <what>. <freedBy>"
QString PortHeldText(int port, const QString& device, const comm::PortUse& held);

// What the program holds its ports for, and how the user frees each.
comm::PortUse NmeaCommunicationUse();
comm::PortUse TelephoneUse();
comm::PortUse TestInputOutputUse();
comm::PortUse SimulatorOutputUse();
comm::PortUse AutopilotUse();
comm::PortUse NmeaUploadUse();
comm::PortUse ReceiverTransferUse();
comm::PortUse ShipAnsweringUse();
comm::PortUse ShipCallUse();

// The NMEA waypoint upload without a port whose "NMEA output" box is ticked.
QString NoNmeaOutputPortText();
// Tab `tab` (1 for the first) of the communication set-up has no port number.
QString PortWithoutNumberText(int tab);

}  // namespace bw
