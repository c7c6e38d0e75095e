// English texts of the Magellan receiver protocol and the exchange-file imports.
#include "texts/magellan_texts.h"

namespace bw::magellantexts {

// Joins the pieces as they are, so a percent sign in what the receiver sent has no special
// meaning. The line feed stands before the carriage return, the reverse of the usual pair.
QString ReceiverCaption(const QString& id, const QString& version, const QString& description) {
  return QStringLiteral("ID: ") + id + QStringLiteral(", Ver: ") + version + QStringLiteral("\n\r") + description;
}

QString WaypointProgress(int count, const QString& ident) {
  return QStringLiteral("Magellan Waypoint ") + QString::number(count) + QStringLiteral(": ") + ident;
}

QString TrackPointProgress(int count) { return QStringLiteral("Magellan Trackpoint ") + QString::number(count); }

QString RoutePointProgress(int sentence) { return QStringLiteral("Magellan routepoint ") + QString::number(sentence); }

// The name is only as distinct as the number: the same number passed twice gives the same name.
QString UnnamedWaypoint(int number) { return QStringLiteral("Magellan Wpt ") + QString::number(number); }

// In a Qt file filter the part in parentheses is the pattern that selects the files, and the words
// before it are what the user reads.
QString WaypointFileFilter() { return QStringLiteral("Brimwave waypoints (*.WP)"); }
QString RouteFileFilter() { return QStringLiteral("Brimwave routes (*.RT)"); }
QString TrackFileFilter() { return QStringLiteral("Brimwave trackdata (*.TRC)"); }

// This and the other reasons for refusal start in lower case and end with a full stop, because
// they complete a sentence begun elsewhere.
QString ExchangeRecordOutOfRange(long record) {
  return QStringLiteral("its record %1 holds a position or value outside the valid range.").arg(record);
}

QString ExchangeWaypointWithoutName(long record) {
  return QStringLiteral("its record %1 is a waypoint without a name.").arg(record);
}

QString ExchangeLineBeforeWaypoint(long record) {
  return QStringLiteral("its record %1 is a proximity or memo line before any waypoint; it is not a waypoint file.")
      .arg(record);
}

QString ExchangeFileWithoutWaypoint() { return QStringLiteral("it holds no waypoint; it is not a waypoint file."); }

QString ExchangeFileMissing() { return QStringLiteral("the file is not there."); }

// The reason is set in parentheses before the full stop, so it reads best without punctuation of
// its own.
QString ExchangeFileUnreadable(const QString& why) { return QStringLiteral("the file cannot be read (%1).").arg(why); }

// The sentence names the bytes before the records, the reverse of the parameters, so the arg calls
// swap them: records 5 and bytes 12 read "ends in 12 bytes" and "Its 5 whole records were
// imported". Unlike the reasons above, this reports an import that did take place.
QString ExchangeFileCut(const QString& path, int records, int bytes) {
  return QStringLiteral(
             "%1 ends in %2 bytes that make no whole record: the file is cut short. Its %3 whole "
             "records were imported; what the last one held is missing.")
      .arg(path)
      .arg(bytes)
      .arg(records);
}

}  // namespace bw::magellantexts
