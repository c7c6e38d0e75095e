// A chart plotter's recording (depth, speed through water, log, water temperature, heading,
// apparent wind, satellites) through the dispatcher with the instrument windows open,
// against gpsd's decoding of the same recording (the .chk file: one JSON report after the
// line it followed; speeds there in metres per second) and against the sentences' own
// fields where gpsd reports nothing.
#include <gtest/gtest.h>

#include <QFile>
#include <QFrame>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <complex>
#include <map>

#include "../nmea/nmeatestsupport.h"
#include "commalocale.h"
#include "guidance/gpsinstr.h"
#include "guidance/gpsstatus.h"
#include "guidance/gpsswind.h"
#include "nmea/fixcurrency.h"
#include "store/numbers.h"
#include "testsupport.h"

namespace bw {
namespace {

constexpr double kKnot = 1852.0 / 3600.0;  // metres per second
constexpr double kPi = 3.14159265358979323846;

QStringList chkLines(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return {};
  QStringList out;
  for (QString line : QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) out << line;
  }
  return out;
}

double shown(QWidget* w, const QString& name) {
  auto* l = w->findChild<QLabel*>(name);
  return l ? Val(l->text()) : std::nan("");
}
double shown(QWidget* w, const char* name) { return shown(w, QLatin1String(name)); }

double angleGap(double a, double b) { return std::remainder(a - b, 360.0); }

// Digits after the decimal separator of a label's figure.
int decimalsShown(QWidget* w, const char* name) {
  auto* l = w->findChild<QLabel*>(QLatin1String(name));
  if (!l) return 99;
  const QString t = l->text();
  const qsizetype point = std::max(t.indexOf(QLatin1Char('.')), t.indexOf(QLatin1Char(',')));
  if (point < 0) return 0;
  int digits = 0;
  while (point + 1 + digits < t.size() && t.at(point + 1 + digits).isDigit()) ++digits;
  return digits;
}

// True wind by complex numbers: a wind from direction d at speed s is s·e^(i·d); the boat's
// motion adds a head wind from its heading, which the true wind lacks.
std::pair<double, double> vectorTrueWind(double apparentFrom, double apparentSpeed, double heading, double stw) {
  const std::complex<double> t =
      std::polar(apparentSpeed, apparentFrom * kPi / 180) - std::polar(stw, heading * kPi / 180);
  double dir = std::arg(t) * 180 / kPi;
  if (dir < 0) dir += 360;
  return {dir, std::abs(t)};
}

QString field(const QString& line, int n) {
  return line.section(QLatin1Char('*'), 0, 0).section(QLatin1Char(','), n, n);
}

TEST(CommaLocale, InForce) { test::ExpectCommaLocaleWhenAsked(); }

TEST(InstrumentRealData, ChartPlotterLogOnThePanelWindWindowAndSatelliteStatus) {
  const QString chk = test::realData(QStringLiteral("nmea/gpsd/bundg_zeus_9.log.chk"));
  BW_REQUIRE_REALDATA(chk);
  test::ResetNmeaState();
  const char* talkers[] = {"$GP", "$SD", "$IN", "$EC", "$WI", "$II"};
  for (int t = 0; t < 6; ++t) test::SetTalker(t, talkers[t]);
  shared().mainwin.TripStartTime = FixCurrencyNow();
  nmea::NmeaInput input;
  gpsinstr panel;
  gpsswind wind;
  gpsstatus status;
  wind.findChild<QRadioButton*>(QStringLiteral("wt"))->setChecked(true);

  QString vhw, mwv, mtw, depthLine, last;
  double firstLog = -1, lastLog = 0, transducerOffset = 0;
  int depths = 0, winds = 0, skies = 0, sentences = 0;
  double mwdDirGap = 0, mwdDirBias = 0, mwdSpeedGap = 0;
  int mwd = 0;
  for (const QString& line : chkLines(chk)) {
    if (!line.startsWith(QLatin1Char('{'))) {
      input.HandleLine(line);
      ++sentences;
      last = line;
      const QString id = line.mid(3, 3);
      if (id == QLatin1String("VHW")) vhw = line;
      if (id == QLatin1String("MWV") && field(line, 2) == QLatin1String("R")) mwv = line;
      if (id == QLatin1String("MTW")) mtw = line;
      if (id == QLatin1String("DPT") || id == QLatin1String("DBT")) depthLine = line;
      if (id == QLatin1String("DPT")) transducerOffset = Val(field(line, 2));
      if (id == QLatin1String("DBT") || id == QLatin1String("DBS")) transducerOffset = 0;
      if (id == QLatin1String("VLW")) {
        lastLog = Val(field(line, 3));
        if (firstLog < 0) firstLog = lastLog;
      }
      continue;
    }
    const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
    const QString cls = o.value(QLatin1String("class")).toString();
    if (cls == QLatin1String("TPV")) {
      panel.Timer1_Timer();
      wind.Timer1_Timer();
      if (o.contains(QLatin1String("depth"))) {
        // gpsd counts from the transducer; DPT's depth here adds the offset to the surface.
        EXPECT_NEAR(shown(&panel, "Label2(8)"), o.value(QLatin1String("depth")).toDouble() + transducerOffset, 0.051)
            << last.toStdString();
        // Feet as the sounder gives them (DBT), or the surface depth of DPT in feet.
        const double feet = depthLine.mid(3, 3) == QLatin1String("DBT")
                                ? Val(field(depthLine, 1))
                                : (Val(field(depthLine, 1)) + Val(field(depthLine, 2))) / 0.3048;
        EXPECT_NEAR(shown(&panel, "Label2(0)"), feet, 0.051) << last.toStdString();
        ++depths;
      }
      if (o.contains(QLatin1String("wangler")) && !vhw.isEmpty()) {
        // Apparent wind: the panel's direction less its heading is gpsd's relative angle.
        const double heading = shown(&panel, "Label2(3)");
        const double apparent = shown(&panel, "Label2(5)");
        EXPECT_NEAR(angleGap(apparent - heading, o.value(QLatin1String("wangler")).toDouble()), 0, 0.06)
            << last.toStdString();
        // The headings and the wind angle come with one decimal, and so does their sum: a
        // direction reckoned in single precision shows as 306.6, not as 306.59998.
        for (const char* name : {"Label2(2)", "Label2(3)", "Label2(5)"})
          EXPECT_LE(decimalsShown(&panel, name), 1) << name << " " << last.toStdString();
        const double knots = o.value(QLatin1String("wspeedr")).toDouble() / kKnot;
        EXPECT_NEAR(shown(&panel, "Label2(7)"), knots, 0.1) << last.toStdString();

        // True wind: against a vector computation from the sentences' own fields, to the
        // panel's whole degrees and knots.
        const double stw = Val(field(vhw, 5)), hm = Val(field(vhw, 3));
        const auto [dir, speed] =
            vectorTrueWind(NormaliseDegrees(hm + Val(field(mwv, 1))), Val(field(mwv, 3)), hm, stw);
        EXPECT_LE(std::fabs(angleGap(shown(&panel, "Label2(10)"), dir)), 0.51) << last.toStdString();
        EXPECT_NEAR(shown(&panel, "Label2(12)"), speed, 0.51) << last.toStdString();
        EXPECT_EQ(shown(&wind, "w(1)"), shown(&panel, "Label2(12)")) << last.toStdString();

        // And loosely against the instrument's own true wind (MWD), which is damped.
        if (o.contains(QLatin1String("wanglem"))) {
          const double gap = angleGap(shown(&panel, "Label2(10)"), o.value(QLatin1String("wanglem")).toDouble());
          mwdDirGap += std::fabs(gap);
          mwdDirBias += gap;
          mwdSpeedGap += std::fabs(shown(&panel, "Label2(12)") - o.value(QLatin1String("wspeedt")).toDouble() / kKnot);
          ++mwd;
        }
        // Heading and speed through water as the VHW sentence gives them.
        EXPECT_NEAR(shown(&panel, "Label2(2)"), Val(field(vhw, 1)), 1e-4);
        EXPECT_NEAR(heading, hm, 1e-4);
        EXPECT_NEAR(shown(&panel, "Label2(4)"), stw, 1e-4);
        // The plotter sends its water temperature empty: no value is shown, not 0.0 °C.
        if (field(mtw, 1).isEmpty())
          EXPECT_EQ(panel.findChild<QLabel*>(QStringLiteral("Label2(1)"))->text(), QStringLiteral("--"));
        else
          EXPECT_NEAR(shown(&panel, "Label2(1)"), Val(field(mtw, 1)), 0.051);
        // The trip distance is what the log ran since the first VLW.
        EXPECT_NEAR(shown(&panel, "Label2(13)"), lastLog - firstLog, 0.0051) << last.toStdString();
        ++winds;
      }
    } else if (cls == QLatin1String("SKY")) {
      status.Timer1_Timer();
      if (o.contains(QLatin1String("hdop")) && last.mid(3, 3) == QLatin1String("GSA"))
        EXPECT_NEAR(shown(&status, "hdop"), o.value(QLatin1String("hdop")).toDouble(), 1e-4);
      if (o.contains(QLatin1String("pdop")) && last.mid(3, 3) == QLatin1String("GSA"))
        EXPECT_NEAR(shown(&status, "pdop"), o.value(QLatin1String("pdop")).toDouble(), 1e-4);
      const QJsonArray sats = o.value(QLatin1String("satellites")).toArray();
      if (sats.isEmpty()) continue;
      // Every satellite gpsd lists is on the window: its number box, its place on the sky
      // plot and its bar.
      std::map<int, int> slotOfPrn;
      for (int i = 0; i < gpsstatus::kBars; ++i) {
        auto* bar = status.findChild<QFrame*>(QStringLiteral("svbar(%1)").arg(i));
        if (bar->isVisibleTo(&status)) slotOfPrn[int(shown(&status, QStringLiteral("svnr(%1)").arg(i)))] = i;
      }
      EXPECT_EQ(int(slotOfPrn.size()), std::min<int>(int(sats.size()), 12)) << last.toStdString();
      const auto& markers = status.skyPlot()->markers();
      for (const QJsonValue& v : sats) {
        const QJsonObject s = v.toObject();
        const int prn = s.value(QLatin1String("PRN")).toInt();
        ASSERT_EQ(slotOfPrn.count(prn), 1u) << prn;
        const int slot = slotOfPrn[prn];
        auto* bar = status.findChild<QFrame*>(QStringLiteral("svbar(%1)").arg(slot));
        EXPECT_NEAR(bar->height() * 15, s.value(QLatin1String("ss")).toDouble() * 6, 15) << prn;
        const double el = s.value(QLatin1String("el")).toDouble(), az = s.value(QLatin1String("az")).toDouble();
        const double f = (90 - el) / 90 * 1400;
        bool placed = false;
        for (const SkyPlot::Marker& mk : markers)
          if (mk.prn == prn) {
            placed = true;
            EXPECT_NEAR(mk.x, 1520 + f * std::sin(az * kPi / 180), 0.1) << prn;
            EXPECT_NEAR(mk.y, 1520 - f * std::cos(az * kPi / 180), 0.1) << prn;
            EXPECT_EQ(mk.tracked, s.value(QLatin1String("ss")).toDouble() >= 1) << prn;
          }
        EXPECT_TRUE(placed) << prn;
      }
      ++skies;
    }
  }
  EXPECT_GT(depths, 100);
  EXPECT_GT(winds, 100);
  EXPECT_GT(skies, 100);
  EXPECT_GT(lastLog - firstLog, 0.2);
  ASSERT_GT(mwd, 100);
  // Our true wind against the instrument's: no bias, a few degrees and about a knot apart.
  EXPECT_LT(mwdDirGap / mwd, 8.0);
  EXPECT_LT(std::fabs(mwdDirBias / mwd), 2.0);
  EXPECT_LT(mwdSpeedGap / mwd, 1.5);
  EXPECT_GT(sentences, 4000);
}

}  // namespace
}  // namespace bw
