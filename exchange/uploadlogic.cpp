#include "exchange/uploadlogic.h"

#include <cmath>
#include <limits>

#include "chartview/chartlibs.h"
#include "exchange/garminframe.h"
#include "exchange/uploadlink.h"
#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/numbers.h"

namespace bw::exchange {

namespace {

QString selection(const QList<int>& groups, const QList<int>& types) {
  QString sql = QStringLiteral("SELECT * FROM Waypoints ");
  // [Group]: the column's name is a keyword of the SQL dialect.
  if (!groups.isEmpty())
    sql += QStringLiteral(" WHERE Waypoints.[Group] IN (") + UploadKeyList(groups) + QStringLiteral(")") +
           QStringLiteral(" AND Type IN (");
  else
    sql += QStringLiteral(" WHERE Type IN (");
  return sql + UploadKeyList(types) + QStringLiteral(")");
}

const QString kOrder = QStringLiteral(" ORDER BY [Group], Description");

}  // namespace

QString UploadKeyList(const QList<int>& keys) {
  QStringList parts;
  for (int k : keys) parts << (k < 0 ? QString::number(k) : QLatin1Char(' ') + QString::number(k));
  return parts.join(QStringLiteral(", "));
}

QString NmeaUploadSql(const QList<int>& groups, const QList<int>& types) {
  if (types.isEmpty()) return {};
  return selection(groups, types) + kOrder;
}

QString ReceiverUploadSql(const QList<int>& groups, const QList<int>& types, bool proximity) {
  if (types.isEmpty()) return {};
  // A waypoint stored without a proximity distance is an ordinary one.
  return selection(groups, types) +
         (proximity ? QStringLiteral(" AND Proximity > 0")
                    : QStringLiteral(" AND (Proximity = 0 OR Proximity IS NULL)")) +
         kOrder;
}

guidance::PeerIdentifier ReceiverUploadIdentifier(guidance::WaypointNumbers& numbers, long long key,
                                                  const QString& name, const std::optional<QString>& customBase,
                                                  bool autoNumber) {
  if (customBase || autoNumber) return numbers.numbered(key, name, customBase, guidance::ReceiverRule());
  return numbers.identifier(key, name, guidance::ReceiverRule());
}

QString UploadComment(const std::optional<QString>& memo) {
  QString text = memo && !memo->isEmpty() ? *memo : QStringLiteral(" ");
  // A memo received before comments were cut at their 0 byte may still hold what followed it.
  if (const qsizetype zero = text.indexOf(QChar(0)); zero >= 0) text.truncate(zero);
  return FormatIdent(text, 40, 2);
}

float ProximityMetres(const std::optional<double>& nauticalMiles) {
  if (!nauticalMiles || !std::isfinite(*nauticalMiles) || *nauticalMiles <= 0) return 0;
  const double m = *nauticalMiles * 1852.0;
  return m < double(std::numeric_limits<float>::max()) ? float(m) : 0.0f;
}

std::optional<QByteArray> SemicircleBytes(double degrees) {
  if (!std::isfinite(degrees) || std::fabs(degrees) > 180) return std::nullopt;
  int32_t semi = 0;
  if (!chartlibs::callVoid(chartlibs::Library::Bridge, "KrDegToSemiStr", degrees, &semi)) return std::nullopt;
  const uint32_t u = uint32_t(semi);
  QByteArray out(4, '\0');
  for (int i = 0; i < 4; ++i) out[i] = char((u >> (8 * i)) & 0xFF);
  return out;
}

QByteArray TransferCompletePacket(const ReceiverIds& ids, uint8_t command) {
  return QByteArray(1, char(ids.PidTransferComplete)) + QByteArray(1, '\2') + IntegerToBytes(int16_t(command));
}

QByteArray RouteLinkPacket(const ReceiverIds& ids) {
  return QByteArray(1, char(ids.PidRouteLink)) + QByteArray(1, char(21)) + QByteArray(21, '\0');
}

QByteArray RouteHeaderData(const UploadReceiver& receiver, int routeNumber, const QString& description,
                           bool* numbered) {
  if (numbered) *numbered = false;
  QString text = description;
  QByteArray name = FormatIdent(text, 20, 2).toLatin1();
  const char number = char(uint8_t(routeNumber & 0xFF));
  if (receiver.Capability("D200")) return QByteArray(1, number);
  const bool withName = receiver.Capability("D201") || receiver.Capability("D202");
  // A name in another alphabet would show as blanks or a stray digit of it: the route goes
  // by its number there, as its points go by theirs.
  if (withName && guidance::GoesByNumber(description, QString::fromLatin1(name))) {
    if (numbered) *numbered = true;
    QString digits = QString::number(routeNumber);
    name = FormatIdent(digits, 20, 2).toLatin1();
  }
  if (receiver.Capability("D201")) return QByteArray(1, number) + name;
  if (receiver.Capability("D202")) return name + QByteArray(1, '\0');
  return QByteArray(1, number);
}

int MagellanRouteSentenceCount(int points) { return (std::max(points, 0) + 1) / 2 + 1; }

QString MagellanRoutePointList(int total, int number, int route, const QString& first, const QString& second) {
  // $PMGNRTE,3,1,c,1 FOO,A,a,B,a,
  return QStringLiteral("$PMGNRTE,%1,%2,c,%3 FOO,%4,a,%5,a,").arg(total).arg(number).arg(route).arg(first, second);
}

QString MagellanRouteMessage(int total, int number, int route) {
  return QStringLiteral("$PMGNRTE,%1,%2,m,%3 FOO,").arg(total).arg(number).arg(route) + QString(40, QLatin1Char(' '));
}

NumberRange RouteNumberRange(bool garmin) {
  // The Garmin D200 and D201 headers carry the number in one byte (D202 carries none, and
  // which header the receiver takes is known only once it has answered). The Magellan
  // sentence writes it in decimal; the program's own reader keeps it in 16 bits, so a
  // larger one would come back as another route.
  return garmin ? NumberRange{0, 255, true} : NumberRange{0, 32767, true};
}

std::optional<int> Wgs84DatumKey(jet::Database& db) {
  std::optional<int> key;
  std::unique_ptr<jet::Recordset> rs = db.OpenRecordset(QStringLiteral("Datums"));
  for (; !rs->Eof(); rs->MoveNext()) {
    // Case-sensitive on purpose: the table's comparisons are not.
    if (rs->Field(QStringLiteral("description")).toString().left(6) == QLatin1String("WGS-84"))
      key = int(rs->Field(QStringLiteral("datum")).toLong());
  }
  rs->Close();
  return key;
}

}  // namespace bw::exchange
