// The main window's caption as the user reads it through a morning of windows opened,
// maximised, restored and closed while an alarm comes and goes: the program's name, the
// child window maximised into the area as "[name]", and "***" around it only while an alarm
// lasts. Nothing of a closed window or an ended alarm stays behind.
#include <gtest/gtest.h>

#include <QAction>
#include <QDateTime>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <functional>

#include "appwindow.h"
#include "guidance/gpsgoto.h"
#include "nmea/fixcurrency.h"
#include "platform/sound/sound.h"
#include "platform/ui/windowcaption.h"
#include "store/state/navwriter.h"
#include "texts/mainwin_texts.h"

namespace bw {
namespace {

const QString kProgram = QStringLiteral("Brimwave Pro 3.3");

// The main window after start-up, its menus shown, the vessel on a current fix.
struct MainCaption {
  sound::ScopedRecordingSound sounds;
  test::AppWindow f;

  MainCaption() {
    SetTexts_gps(f.w.get());
    for (QAction* menu : f.w->menuBar()->actions()) menu->setVisible(true);
    f.w->resize(1100, 800);
    f.w->show();
    auto& s = shared().settings;
    s.SoundEnabled = -1;
    s.GotoAlarmEnabled = true;
    s.GotoAlarmDistance = 0.1f;
    Measured(shared().nav).CurrentLat = 52.5f;
    Measured(shared().nav).CurrentLon = 4.5f;
    RecordFix(shared().nav, FixCurrencyNow());
    // Show log's selection window stands in for the user's choice of the whole log.
    f.w->setWindowOpener(QStringLiteral("gpspllog"), [](const gps::WindowRequest&) {
      shared().mainwin.LogSql = QStringLiteral("SELECT * FROM Log");
    });
  }
  ui::WindowCaption* caption() { return ui::WindowCaption::of(f.w.get()); }
  QString title() { return f.w->windowTitle(); }
  void settle() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
  }
};

struct Step {
  const char* what;
  std::function<void(MainCaption&)> act;
  const char* child;  // the child named in the caption; "" for none
  bool alarm;         // the caption flashes
};

// What the user does.
void Open(MainCaption& m, const char* command) {
  if (QLatin1String(command) == QLatin1String("w_goto")) {
    // A target 30 miles north.
    shared().mainwin.GotoLat = Measured(shared().nav).CurrentLat + 0.5f;
    shared().mainwin.GotoLon = Measured(shared().nav).CurrentLon;
  }
  m.f.click(QLatin1String(command));
}
void Maximise(MainCaption& m, const char* name) { m.f.frame(QLatin1String(name))->showMaximized(); }
void Restore(MainCaption& m, const char* name) { m.f.frame(QLatin1String(name))->showNormal(); }
void Close(MainCaption& m, const char* name) { m.f.frame(QLatin1String(name))->close(); }
void Arrive(MainCaption& m) {
  // The vessel reaches the target; Go to sees it at its next tick.
  Measured(shared().nav).CurrentLat = shared().guidance.GotoTargetLat;
  RecordFix(shared().nav, FixCurrencyNow());
  auto* w = dynamic_cast<gpsgoto*>(m.f.frame(QLatin1String("gpsgoto"))->widget());
  w->Timer1_Timer();
  // The alarm's first flasher tick starts the caption's flashing.
  ASSERT_TRUE(QTest::qWaitFor([&] { return m.caption()->flashing(); }, 5000));
}
void CancelGoto(MainCaption& m) {
  QTest::mouseClick(m.f.frame(QLatin1String("gpsgoto"))->widget()->findChild<QPushButton*>(QStringLiteral("cancel")),
                    Qt::LeftButton);
}

// The caption now, and over two flash phases when an alarm lasts: the expected text, and
// its marked form in turn while the alarm lasts.
void ExpectCaption(MainCaption& m, const Step& step) {
  const QString child = QLatin1String(step.child);
  const QString plain = child.isEmpty() ? kProgram : QStringLiteral("%1 - [%2]").arg(kProgram, child);
  EXPECT_EQ(m.caption()->flashing(), step.alarm);
  QStringList seen{m.title()};
  for (int i = 0; i < 3; ++i) {
    QTest::qWait(ui::WindowCaption::kIntervalMs / 2 + 20);
    seen << m.title();
  }
  for (const QString& t : seen) {
    if (step.alarm)
      EXPECT_TRUE(t == plain || t == ui::WindowCaption::Marked(plain)) << t.toStdString();
    else
      EXPECT_EQ(t.toStdString(), plain.toStdString());
  }
  if (step.alarm) EXPECT_TRUE(seen.contains(ui::WindowCaption::Marked(plain))) << "does not flash";
}

TEST(MainCaption, FollowsTheMaximisedChildAndTheAlarmWithNothingLeftBehind) {
  using A = std::function<void(MainCaption&)>;
  auto open = [](const char* c) { return A([c](MainCaption& m) { Open(m, c); }); };
  auto maximise = [](const char* n) { return A([n](MainCaption& m) { Maximise(m, n); }); };
  auto restore = [](const char* n) { return A([n](MainCaption& m) { Restore(m, n); }); };
  auto close = [](const char* n) { return A([n](MainCaption& m) { Close(m, n); }); };
  const A arrive = [](MainCaption& m) { Arrive(m); };
  const A cancelGoto = [](MainCaption& m) { CancelGoto(m); };

  const struct {
    const char* name;
    std::vector<Step> steps;
  } sequences[] = {
      {"Show log maximised and closed",
       {{"open Show log", open("l_show"), "", false},
        {"maximise it", maximise("gpslshow"), "Show log", false},
        {"close it", close("gpslshow"), "", false}}},
      {"Show log maximised and restored",
       {{"open Show log", open("l_show"), "", false},
        {"maximise it", maximise("gpslshow"), "Show log", false},
        {"restore it", restore("gpslshow"), "", false},
        {"close it", close("gpslshow"), "", false}}},
      {"the morning of the report: an arrival alarm under a maximised Show log",
       {{"open the simulator", open("t_simulate"), "", false},
        {"open Go to", open("w_goto"), "", false},
        {"arrive", arrive, "", true},
        {"open Show log", open("l_show"), "", true},
        {"maximise it", maximise("gpslshow"), "Show log", true},
        {"close it: Go to, where the user came from, takes the maximised place (with its own title bar)",
         close("gpslshow"), "", true},
        {"cancel Go to", cancelGoto, "Simulation", false},
        {"close the simulator", close("gpssimul"), "", false}}},
      {"the alarm ends while a child is maximised",
       {{"open Go to", open("w_goto"), "", false},
        {"open Show log", open("l_show"), "", false},
        {"maximise it", maximise("gpslshow"), "Show log", false},
        {"arrive", arrive, "Show log", true},
        {"cancel Go to", cancelGoto, "Show log", false},
        {"close Show log", close("gpslshow"), "", false}}},
      {"one maximised child after another",
       {{"open Show log", open("l_show"), "", false},
        {"maximise it", maximise("gpslshow"), "Show log", false},
        {"open the simulator, maximised as the area does", open("t_simulate"), "Simulation", false},
        {"close the simulator", close("gpssimul"), "Show log", false},
        {"close Show log", close("gpslshow"), "", false}}},
  };
  for (const auto& sequence : sequences) {
    SCOPED_TRACE(sequence.name);
    MainCaption m;
    m.settle();
    EXPECT_EQ(m.title(), kProgram);
    for (const Step& step : sequence.steps) {
      SCOPED_TRACE(step.what);
      step.act(m);
      if (::testing::Test::HasFatalFailure()) return;
      m.settle();
      ExpectCaption(m, step);
    }
  }
}

}  // namespace
}  // namespace bw
