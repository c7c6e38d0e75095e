// The zoom window, the description window and the start-up tip.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "app/formtip.h"
#include "app/gpszoom.h"
#include "app/zoomfactor.h"
#include "appwindow.h"
#include "chartview/gpsdescr.h"
#include "platform/help/help.h"
#include "windowbuttons.h"

namespace bw {
namespace {

using test::AppWindow;
using Kind = ZoomAnswer::Kind;

TEST(ZoomFactor, OkReadsRoundsAndKeepsToTheDrawableRange) {
  struct Case {
    const char* text;
    Kind kind;
    int percent;
  };
  // The range is checked on the number as typed, before rounding: 9.6 would round to 10 and 800.01
  // to 800, yet both are refused, while 799.5 lies inside and becomes 800. In the same way 0.4 is
  // out of range, not the 0 that counts as no factor. Below 10 only exactly -1 passes, and text
  // before or after the digits, as in "x25" or "150%", spoils the number.
  const Case cases[] = {
      {"33", Kind::Request, 33},       {"305", Kind::Request, 305},     {"-1", Kind::Request, -1},
      // A number within 10 to 800 is requested as its whole percent, a half to the even one.
      {"12.5", Kind::Request, 12},     {"13,5", Kind::Request, 14},     {"9.6", Kind::OutOfRange, 0},
      {"9.99", Kind::OutOfRange, 0},   {"10.4", Kind::Request, 10},     {"799.5", Kind::Request, 800},
      {"800.01", Kind::OutOfRange, 0}, {"-1.5", Kind::OutOfRange, 0},
      {"800", Kind::Request, 800},     {"10", Kind::Request, 10},       {"150%", Kind::OutOfRange, 0},
      {"12,0", Kind::Request, 12},     {"0", Kind::NoFactor, 0},        {"", Kind::NoFactor, 0},
      {"x25", Kind::OutOfRange, 0},
      {"2", Kind::OutOfRange, 0},   {"801", Kind::OutOfRange, 0},   {"-5", Kind::OutOfRange, 0},
      {"0.4", Kind::OutOfRange, 0}, {"40000", Kind::OutOfRange, 0}, {"1e12", Kind::OutOfRange, 0},
  };
  for (const Case& c : cases) {
    const ZoomAnswer a = AcceptZoomText(QLatin1String(c.text));
    EXPECT_EQ(a.kind, c.kind) << c.text;
    // The percent is compared only for a request; the 0 in the other rows is a filler and promises
    // nothing about a refused answer.
    if (c.kind == Kind::Request) EXPECT_EQ(a.percent, c.percent) << c.text;
  }
}

TEST(ZoomFactor, StepsAndTheFieldOfAZoomFactor) {
  EXPECT_EQ(ZoomFieldText(0.333f), QStringLiteral("33"));
  EXPECT_EQ(ZoomFieldText(1.0f), QStringLiteral("100"));
  // A step is 5, taken only while the result stays above zero: 7 gives 2, but 5 would give 0 and
  // so stays 5. The steps do not keep to the range Ok accepts, since 2 is refused there.
  EXPECT_EQ(ZoomStepDown(QStringLiteral("5")), QStringLiteral("5"));
  EXPECT_EQ(ZoomStepDown(QStringLiteral("7")), QStringLiteral("2"));
  EXPECT_EQ(ZoomStepUp(QStringLiteral("300")), QStringLiteral("305"));
  // Text that is no number steps up as if it were 0.
  EXPECT_EQ(ZoomStepUp(QStringLiteral("abc")), QStringLiteral("5"));
}

TEST(ZoomFactor, EitherDecimalPointAndTheTextKeptAsTyped) {
  AppWindow f;
  // The comma is the separator set, yet a point must still be read as a decimal mark: "12.0" is
  // 12, not 120.
  shared().settings.DecimalSeparator = QLatin1Char(',');
  ZoomAnswer a = AcceptZoomText(QStringLiteral("12.0"));
  EXPECT_EQ(a.kind, Kind::Request);
  EXPECT_EQ(a.percent, 12);
  a = AcceptZoomText(QStringLiteral("12,5"));
  EXPECT_EQ(a.kind, Kind::Request);
  EXPECT_EQ(a.percent, 12) << "rounded, a half to the even percent";
  EXPECT_EQ(a.text, QStringLiteral("12,5"));
}

TEST(ZoomWindow, LoadsFromTheZoomFactorAndAnswersOkAndCancel) {
  AppWindow f;
  // The chart keeps its zoom as a fraction, while the field and ZoomRequest are in percent: 0.333
  // shows as 33.
  shared().chart.ZoomFactor = 0.333f;
  gpszoom z;
  z.show();
  EXPECT_EQ(z.windowTitle(), QStringLiteral("Zoomfactor"));
  EXPECT_EQ(z.factor()->currentText(), QStringLiteral("33"));
  ASSERT_EQ(z.factor()->count(), 10);
  EXPECT_EQ(z.factor()->itemText(0), QStringLiteral("25"));
  EXPECT_EQ(z.factor()->itemText(9), QStringLiteral("300"));
  EXPECT_EQ(help::HelpContext(&z), 1055);

  z.factor()->setEditText(QString());
  z.findChild<QPushButton*>(QStringLiteral("ok"))->click();
  ASSERT_EQ(f.sink.messages.size(), 1u);
  EXPECT_EQ(f.sink.messages[0].text, QStringLiteral("No factor"));
  EXPECT_EQ(f.sink.messages[0].icon, ui::Icon::Information);
  EXPECT_TRUE(z.isVisible());

  z.factor()->setEditText(QStringLiteral("abc"));
  z.findChild<QPushButton*>(QStringLiteral("ok"))->click();
  ASSERT_EQ(f.sink.messages.size(), 2u);
  EXPECT_EQ(f.sink.messages[1].text,
            QStringLiteral("Zoomfactor must be a number from 10 to 800, or -1 to fit the chart in the window."));
  EXPECT_EQ(z.factor()->currentText(), QStringLiteral("abc"));
  EXPECT_TRUE(z.isVisible());
  // Neither refused Ok has left a request behind, and the window has stayed open with the text for
  // the user to correct.
  EXPECT_EQ(shared().chart.ZoomRequest, 0);

  z.factor()->setEditText(QStringLiteral("300"));
  // The button changes only the field, from 300 to 305; the request is written by the Ok that
  // follows.
  z.findChild<QPushButton*>(QStringLiteral("scaleplus"))->click();
  z.findChild<QPushButton*>(QStringLiteral("ok"))->click();
  EXPECT_EQ(shared().chart.ZoomRequest, 305);
  EXPECT_FALSE(z.isVisible());

  // A typed factor is taken as typed, never completed from the list ("10" is not "100").
  gpszoom typed;
  typed.show();
  // The field opens filled from the zoom factor, so it is emptied first, or the typed digits would
  // join those already there.
  typed.factor()->lineEdit()->clear();
  QTest::keyClicks(typed.factor()->lineEdit(), QStringLiteral("10"));
  QTest::keyClick(typed.factor()->lineEdit(), Qt::Key_Return);
  typed.findChild<QPushButton*>(QStringLiteral("ok"))->click();
  EXPECT_EQ(shared().chart.ZoomRequest, 10);

  // Cancel withdraws a request the chart window has not served yet.
  gpszoom again;
  again.show();
  // The request of 10 from the window before is still pending here, which is what gives the 0
  // expected below its meaning.
  QTest::keyClick(&again, Qt::Key_Escape);
  EXPECT_EQ(shared().chart.ZoomRequest, 0);
}

TEST(ZoomWindow, MenuWaitsForItAndTheToolbarDoesNot) {
  AppWindow f;
  f.w->show();
  bool openDuringCommand = false;
  // The menu command blocks in the window's own event loop, so the look at the window is queued
  // beforehand and runs inside that loop. It must also close the window, or the click below would
  // not return.
  QTimer::singleShot(0, [&] {
    auto* z = f.w->findChild<gpszoom*>(QStringLiteral("gpszoom"));
    openDuringCommand = z && z->isVisible();
    if (z) z->findChild<QPushButton*>(QStringLiteral("cancel"))->click();
  });
  f.click(QStringLiteral("ch_zoom"));  // returns once the window is closed
  EXPECT_TRUE(openDuringCommand);
  EXPECT_EQ(f.w->findChild<gpszoom*>(QStringLiteral("gpszoom")), nullptr);

  // The toolbar opens the window without waiting, so it can be looked up and checked directly
  // after the call.
  f.w->Toolbar1_ButtonClick(QStringLiteral("but16"));
  auto* z = f.w->findChild<gpszoom*>(QStringLiteral("gpszoom"));
  ASSERT_NE(z, nullptr);
  EXPECT_TRUE(z->isVisible());
  EXPECT_FALSE(z->isModal());
  f.w->Toolbar1_ButtonClick(QStringLiteral("but16"));  // the open one comes forward
  EXPECT_EQ(f.w->findChildren<gpszoom*>().size(), 1);
  z->close();
}

TEST(DescriptionWindow, SizesToItsTextAndClosesOnClickOrAfterTenSeconds) {
  AppWindow f;
  // The guarded pointer turns null when the window is destroyed, which the last check relies on.
  QPointer<gpsdescr> d = gpsdescr::ShowDescription(QStringLiteral("Buoy"), QPoint(100, 120));
  ASSERT_TRUE(d);
  EXPECT_EQ(d->pos(), QPoint(100, 120));
  EXPECT_EQ(d->size(), d->descr()->size());
  EXPECT_EQ(d->Timer1()->interval(), 10000);
  EXPECT_TRUE(d->Timer1()->isSingleShot());
  const int firstWidth = d->width();
  QTest::qWait(20);
  // Taken after a short wait, so that a timer restarted by the second text would show: its
  // remaining time would jump back towards 10000, above this value.
  const int left = d->Timer1()->remainingTime();
  // A second text replaces the first in the same window; the ten seconds run on.
  EXPECT_EQ(gpsdescr::ShowDescription(QStringLiteral("North cardinal buoy at the entrance"), QPoint(10, 10)), d.data());
  EXPECT_GT(d->width(), firstWidth);
  EXPECT_EQ(d->size(), d->descr()->size());
  EXPECT_LE(d->Timer1()->remainingTime(), left);
  QTest::mouseClick(d->descr(), Qt::LeftButton);
  // The click only schedules the deletion. No event loop runs here to carry it out, so the
  // deferred deletes are delivered by hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(d);
}

TEST(TipWindow, ClosingStoresTheCheckBoxButNotTheMenuMark) {
  AppWindow f;
  shared().settings.ShowTip = true;
  {
    // The tip is on the stack although it has a parent; the block ends its life before the main
    // window's, so the parent does not delete it a second time.
    FormTip tip(f.w.get());
    tip.show();
    EXPECT_EQ(tip.windowTitle(), QStringLiteral("Brimwave Pro Tip!"));
    EXPECT_TRUE(tip.CheckShowTip()->isChecked());
    tip.CheckShowTip()->setChecked(false);
    tip.findChild<QPushButton*>(QStringLiteral("ButtonOk"))->click();
  }
  EXPECT_FALSE(shared().settings.ShowTip);
  // The menu mark still shows the old state: the stored setting and the mark are now different,
  // and closing the tip does not bring them together.
  EXPECT_TRUE(f.item(QStringLiteral("MenuTip"))->isChecked());
  {
    FormTip tip(f.w.get());  // a new opening starts ticked; the close box stores it too
    tip.show();
    tip.close();
  }
  // The setting was false before this opening, so closing the tip with its box untouched turns it
  // on again.
  EXPECT_TRUE(shared().settings.ShowTip);
}

// The tip names no default or cancel button: Enter and Esc leave it open, its Ok closes it.
TEST(TipWindow, EnterAndEscPressNothing) {
  AppWindow f;
  test::CheckDialogKeys({"FormTip", [] { return new FormTip; }, "CheckShowTip", {}, {}});
}

}  // namespace
}  // namespace bw
