// English texts of the upload windows.
#include "texts/upload_texts.h"

#include <QMap>
#include <QSet>
#include <QWidget>

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

namespace uploadtexts {

QString FrameGpsInfo() { return QStringLiteral("GPS Info:"); }
QString LabelGroups() { return QStringLiteral("Groups"); }
QString LabelTypes() { return QStringLiteral("Types"); }
QString DefaultBase() { return QStringLiteral("WAYPT"); }
QString WaypointsDone() { return QStringLiteral(" - Transfers completed"); }
QString RouteDone() { return QStringLiteral(" - Transfer completed"); }

QString UploadRefused(const QString& device) {
  return QStringLiteral("The ") + device + QStringLiteral(" receiver refused a record; the upload failed.");
}
QString UploadUnanswered(const QString& device) {
  return QStringLiteral("The ") + device + QStringLiteral(" receiver stopped answering; the upload failed.");
}
QString UploadNotWritten(const QString& device) {
  return QStringLiteral("The ") + device + QStringLiteral(" receiver could not be reached; the upload failed.");
}
QString UploadUnreadable(const QString& record) {
  return record + QStringLiteral(" could not be read; the upload failed.");
}
QString UploadIncomplete() { return QStringLiteral("The upload is incomplete."); }
QString UploadStopped() { return QStringLiteral("The upload was stopped."); }

QString UploadTaken(bool garmin, int taken, int records, const QString& last) {
  if (taken <= 0) return garmin ? QStringLiteral("It took no record.") : QStringLiteral("No record was sent.");
  const QString counted = QStringLiteral("%1 of %2 records").arg(taken).arg(records);
  return (garmin ? QStringLiteral("It took ") + counted : counted + QStringLiteral(" were sent")) +
         QStringLiteral("; the last was ") + last + QLatin1Char('.');
}

QString UploadNotTaken(const QStringList& records) {
  // A long list would hide the message's buttons; the first few say enough.
  constexpr int kNamed = 5;
  QString text = QStringLiteral("It did not take ") + records.mid(0, kNamed).join(QStringLiteral(", "));
  if (records.size() > kNamed) text += QStringLiteral(" and %1 more").arg(records.size() - kNamed);
  return text + QLatin1Char('.');
}

namespace {

QString namedList(const QList<SentAsNumber>& numbered) {
  // A long list would hide the message's buttons; the first few say enough.
  constexpr int kNamed = 5;
  QStringList named;
  for (const SentAsNumber& n : numbered.mid(0, kNamed))
    named << QStringLiteral("%1 as %2")
                 .arg(n.name.trimmed().isEmpty() ? QStringLiteral("(no name)") : n.name.trimmed(), n.identifier.trimmed());
  QString text = named.join(QStringLiteral(", "));
  if (numbered.size() > kNamed) text += QStringLiteral(" and %1 more").arg(numbered.size() - kNamed);
  return text + QLatin1Char('.');
}

}  // namespace

QString SentNumbered(const QList<SentAsNumber>& numbered) {
  QList<SentAsNumber> none, same;
  QMap<QString, QList<SentAsNumber>> byBase;
  // A route may pass a waypoint more than once: it is named once.
  QSet<QString> named;
  for (const SentAsNumber& n : numbered)
    if (!named.contains(n.name + QChar(0) + n.identifier)) {
      named.insert(n.name + QChar(0) + n.identifier);
      if (!n.base.isNull())
        byBase[n.base] << n;
      else
        (n.sameAsAnother ? same : none) << n;
    }
  QStringList told;
  for (auto it = byBase.constBegin(); it != byBase.constEnd(); ++it)
    told << QStringLiteral(
                "The custom description %1 has too few letters A-Z for the receiver's identifier; the waypoints "
                "were sent numbered: ")
                    .arg(it.key().trimmed().isEmpty() ? QStringLiteral("(empty)") : it.key().trimmed()) +
                namedList(*it);
  if (none.size() == 1)
    told << QStringLiteral(
                "One waypoint name has too few letters A-Z for the receiver's identifier; it was sent numbered: ") +
                namedList(none);
  else if (!none.isEmpty())
    told << QStringLiteral(
                "%1 waypoint names have too few letters A-Z for the receiver's identifier; they were sent "
                "numbered: ")
                    .arg(none.size()) +
                namedList(none);
  if (same.size() == 1)
    told << QStringLiteral("One waypoint would have gone under another waypoint's identifier; it was sent numbered: ") +
                namedList(same);
  else if (!same.isEmpty())
    told << QStringLiteral("%1 waypoints would have gone under another waypoint's identifier; they were sent numbered: ")
                    .arg(same.size()) +
                namedList(same);
  return told.join(QLatin1Char(' '));
}

QString RouteSentNumbered(const QString& route, const QString& identifier) {
  return QStringLiteral("The route name %1 has too few letters A-Z for the receiver; the route was sent as %2.")
      .arg(route.trimmed(), identifier.trimmed());
}

QString CannotExchangeRoutes() {
  return QStringLiteral("Brimwave Pro cannot exchange routes with the connected Garmin device");
}

QString NoWgs84Datum() {
  return QStringLiteral(
      "The Datums table has no WGS-84 datum, so the positions cannot be converted for the receiver. Nothing was "
      "sent.");
}

QString TooManyWaypoints(long long selected, int most) {
  return QStringLiteral(
             "%1 waypoints are selected; a Garmin receiver takes at most %2 in one upload. Nothing was "
             "sent: please choose fewer groups or types.")
      .arg(selected)
      .arg(most);
}

QString TooManyRoutePoints(long long points, int most) {
  return QStringLiteral("The route has %1 points; a Garmin receiver takes at most %2 in one route. Nothing was sent.")
      .arg(points)
      .arg(most);
}

namespace {
QString nmeaLeftOutReasons(int withoutPosition, int beyondLimit) {
  QString text;
  if (withoutPosition > 0)
    text += withoutPosition == 1 ? QStringLiteral(" 1 waypoint has no usable position.")
                                 : QStringLiteral(" %1 waypoints have no usable position.").arg(withoutPosition);
  if (beyondLimit > 0)
    text += QStringLiteral(" %1 lay beyond the highest waypoint number of the setup.").arg(beyondLimit);
  return text;
}
}  // namespace

QString NmeaUploadLeftOut(int sent, int rows, int withoutPosition, int beyondLimit) {
  return QStringLiteral("%1 of %2 waypoints were sent.").arg(sent).arg(rows) +
         nmeaLeftOutReasons(withoutPosition, beyondLimit);
}

QString NmeaUploadStopped(int sent, int rows, int withoutPosition, int beyondLimit) {
  return QStringLiteral("The upload was stopped: %1 of %2 waypoints were sent.").arg(sent).arg(rows) +
         nmeaLeftOutReasons(withoutPosition, beyondLimit);
}

}  // namespace uploadtexts

