/*
 * Turns one waypoint into the line of text an upload sends, and loads, limits and stores the
 * settings that shape that line. Settings are clamped when read, and BuildWaypointSentence clamps
 * its own copy again, so it also takes values that never passed through the reader. It then joins
 * the position, the optional running number and the name; the name comes from WaypointNumbers when
 * one is passed, otherwise from the layout's rule alone. Nothing is remembered here between calls:
 * identifiers already used live in the WaypointNumbers object, so one object has to serve a whole
 * upload to keep its waypoints apart.
 */
#include "guidance/waypointsentences.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "guidance/waypointidentifiers.h"
#include "nmea/nmeafields.h"
#include "platform/settings/settingsstore.h"
#include "store/numbers.h"

namespace bw {

namespace {

const QString kApp = QStringLiteral("GPS");
const QString kSection = QStringLiteral("GPWPL");

// Any non-zero value counts as true and is stored as -1, so a setting of 1 becomes -1.
int16_t truth(long long v) { return v != 0 ? -1 : 0; }

QString get(const char* key, const QString& fallback) {
  return settings::GetSetting(kApp, kSection, QLatin1String(key), fallback);
}

// The number is cut toward zero, not rounded: 2.9 gives 2.
long long wholeSetting(const char* key, long long fallback) {
  const double v = Val(get(key, QString::number(fallback)));
  if (!std::isfinite(v)) return fallback;
  // Beyond int32 the value is clamped later anyway; keep it in range of the cast.
  return static_cast<long long>(std::clamp(std::trunc(v), -4.0e9, 4.0e9));
}

// Counts by dividing by ten until one digit is left: 99 gives 2, and 0 still gives 1.
int digitCount(long long v) {
  int n = 1;
  for (v = std::llabs(v); v >= 10; v /= 10) ++n;
  return n;
}

}  // namespace

void ClampWaypointSentenceSettings(WaypointSentenceSettings& s) {
  s.WPLDecimals = static_cast<int16_t>(std::clamp<int>(s.WPLDecimals, 0, kWplMaxDecimals));
  s.WPLMaxname = static_cast<int16_t>(std::clamp<int>(s.WPLMaxname, 0, kWplMaxNameWidth));
  s.WPLMaxnumber = std::max<int32_t>(s.WPLMaxnumber, 1);
  if (!std::isfinite(s.WPLInterval) || s.WPLInterval < 0) s.WPLInterval = 0;
  // A format out of range falls back to the custom layout, not to the nearest bound as decimals
  // and widths do.
  if (s.WPLFormat < kWplFormatCustom || s.WPLFormat > kWplFormatMlr) s.WPLFormat = kWplFormatCustom;
  s.WPLNumber = truth(s.WPLNumber);
  s.WPLName = truth(s.WPLName);
  if (s.WPLFillchar.size() > 1) s.WPLFillchar = s.WPLFillchar.left(1);
}

WaypointSentenceSettings ReadWaypointSentenceSettings() {
  WaypointSentenceSettings s;
  const WaypointSentenceSettings d;
  s.WPLNmea = get("WPLNmea", d.WPLNmea);
  const auto clampInt = [](long long v, long long lo, long long hi) { return std::clamp(v, lo, hi); };
  // These wide bounds only make the narrowing to 16 bits harmless: 70000 would wrap to 4464, but
  // becomes 99 here and 9 in the final clamp.
  s.WPLDecimals = static_cast<int16_t>(clampInt(wholeSetting("WPLDecimals", d.WPLDecimals), -1, 99));
  s.WPLNumber = truth(wholeSetting("WPLNumber", d.WPLNumber));
  s.WPLMaxnumber = static_cast<int32_t>(
      clampInt(wholeSetting("WPLMaxnumber", d.WPLMaxnumber), 0, std::numeric_limits<int32_t>::max()));
  s.WPLName = truth(wholeSetting("WPLName", d.WPLName));
  s.WPLMaxname = static_cast<int16_t>(clampInt(wholeSetting("WPLMaxname", d.WPLMaxname), -1, 999));
  s.WPLFillchar = get("WPLFillchar", d.WPLFillchar);
  bool ok = false;
  const double interval = settings::readNumber(get("WPLInterval", QStringLiteral("0")), &ok);
  // Unreadable text, or a pause of a million seconds or more, becomes 0. A negative one passes
  // here and is set to 0 by the clamp below.
  s.WPLInterval = ok && std::isfinite(interval) && interval < 1e6 ? static_cast<float>(interval) : 0.0f;
  s.WPLFormat = static_cast<int16_t>(clampInt(wholeSetting("WPLFormat", d.WPLFormat), -1, 99));
  ClampWaypointSentenceSettings(s);
  return s;
}

// Values are written as given, without clamping; the next read brings them into range.
bool SaveWaypointSentenceSettings(const WaypointSentenceSettings& s) {
  settings::Batch batch;
  const auto put = [](const char* key, const QString& value) {
    settings::SaveSetting(kApp, kSection, QLatin1String(key), value);
  };
  // In this order, as the section has always been written.
  put("WPLNmea", s.WPLNmea);
  put("WPLDecimals", QString::number(s.WPLDecimals));
  put("WPLNumber", QString::number(s.WPLNumber));
  put("WPLMaxnumber", QString::number(s.WPLMaxnumber));
  put("WPLName", QString::number(s.WPLName));
  put("WPLMaxname", QString::number(s.WPLMaxname));
  put("WPLFillchar", s.WPLFillchar);
  // Two decimals, "." whatever the locale, so the file reads the same after a change of it.
  put("WPLInterval", QString::number(RoundDecimals(s.WPLInterval, 2), 'f', 2));
  put("WPLFormat", QString::number(s.WPLFormat));
  return batch.commit();
}

// The sign is dropped, so the caller must add N, S, E or W. 5.05 degrees with 3 degree digits and
// 2 decimals gives 3.00 minutes, padded to "03.00", and so "00503.00".
QString MinutesPositionText(double degrees, int degreeDigits, int decimals) {
  decimals = std::clamp(decimals, 0, kWplMaxDecimals);
  degrees = std::fabs(degrees);
  double whole = std::floor(degrees);
  double minutes = RoundDecimals((degrees - whole) * 60, decimals);
  // 59.9996 minutes at 3 decimals is a whole degree more, never "60.000".
  if (minutes >= 60) {
    whole += 1;
    minutes = 0;
  }
  QString m = QString::number(minutes, 'f', decimals);
  // The point must be there before the padding, which counts the digits in front of it; without
  // one the search returns -1 and three zeros would be added.
  if (decimals == 0) m += QLatin1Char('.');
  const int intDigits = m.indexOf(QLatin1Char('.'));
  if (intDigits < 2) m.prepend(QString(2 - intDigits, QLatin1Char('0')));
  return QString::number(static_cast<long long>(whole)).rightJustified(degreeDigits, QLatin1Char('0')) + m;
}

QString WaypointSentenceExample(const QString& nmea, int decimals, bool number, long long maxnumber, bool name,
                                int maxname) {
  const QString digits = QStringLiteral("123456789").left(std::clamp(decimals, 0, 9));
  QString text =
      nmea + QStringLiteral(",5224.") + digits + QStringLiteral(",N,00523.") + digits + QStringLiteral(",E,");
  if (number) text += QString::number(maxnumber) + QLatin1Char(' ');
  if (name && number) text += QLatin1Char(' ');
  if (name) text += QString(std::clamp(maxname, 0, 50), QLatin1Char('A'));
  return text;
}

std::optional<QString> BuildWaypointSentence(const WaypointSentenceSettings& settingsIn, int n, double lat, double lon,
                                             const QString& description, const std::optional<QString>& memo,
                                             guidance::PeerIdentifier* sentAs, guidance::WaypointNumbers* numbers,
                                             long long key) {
  // Cleared before the position is tested, so a refused waypoint leaves no result of the previous
  // one behind.
  if (sentAs) *sentAs = {};
  if (!std::isfinite(lat) || !std::isfinite(lon) || std::fabs(lat) > 90 || std::fabs(lon) > 180) return std::nullopt;
  // The name as the layout makes it, or the waypoint's own number when the name gives no
  // identifier of its own. Without the numbers, such a name goes as the running number
  // `number` instead, unless that number stands in front of it already (`numberInFront`).
  const auto nameField = [&](const guidance::IdentifierRule& rule, const QString& number, bool numberInFront) {
    // An empty number means that the waypoint goes by its name or that its key has no number; both
    // continue with the rule below.
    if (numbers) {
      const guidance::PeerIdentifier id = numbers->identifier(key, description, rule);
      if (!id.number.isEmpty()) {
        if (sentAs) *sentAs = id;
        return id.text;
      }
      // A key without a number is left to what follows.
    }
    const QString made = rule.make(description);
    // With the running number in front, the name field may stay mere fill, since that number
    // already tells the waypoints apart.
    if (numberInFront || !guidance::GoesByNumber(description, made)) return made;
    // The text keeps its padding while the number is reported bare: as Furuno's seventh waypoint,
    // five blanks and "7" against "7".
    if (sentAs) *sentAs = {number, number.trimmed(), guidance::NumberedBecause::NoIdentifier};
    return number;
  };
  WaypointSentenceSettings s = settingsIn;
  ClampWaypointSentenceSettings(s);
  // Zero counts as north and east.
  const QString ns = lat >= 0 ? QStringLiteral("N") : QStringLiteral("S");
  const QString ew = lon >= 0 ? QStringLiteral("E") : QStringLiteral("W");
  if (s.WPLFormat == kWplFormatFuruno) {
    // $PFEC,GPwpl,5224.120,N,00523.120,E,HARBOU,,@qWAYPOINT,A,,,,
    QString blank = QStringLiteral(" ");
    // Decimals, name width and fill are fixed here, whatever the settings say. A running number
    // beyond six digits keeps its last six.
    QString text = QStringLiteral("$PFEC,GPwpl,") + MinutesPositionText(lat, 2, 3) + QLatin1Char(',') + ns +
                   QLatin1Char(',') + MinutesPositionText(lon, 3, 3) + QLatin1Char(',') + ew + QLatin1Char(',') +
                   nameField({6, QLatin1Char(' '), false}, QString::number(n).right(6).rightJustified(6), false) +
                   QStringLiteral(",,@q");
    // Only a missing memo gives "WAYPOINT"; one that is present but empty does not.
    if (memo)
      text += FormatNmeaName(*memo, 16, blank).trimmed();
    else
      text += QStringLiteral("WAYPOINT");
    // This layout ends without a checksum. Both other formats share the code below.
    return text + QStringLiteral(",A,,,,\r\n");
  }
  // $GPWPL,5224.12,N,00523.12,E,03 ,HARBOUR*hh
  QString text = s.WPLNmea + QLatin1Char(',') + MinutesPositionText(lat, 2, s.WPLDecimals) + QLatin1Char(',') + ns +
                 QLatin1Char(',') + MinutesPositionText(lon, 3, s.WPLDecimals) + QLatin1Char(',') + ew +
                 QLatin1Char(',');
  // Padded to the digits of the greatest number: 3 with a greatest number of 99 gives "03". A
  // longer number is not cut.
  const QString number = QString::number(n).rightJustified(digitCount(s.WPLMaxnumber), QLatin1Char('0'));
  if (s.WPLNumber) text += number + QLatin1Char(' ');
  if (s.WPLNumber && s.WPLName) text += QLatin1Char(',');
  if (s.WPLName) {
    // An empty fill is allowed in the settings, but the rule needs one character, so a blank
    // stands in.
    const QString fill = s.WPLFillchar.isEmpty() ? QStringLiteral(" ") : s.WPLFillchar;
    text += nameField({s.WPLMaxname, fill.at(0), false}, number, s.WPLNumber != 0);
  }
  // The checksum covers the finished text, so nothing may be added to it afterwards except the
  // line end.
  return AppendNmeaChecksum(text) + QStringLiteral("\r\n");
}

int WaypointSentencePauseMs(const WaypointSentenceSettings& s) {
  // Furuno waits a fixed second and ignores the interval set by the user.
  if (s.WPLFormat == kWplFormatFuruno) return 1000;
  if (!std::isfinite(s.WPLInterval) || s.WPLInterval <= 0) return 0;
  const double ms = std::round(double(s.WPLInterval) * 1000);
  // Capped because converting a double beyond the range of int is undefined; 2.5 seconds simply
  // gives 2500.
  return ms >= std::numeric_limits<int>::max() ? std::numeric_limits<int>::max() : static_cast<int>(ms);
}

std::optional<int> WaypointSentenceLimit(const WaypointSentenceSettings& s) {
  // The Furuno layout carries no number; the others stop at the greatest number.
  if (s.WPLFormat == kWplFormatFuruno || !s.WPLNumber) return std::nullopt;
  // The settings may arrive unclamped here, so a greatest number of 0 still lets one waypoint
  // through.
  return std::max<int32_t>(s.WPLMaxnumber, 1);
}

QString WaypointSentenceTrailer(const WaypointSentenceSettings& s) {
  return s.WPLFormat == kWplFormatFuruno ? QStringLiteral("$PFEC,GPxfr,CTL,E\r\n") : QString();
}

}  // namespace bw
