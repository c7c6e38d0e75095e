/*
 * Builds the wording of the Garmin link and of a receiver that was not found: whole messages,
 * label texts and endings to append. The functions keep no state and show nothing themselves; each
 * returns a string for the caller to place.
 */
#include "texts/garmin_texts.h"

namespace bw {

QString TextGarminErrorSendingPacket() { return QStringLiteral("Error sending packet, continue?"); }

QString TextGarminUsingCapabilityProtocol() { return QStringLiteral("<Using A001 Protocol Capability Protocol>"); }

QString TextGarminNoData() { return QStringLiteral("No data"); }

QString TextGarminReceiverIdentity(int productId, int major, const QString& minorTwoDigits,
                                   const QString& description) {
  // The minor version comes as text so that its leading zero survives: 2 and "05" give "Ver:
  // 2.05", where a number would print as 2.5.
  return QStringLiteral("ID: ") + QString::number(productId) + QStringLiteral(", Ver: ") + QString::number(major) +
         QLatin1Char('.') + minorTwoDigits + QStringLiteral("\r\n") + description;
}

QString TextGarminRecordProgress(const QString& what, int value, int maximum) {
  // The counts are written as given, with no check of value against maximum: 3 and 20 add "
  // (3/20)".
  return what + QStringLiteral(" (") + QString::number(value) + QLatin1Char('/') + QString::number(maximum) +
         QLatin1Char(')');
}

QString TextGarminTrackpoint() { return QStringLiteral("GARMIN Trackpoint"); }

QString TextGarminUnnamedWaypoint(int number) { return QStringLiteral("GARMIN Wpt ") + QString::number(number); }

QString TextGarminStoppedAnswering() {
  return QStringLiteral("The Garmin receiver stopped answering; the transfer was ended");
}

QString TextGarminUploadFailedSuffix() { return QStringLiteral(" - Transfer failed"); }

QString TextReceiverNotFound(const QString& message, bool garmin, int port, const QString& device) {
  // The arg calls bind to the literal before the + joins it, so a percent sign in the message is
  // left alone. The device is filled in last, so its text is not searched for place marks either.
  QString text = message + QStringLiteral(
                               "\n\nPort tried: COM%1 (%2), the first port of File \u25B8 Setup \u25B8 "
                               "Communication...")
                               .arg(port)
                               .arg(device);
  if (garmin) text += QStringLiteral("\nGRMN/GRMN is set on the receiver itself, in its own interface set-up.");
  return text;
}

}  // namespace bw
