// Every number field of the set-up windows and the zoom window, as one table: each takes the
// number typed ("." or "," as its point, whichever the locale writes) up to its edges, and
// refuses a letter, an empty box where it means nothing, a huge, a negative or a zero number
// beyond its range in words that name it, the window staying open with the text and nothing
// stored.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTest>
#include <cmath>
#include <functional>
#include <memory>

#include "app/gpszoom.h"
#include "appwindow.h"
#include "typefield.h"
#include "store/setup/setupwindows.h"
#include "store/state.h"

namespace bw {
namespace {

struct Field {
  const char* window;  // gpssetup, gpsdev, gpscolor, gpsgset, gpszoom
  const char* field;
  const char* ok;
  const char* refusal;  // the message of every refused text
  double low, high;     // the edges, both taken
  bool whole;
  const char* empty;  // what an empty box stands for ("" when it is refused)
  std::function<double()> stored;
};

std::unique_ptr<QWidget> OpenWindow(const char* name) {
  const QString n = QLatin1String(name);
  std::unique_ptr<QWidget> w;
  if (n == QLatin1String("gpssetup")) w = std::make_unique<gpssetup>();
  if (n == QLatin1String("gpsdev")) w = std::make_unique<gpsdev>();
  if (n == QLatin1String("gpscolor")) w = std::make_unique<gpscolor>();
  if (n == QLatin1String("gpsgset")) w = std::make_unique<gpsgset>();
  if (n == QLatin1String("gpszoom")) w = std::make_unique<gpszoom>();
  w->show();
  return w;
}

// The field's box: a line edit, or the line edit of an editable combo box.
QLineEdit* Box(QWidget* w, const char* name) {
  if (auto* combo = w->findChild<QComboBox*>(QLatin1String(name))) return combo->lineEdit();
  return w->findChild<QLineEdit*>(QLatin1String(name));
}


struct SetupNumberFields : ::testing::TestWithParam<QChar> {
  test::AppWindow f;
  SetupNumberFields() {
    shared().settings.DecimalSeparator = GetParam();
    auto& s = shared().settings;
    s.DeviationTable.fill(1);
    s.GraphInterval = {1, 1, 1};
    s.GraphMin = {0, 900, 0};
    s.GraphMax = {30, 1100, 50};
    s.GraphLength = {1, 1, 1};
    s.ViewMargin = 0.25f;
    s.AutoScrollSpeed = 3;
    // A navigation set-up that passes as it loads.
    s.GridDistance = 1;
    s.PositionDecimals = 3;
    s.ChartAccuracy = 100;
    s.LocalTime = 0;
    s.TestInterval = 1;
    s.Units = QStringLiteral("Nm");
    s.UnitFactor = 1;
    s.PlanSpeed = 5;
    s.Variation = 2;
    s.LogInterval = 1800;
    s.TrackInterval = 60;
    for (auto* w : {&s.WidthWaypoints, &s.WidthRoutes, &s.WidthCurrentTrack, &s.WidthDrawTrack, &s.WidthDrawFix,
                    &s.WidthProximity, &s.WidthPosition, &s.WidthCircles, &s.WidthRadar})
      *w = 2;
  }
  // A number as the user types it, with the decimal point the locale does not write.
  QString otherPoint(double v) const {
    QString t = QString::number(v, 'f', 1);
    return GetParam() == u'.' ? t.replace(QLatin1Char('.'), QLatin1Char(',')) : t;
  }
  // The refusal as the user reads it: the range's numbers with the locale's decimal point.
  QString refusalAsShown(const char* refusal) const {
    QString t = QString::fromUtf8(refusal);
    const qsizetype from = t.lastIndexOf(QLatin1String(" from "));
    if (from < 0) return t;
    QString range = t.mid(from);
    range.replace(QRegularExpression(QStringLiteral("(\\d)\\.(\\d)")), QStringLiteral("\\1") + GetParam() + QStringLiteral("\\2"));
    return t.left(from) + range;
  }
  QString typed(double v) const { return QString::number(v, 'g', 15).replace(QLatin1Char('.'), GetParam()); }
};

TEST_P(SetupNumberFields, EachTakesWhatItCanHoldAndNamesTheRest) {
  auto& s = shared().settings;
  std::vector<Field> fields = {
      {"gpssetup", "griddist", "Command1", "Grid distance must be a number from 0.01 to 9999.", 0.01, 9999, false, "",
       [&] { return double(s.GridDistance); }},
      {"gpssetup", "decimals", "Command1", "Decimals must be a whole number from 0 to 8.", 0, 8, true, "2",
       [&] { return double(s.PositionDecimals); }},
      {"gpssetup", "accuracy", "Command1", "Track accuracy (pixels) must be a whole number from 0 to 32767.", 0, 32767,
       true, "100", [&] { return double(s.ChartAccuracy); }},
      {"gpssetup", "offset", "Command1", "Local time (UTC+) must be a whole number from -12 to 14.", -12, 14, true, "0",
       [&] { return double(s.LocalTime); }},
      {"gpssetup", "testrate", "Command1", "Testfile input must be a whole number from 1 to 100.", 1, 100, true, "",
       [&] { return double(s.TestInterval); }},
      {"gpssetup", "vspeed", "Command1", "Speed must be a number from 0 to 999.", 0, 999, false, "",
       [&] { return double(s.PlanSpeed * s.UnitFactor); }},
      {"gpssetup", "variation", "Command1", "Variation must be a number from -180 to 180.", -180, 180, false, "",
       [&] { return double(s.Variation); }},
      {"gpssetup", "loginterval", "Command1", "Log interval (seconds) must be a whole number from 1 to 32767.", 1,
       32767, true, "", [&] { return double(s.LogInterval); }},
      {"gpssetup", "interval", "Command1", "Track interval must be a whole number from 1 to 32767.", 1, 32767, true, "",
       [&] { return double(s.TrackInterval); }},
      {"gpssetup", "EditMargin", "Command1", "Margin must be a number from 0.1 to 0.4.", 0.1, 0.4, false, "",
       [&] { return double(s.ViewMargin); }},
      {"gpssetup", "EditAutoScroll", "Command1", "Auto scroll speed must be a whole number from 1 to 200.", 1, 200,
       true, "", [&] { return double(s.AutoScrollSpeed); }},
      // Any number from 10 to 800, requested as a whole percent (-1 fits the chart).
      {"gpszoom", "factor", "ok", "Zoomfactor must be a number from 10 to 800, or -1 to fit the chart in the window.",
       10, 800, false, "",
       [] { return double(shared().chart.ZoomRequest); }},
  };
  const char* const rows[9] = {"Waypoints", "Routes", "Tracks", "Drawn track", "Drawn fix", "Proximity/Zones",
                               "Position",  "Circles/Heading", "Radar"};
  const char* const boxes[9] = {"width_wps", "width_rts", "width_ctr", "width_dtr", "width_dfx",
                                "width_wpp", "width_pos", "width_cir", "width_rdr"};
  int32_t SettingsMirrors::* const widths[9] = {
      &SettingsMirrors::WidthWaypoints, &SettingsMirrors::WidthRoutes,    &SettingsMirrors::WidthCurrentTrack,
      &SettingsMirrors::WidthDrawTrack, &SettingsMirrors::WidthDrawFix,   &SettingsMirrors::WidthProximity,
      &SettingsMirrors::WidthPosition,  &SettingsMirrors::WidthCircles,   &SettingsMirrors::WidthRadar};
  std::vector<std::string> texts;  // the messages and names built below live as long as the table
  texts.reserve(80);
  const auto keep = [&texts](const QString& t) { return texts.emplace_back(t.toStdString()).c_str(); };
  for (int i = 0; i < 9; ++i)
    fields.push_back({"gpscolor", boxes[i], "Command1",
                      keep(QStringLiteral("Width (%1) must be a whole number from 1 to 50.").arg(QLatin1String(rows[i]))),
                      1, 50, true, "", [&s, m = widths[i]] { return double(s.*m); }});
  for (int i = 0; i < 16; ++i)
    fields.push_back({"gpsdev", keep(QStringLiteral("Text1(%1)").arg(i)), "Command1",
                      keep(QString::fromUtf8("Deviation at %1° must be a number from -360 to 360.")
                               .arg(QString::number(i * 22.5))),
                      -360, 360, false, "0", [&s, i] { return double(s.DeviationTable[size_t(i)]); }});
  const char* const graphs[3] = {"Temperature", "Barograph", "Depth"};
  for (int g = 0; g < 3; ++g) {
    const auto graphField = [&](const char* box, const char* label, double low, double high, const char* empty,
                                std::function<double()> stored) {
      fields.push_back({"gpsgset", keep(QStringLiteral("%1(%2)").arg(QLatin1String(box)).arg(g)), "c_ok",
                        keep(QStringLiteral("%1 (%2) must be a whole number from %3 to %4.")
                                 .arg(QLatin1String(label), QLatin1String(graphs[g]))
                                 .arg(low)
                                 .arg(high)),
                        low, high, true, empty, std::move(stored)});
    };
    graphField("interval", "Interval", 1, 1440, "1", [&s, g] { return double(s.GraphInterval[size_t(g)]); });
    graphField("period", "Period", 1, 8760, "24", [&s, g] { return double(s.GraphLength[size_t(g)]); });
  }

  for (const Field& fl : fields) {
    SCOPED_TRACE(std::string(fl.window) + " " + fl.field);
    const SettingsMirrors before = s;
    std::unique_ptr<QWidget> w = OpenWindow(fl.window);
    QLineEdit* box = Box(w.get(), fl.field);
    auto* ok = w->findChild<QPushButton*>(QLatin1String(fl.ok));
    ASSERT_TRUE(box && ok);
    const double stored = fl.stored();
    // Refused: the window stays with the text, and nothing is stored or requested.
    QStringList refused = {QStringLiteral("1x"), QStringLiteral("99999999999999999999"),
                           typed(fl.high + (fl.whole ? 1 : fl.high / 100)),
                           typed(fl.low - (fl.whole ? 1 : std::max(fl.low / 100, 0.01)))};
    // Just beyond each end.
    const double step = fl.whole ? 1 : 0.001;
    refused << typed(fl.high + step) << typed(fl.low - step);
    if (QLatin1String(fl.empty).isEmpty()) refused << QString();
    if (fl.whole) refused << otherPoint(fl.low + 0.5);
    // -1 fits the chart in the zoom window.
    if (fl.low > 0 && QLatin1String(fl.field) != QLatin1String("factor")) refused << QStringLiteral("-1");
    // A zero the window names in words of its own is refused all the same (below).
    const bool zeroOwnWords = QLatin1String(fl.field) == QLatin1String("griddist") ||
                              QLatin1String(fl.field) == QLatin1String("testrate") ||
                              QLatin1String(fl.field) == QLatin1String("loginterval") ||
                              QLatin1String(fl.field) == QLatin1String("interval") ||
                              QLatin1String(fl.field).startsWith(QLatin1String("interval(")) ||
                              QLatin1String(fl.field).startsWith(QLatin1String("period("));
    const bool emptyOwnWords = QLatin1String(fl.field) == QLatin1String("griddist") ||
                               QLatin1String(fl.field) == QLatin1String("loginterval") ||
                               QLatin1String(fl.field) == QLatin1String("vspeed") ||
                               QLatin1String(fl.field) == QLatin1String("variation") ||
                               QLatin1String(fl.field) == QLatin1String("factor");
    const bool letterOwnWords = QLatin1String(fl.field) == QLatin1String("griddist") ||
                                QLatin1String(fl.field) == QLatin1String("vspeed") ||
                                QLatin1String(fl.field) == QLatin1String("variation");
    if (fl.low > 0) refused << QStringLiteral("0");
    for (const QString& text : refused) {
      SCOPED_TRACE(text.toStdString());
      f.sink.clear();
      test::TypeIntoField(box, text);
      QTest::mouseClick(ok, Qt::LeftButton);
      QCoreApplication::processEvents();
      ASSERT_EQ(f.sink.messages.size(), 1u);
      const bool ownWords = (text == QLatin1String("0") && zeroOwnWords) || (text.isEmpty() && emptyOwnWords) ||
                            (text == QLatin1String("1x") && letterOwnWords) ||
                            (QLatin1String(fl.field) == QLatin1String("factor") && text == QLatin1String("0"));
      if (!ownWords) EXPECT_EQ(f.sink.lastText(), refusalAsShown(fl.refusal));
      EXPECT_EQ(box->text(), text) << "the box keeps what was typed";
      EXPECT_TRUE(w->isVisible()) << "the window stays open";
      EXPECT_EQ(fl.stored(), stored) << "nothing stored";
      EXPECT_EQ(s, before);
    }
    // Taken: each edge, an in-range number with the other decimal point, and an empty box
    // where it stands for a value.
    std::vector<std::pair<QString, double>> taken = {{typed(fl.low), fl.low}, {typed(fl.high), fl.high}};
    const double mid = fl.whole ? std::floor((fl.low + fl.high) / 2) : (fl.low + fl.high) / 2;
    const QString midText = otherPoint(mid);
    taken.emplace_back(midText, QString(midText).replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
    if (!QLatin1String(fl.empty).isEmpty()) taken.emplace_back(QString(), QByteArray(fl.empty).toDouble());
    for (const auto& [text, value] : taken) {
      SCOPED_TRACE("taken " + text.toStdString());
      s = before;
      w = OpenWindow(fl.window);
      box = Box(w.get(), fl.field);
      ok = w->findChild<QPushButton*>(QLatin1String(fl.ok));
      f.sink.clear();
      test::TypeIntoField(box, text);
      QTest::mouseClick(ok, Qt::LeftButton);
      QCoreApplication::processEvents();
      EXPECT_TRUE(f.sink.messages.empty()) << f.sink.lastText().toStdString();
      EXPECT_NEAR(fl.stored(), value, 1e-4);
    }
    s = before;
    shared().chart.ZoomRequest = 0;
  }
}

INSTANTIATE_TEST_SUITE_P(PointAndCommaLocales, SetupNumberFields, ::testing::Values(QChar(u'.'), QChar(u',')));

}  // namespace
}  // namespace bw