// The receiver's name comes from the window (its TransferDevice property).
void SetTexts_gpsgrts(QWidget* window) {
  texts::ApplyTexts(
      window, {
                  texts::Caption(QStringLiteral("Upload routes - ") + window->property("TransferDevice").toString()),
                  texts::Text(QStringLiteral("Label1"), QStringLiteral("Routes:")),
                  texts::Text(QStringLiteral("Label2"), QStringLiteral("Route no:")),
                  texts::Text(QStringLiteral("Label3"), QStringLiteral("Route description")),
                  texts::Text(QStringLiteral("CheckDescription"), QStringLiteral("Use custom waypoint description:")),
                  texts::Text(QStringLiteral("CheckBoxAutoNumber"), QStringLiteral("Automatic waypoint numbering")),
                  texts::Text(QStringLiteral("Command2"), QStringLiteral("Close")),
                  texts::Text(QStringLiteral("Command3"), QStringLiteral("Export")),
              });
}

void SetTexts_gpsgwps(QWidget* window) {
  texts::ApplyTexts(window,
                    {
                        texts::Caption(QStringLiteral("Upload waypoints")),
                        texts::Text(QStringLiteral("Label1"), QStringLiteral("Groups")),
                        texts::Text(QStringLiteral("Label2"), QStringLiteral("Types")),
                        texts::Text(QStringLiteral("Command2"), QStringLiteral("Close")),
                        texts::Text(QStringLiteral("Command3"), QStringLiteral("Export")),
                        texts::Text(QStringLiteral("CheckDescription"), QStringLiteral("Use custom description")),
                        texts::Text(QStringLiteral("CheckAuto"), QStringLiteral("Use automatic numbering")),
                    });
}

void SetTexts_gpsuwps(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Upload waypoints")),
                                texts::Text(QStringLiteral("Command1"), QStringLiteral("&Setup")),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                                texts::Text(QStringLiteral("Command3"), t.WordOk),
                            });
}

}  // namespace bw
