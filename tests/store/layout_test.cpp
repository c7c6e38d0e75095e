// Window placement, column widths, grid copy and the rescaling of instrument windows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTableWidget>

#include "geodesy/position.h"
#include "platform/settings/settingsstore.h"
#include "store/layout/formlayout.h"
#include "store/state.h"
#include "testsupport.h"

namespace bw {
namespace {

const QString kApp = "GPS";

// A list window as the list windows build it: a grid Grid1 with a heading row.
struct ListWindow : QWidget {
  ListWindow() {
    setObjectName("gpslshow");
    grid = new QTableWidget(3, 4, this);
    grid->setObjectName("Grid1");
    grid->setHorizontalHeaderLabels({"Date", "Time", "Position", "Remarks"});
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) grid->setItem(r, c, new QTableWidgetItem(QString("r%1c%2").arg(r).arg(c)));
    resize(300, 200);
  }
  QTableWidget* grid;
};

class Layout : public ::testing::Test {
 protected:
  void SetUp() override { resetShared(); }
  test::ScopedHome home;
};

TEST_F(Layout, AFirstOpenGoesToTheCornerWithThousandTwipColumns) {
  ListWindow w;
  w.move(100, 100);
  RestoreFormLayout(&w);
  EXPECT_EQ(w.pos(), QPoint(0, 0));
  EXPECT_EQ(w.size(), QSize(300, 200));
  for (int c = 0; c < 4; ++c) EXPECT_EQ(w.grid->columnWidth(c), 67 /* 1000 twips */);
}

TEST_F(Layout, SavedPlacementAndColumnsComeBack) {
  {
    ListWindow w;
    w.move(30, 45);
    w.resize(330, 240);
    w.grid->setColumnWidth(2, 120);
    SaveFormLayout(&w);
  }
  EXPECT_EQ(settings::GetSetting(kApp, "gpslshow", "FormX"), "450");
  EXPECT_EQ(settings::GetSetting(kApp, "gpslshow", "Width2"), "1800");
  ListWindow w;
  RestoreFormLayout(&w);
  EXPECT_EQ(w.pos(), QPoint(30, 45));
  EXPECT_EQ(w.size(), QSize(330, 240));
  EXPECT_EQ(w.grid->columnWidth(2), 120);
}

TEST_F(Layout, StoredValuesThatAreNoNumbersOrOutsideTheMainWindowFallBack) {
  QMdiArea main;
  main.resize(600, 400);
  main.show();
  auto* w = new ListWindow;
  QMdiSubWindow* sub = main.addSubWindow(w);
  sub->resize(200, 150);
  sub->show();
  settings::SaveSetting(kApp, "gpslshow", "FormX", "abc");
  settings::SaveSetting(kApp, "gpslshow", "FormY", "90000");  // 6000 pixels down
  settings::SaveSetting(kApp, "gpslshow", "FormW", "-5");
  settings::SaveSetting(kApp, "gpslshow", "FormH", "x1");
  settings::SaveSetting(kApp, "gpslshow", "Width0", "0");
  settings::SaveSetting(kApp, "gpslshow", "Width1", "wide");
  RestoreFormLayout(w);
  EXPECT_EQ(sub->x(), 0);
  EXPECT_EQ(sub->size(), QSize(200, 150));
  EXPECT_EQ(sub->y(), main.viewport()->height() - 150);  // kept inside
  EXPECT_EQ(w->grid->columnWidth(0), 1);
  EXPECT_EQ(w->grid->columnWidth(1), 67 /* 1000 twips */);
}

TEST_F(Layout, AMinimisedWindowSavesNothing) {
  ListWindow w;
  w.showMinimized();
  SaveFormLayout(&w);
  EXPECT_FALSE(settings::HasKey(kApp, "gpslshow", "FormX"));
}

TEST_F(Layout, TheGridGoesToTheClipboardWithItsHeadingRow) {
  ListWindow w;
  const QString text = CopyGridToClipboard(w.grid);
  const QString expected =
      "Date\tTime\tPosition\tRemarks\t\r\n"
      "r0c0\tr0c1\tr0c2\tr0c3\t\r\n"
      "r1c0\tr1c1\tr1c2\tr1c3\t\r\n"
      "r2c0\tr2c1\tr2c2\tr2c3\t\r\n";
  EXPECT_EQ(text, expected);
  EXPECT_EQ(QApplication::clipboard()->text(), expected);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// An instrument window that records its design when it loads.
struct Instrument : QWidget, ScaledForm {
  Instrument() {
    setObjectName("gpsmob");
    label = new QLabel("12.3", this);
    label->setObjectName("Label1");
    label->setGeometry(10, 20, 60, 30);
    QFont f = label->font();
    f.setPointSize(12);
    label->setFont(f);
    pos = new position(this);
    pos->setObjectName("Position1");
    pos->setGeometry(0, 60, 200, 60);
    resize(200, 150);
    RecordControlStates(this);
  }
  void resizeEvent(QResizeEvent*) override { RescaleFormControls(this, *this); }
  QLabel* label;
  position* pos;
};

TEST_F(Layout, AWindowDraggedToTwiceItsHeightScalesEverythingAndItsWidth) {
  Instrument w;
  w.show();
  w.resize(260, 300);
  EXPECT_EQ(w.label->geometry(), QRect(20, 40, 120, 60));
  EXPECT_EQ(w.label->font().pointSizeF(), 24);
  EXPECT_DOUBLE_EQ(w.pos->ScaleFactor(), 2);
  EXPECT_EQ(w.size(), QSize(400, 300));
  w.loading = true;  // while loading nothing is scaled
  w.resize(200, 150);
  EXPECT_EQ(w.label->width(), 120);
}

// The instrument window in the area at its design size.
QMdiSubWindow* AddAtDesignSize(QMdiArea& main, Instrument* w) {
  QMdiSubWindow* sub = main.addSubWindow(w);
  sub->show();
  const QMargins m = sub->contentsMargins();
  sub->resize(200 + m.left() + m.right(), 150 + m.top() + m.bottom());
  return sub;
}

// The controls of a window scaled by `ratio` from its design (200 x 150, the label at 10, 20
// and 60 x 30 in 12 points), the font in proportion or a little smaller where its text would
// grow wider than that.
void ExpectScaledBy(const Instrument& w, double ratio) {
  EXPECT_NEAR(w.label->x(), 10 * ratio, 1);
  EXPECT_NEAR(w.label->y(), 20 * ratio, 1);
  EXPECT_NEAR(w.label->width(), 60 * ratio, 1);
  EXPECT_NEAR(w.label->height(), 30 * ratio, 1);
  EXPECT_LE(w.label->font().pointSizeF(), 12 * ratio + 1e-4);  // the ratio is single precision
  EXPECT_GT(w.label->font().pointSizeF(), 12 * ratio * 0.9);
  QFont design = w.label->font();
  design.setPointSize(12);
  EXPECT_LE(QFontMetrics(w.label->font()).horizontalAdvance(w.label->text()),
            QFontMetrics(design).horizontalAdvance(w.label->text()) * ratio + 1);
  EXPECT_NEAR(w.pos->ScaleFactor(), ratio, 0.01);
}

// Maximised in a wide area the height limits the controls, in a tall one the width: either
// way they keep the design proportion and lie whole in the window, which stays maximised and
// fills the area. Restored, it comes back at the place and size it had, scaled as before.
TEST_F(Layout, AMaximisedWindowScalesToWhatTheAreaHoldsAndRestoresItsPlace) {
  for (const QSize size : {QSize(900, 330), QSize(330, 900)}) {
    SCOPED_TRACE(size.width());
    QMdiArea main;
    main.resize(size);
    main.show();
    auto* w = new Instrument;
    QMdiSubWindow* sub = AddAtDesignSize(main, w);
    sub->move(30, 20);
    const QRect before = sub->geometry();
    sub->showMaximized();
    QCoreApplication::processEvents();
    EXPECT_TRUE(sub->isMaximized());
    EXPECT_EQ(sub->geometry(), main.viewport()->rect());
    const double ratio = std::min(w->height() / 150.0, w->width() / 200.0);
    ExpectScaledBy(*w, ratio);
    for (const QWidget* c : {static_cast<QWidget*>(w->label), static_cast<QWidget*>(w->pos)})
      EXPECT_TRUE(w->rect().contains(c->geometry())) << c->objectName().toStdString();

    sub->showNormal();
    QCoreApplication::processEvents();
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->geometry(), before);
    ExpectScaledBy(*w, 1);
  }
}

// Tile and Cascade give a scaled window the largest size of its proportion that its place
// holds, at the place's corner; another window takes the place as it is, and one of a fixed
// size too large for it stays inside the area.
TEST_F(Layout, APlacedWindowKeepsItsProportionInsideItsPlace) {
  QMdiArea main;
  main.resize(1000, 800);
  main.show();
  auto* w = new Instrument;
  QMdiSubWindow* sub = AddAtDesignSize(main, w);
  auto* plain = main.addSubWindow(new QWidget);
  plain->show();
  for (const QRect box : {QRect(24, 24, 700, 300), QRect(48, 48, 250, 600)}) {
    SCOPED_TRACE(box.width());
    sub->showMaximized();  // placing takes it out of the maximised state
    PlaceChildWindow(sub, box);
    QCoreApplication::processEvents();
    EXPECT_FALSE(sub->isMaximized());
    EXPECT_EQ(sub->pos(), box.topLeft());
    EXPECT_TRUE(box.contains(sub->geometry())) << sub->width() << "x" << sub->height();
    EXPECT_TRUE(sub->width() >= box.width() - 2 || sub->height() >= box.height() - 2);
    const double ratio = w->height() / 150.0;
    EXPECT_NEAR(w->width(), 200 * ratio, 1);
    ExpectScaledBy(*w, ratio);
    PlaceChildWindow(plain, box);
    EXPECT_EQ(plain->geometry(), box);
  }
  // A window of a fixed size wider than the last tile of a row comes back into the area.
  auto* fixed = new QWidget;
  fixed->setFixedSize(500, 200);
  QMdiSubWindow* dialog = main.addSubWindow(fixed);
  dialog->show();
  PlaceChildWindow(dialog, QRect(667, 400, 333, 400));
  EXPECT_EQ(fixed->size(), QSize(500, 200));
  EXPECT_TRUE(main.viewport()->rect().contains(dialog->geometry())) << dialog->x() << "," << dialog->y();
  EXPECT_EQ(dialog->y(), 400);
}

}  // namespace
}  // namespace bw
