// The binding of text procedures to windows: every form of entry reaches its control, and
// an entry whose control the window lacks is skipped and recorded, never a failure.
#include "texts/textbinding.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace bw {
namespace {

// A control with a caption member of its own, as the position control has.
class CaptionedControl : public QWidget {
  Q_OBJECT
  Q_PROPERTY(QString LatCaption READ latCaption WRITE setLatCaption)

 public:
  using QWidget::QWidget;
  QString latCaption() const { return lat_; }
  void setLatCaption(const QString& s) { lat_ = s; }

 private:
  // Starts null, so a matching value after binding proves that the entry went through the
  // property's WRITE function.
  QString lat_;
};

// A small window with one control of each kind a text procedure addresses.
struct Fixture {
  // Owns everything the pointers below refer to. The layout reparents the controls to the central
  // widget, the status bar takes the panels and the menu holds its action, so the pointers stay
  // valid for as long as the fixture lives and must not be deleted.
  QMainWindow window;
  QPushButton* ok;
  QLabel* label2;
  QLineEdit* edit;
  QCheckBox* check;
  QRadioButton* option;
  QGroupBox* frame;
  QAction* menuItem;
  QLabel* panelByName;
  QLabel* panelByKey;
  QTabWidget* tabs;
  QTabBar* strip;
  QTreeWidget* list;
  QComboBox* combo;
  CaptionedControl* position;

  Fixture() {
    // A skipped entry is recorded under the window's objectName, not its title, so the skip test
    // expects exactly this string.
    window.setObjectName(QStringLiteral("gpstest"));
    auto* central = new QWidget(&window);
    auto* lay = new QVBoxLayout(central);
    window.setCentralWidget(central);
    // Names a widget and puts it in the layout, which also makes it a descendant of the window and
    // so within reach of a lookup by name. The generic parameter keeps the concrete type, so the
    // result can be stored in a typed member without a cast.
    auto add = [&](auto* w, const char* name) {
      w->setObjectName(QString::fromLatin1(name));
      lay->addWidget(w);
      return w;
    };
    ok = add(new QPushButton(QStringLiteral("design")), "ok");
    // Elements 0 and 2 exist and 1 does not. The hole lets the tests tell a missing element inside
    // the array from an index past its end.
    add(new QLabel(QStringLiteral("design")), "Label1(0)");
    label2 = add(new QLabel(QStringLiteral("design")), "Label1(2)");
    edit = add(new QLineEdit, "Text1");
    check = add(new QCheckBox, "Check1");
    option = add(new QRadioButton, "Option1(1)");
    frame = add(new QGroupBox, "Frame1");
    tabs = add(new QTabWidget, "SSTab1");
    auto* page = new QWidget;
    // The page carries a name of its own, so a plain Text entry for "page2" can address the tab
    // that shows it, without giving a tab number.
    page->setObjectName(QStringLiteral("page2"));
    tabs->addTab(new QWidget, QStringLiteral("a"));
    tabs->addTab(page, QStringLiteral("b"));
    strip = add(new QTabBar, "TabStrip1");
    for (int i = 0; i < 3; ++i) strip->addTab(QStringLiteral("t"));
    list = add(new QTreeWidget, "ListView");
    list->setColumnCount(2);
    combo = add(new QComboBox, "ComboWindDir");
    position = add(new CaptionedControl, "Position2");
    menuItem = window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("design"));
    menuItem->setObjectName(QStringLiteral("m_print"));
    panelByName = new QLabel;
    panelByName->setObjectName(QStringLiteral("tijd"));
    window.statusBar()->addWidget(panelByName);
    panelByKey = new QLabel;
    // This panel has no objectName, only a dynamic "key" property. It therefore covers the second
    // way a panel is found, while "tijd" above covers the search by name.
    panelByKey->setProperty("key", QStringLiteral("inputlab"));
    window.statusBar()->addWidget(panelByKey);
  }
};

// Applies one list that mixes all the entry kinds and then reads each control back. Most controls
// start with a "design", "t" or empty text, so a passing check means the entry changed it. Numbers
// in Tab and Column entries count from 1, while Qt counts from 0: tab 3 of TabStrip1 is
// tabText(2), and column 2 of ListView is header text 1.
TEST(TextBinding, EveryFormOfEntryReachesItsControl) {
  Fixture f;
  // Must be alive before the texts are applied, because entries are recorded during the call. The
  // empty list checked afterwards then shows that none was skipped.
  texts::MissingTextRecorder recorder;
  texts::ApplyTexts(&f.window, {
                                   texts::Caption(QStringLiteral("Zoomfactor")),
                                   texts::Text(QStringLiteral("ok"), QStringLiteral("&Ok")),
                                   texts::Text(QStringLiteral("Label1"), 2, QStringLiteral("Latitude 2")),
                                   texts::Text(QStringLiteral("Text1"), QStringLiteral("Untitled")),
                                   texts::Text(QStringLiteral("Check1"), QStringLiteral("Show tip at startup")),
                                   texts::Text(QStringLiteral("Option1(1)"), QStringLiteral("UTM")),
                                   texts::Text(QStringLiteral("Frame1"), QStringLiteral("Grid")),
                                   texts::Text(QStringLiteral("m_print"), QStringLiteral("&Print")),
                                   texts::Text(QStringLiteral("page2"), QStringLiteral("Page two")),
                                   texts::ToolTip(QStringLiteral("ok"), QStringLiteral("Close")),
                                   texts::ToolTip(QStringLiteral("m_print"), QStringLiteral("Print it")),
                                   texts::PanelToolTip(QStringLiteral("tijd"), QStringLiteral("Time")),
                                   texts::PanelToolTip(QStringLiteral("inputlab"), QStringLiteral("Type of input")),
                                   texts::PanelText(QStringLiteral("inputlab"), QStringLiteral("Gps")),
                                   texts::Tab(QStringLiteral("SSTab1"), 1, QStringLiteral("&Trip")),
                                   texts::Tab(QStringLiteral("TabStrip1"), 3, QStringLiteral("&Wind")),
                                   texts::Column(QStringLiteral("ListView"), 2, QStringLiteral("BSB datum")),
                                   texts::Item(QStringLiteral("ComboWindDir"), QStringLiteral("North")),
                                   texts::Item(QStringLiteral("ComboWindDir"), QStringLiteral("North-East")),
                                   texts::Property(QStringLiteral("Position2"), QStringLiteral("LatCaption"),
                                                   QStringLiteral("Latitude 2")),
                               });
  EXPECT_TRUE(recorder.missing.empty());
  EXPECT_EQ(f.window.windowTitle(), QStringLiteral("Zoomfactor"));
  EXPECT_EQ(f.ok->text(), QStringLiteral("&Ok"));
  EXPECT_EQ(f.ok->toolTip(), QStringLiteral("Close"));
  EXPECT_EQ(f.label2->text(), QStringLiteral("Latitude 2"));
  // Index 2 addressed "Label1(2)" alone; its neighbour in the array keeps the design text. The
  // option button shows the other spelling, with the index written into the name itself.
  EXPECT_EQ(f.window.findChild<QLabel*>(QStringLiteral("Label1(0)"))->text(), QStringLiteral("design"));
  EXPECT_EQ(f.edit->text(), QStringLiteral("Untitled"));
  EXPECT_EQ(f.check->text(), QStringLiteral("Show tip at startup"));
  EXPECT_EQ(f.option->text(), QStringLiteral("UTM"));
  EXPECT_EQ(f.frame->title(), QStringLiteral("Grid"));
  EXPECT_EQ(f.menuItem->text(), QStringLiteral("&Print"));
  EXPECT_EQ(f.menuItem->toolTip(), QStringLiteral("Print it"));
  // Set through the page's name, whereas tab 0 below is set through the tab widget's name and
  // number 1. Both routes end at the same tab widget without disturbing each other.
  EXPECT_EQ(f.tabs->tabText(1), QStringLiteral("Page two"));
  EXPECT_EQ(f.panelByName->toolTip(), QStringLiteral("Time"));
  EXPECT_EQ(f.panelByKey->toolTip(), QStringLiteral("Type of input"));
  EXPECT_EQ(f.panelByKey->text(), QStringLiteral("Gps"));
  EXPECT_EQ(f.tabs->tabText(0), QStringLiteral("&Trip"));
  EXPECT_EQ(f.strip->tabText(2), QStringLiteral("&Wind"));
  // The first tab keeps its text, so number 3 did not spill over to other tabs.
  EXPECT_EQ(f.strip->tabText(0), QStringLiteral("t"));
  EXPECT_EQ(f.list->headerItem()->text(1), QStringLiteral("BSB datum"));
  // Item entries append in list order, one per entry, to a combo box that starts empty. The count
  // is asserted first because the two checks below read items 0 and 1.
  ASSERT_EQ(f.combo->count(), 2);
  EXPECT_EQ(f.combo->itemText(0), QStringLiteral("North"));
  EXPECT_EQ(f.combo->itemText(1), QStringLiteral("North-East"));
  EXPECT_EQ(f.position->latCaption(), QStringLiteral("Latitude 2"));
}

TEST(TextBinding, EntriesTheWindowLacksAreSkippedAndRecorded) {
  // Pairs an entry that cannot be bound with the exact target string it must leave behind. The
  // string also labels the failure output, which tells the looped cases apart.
  struct Case {
    texts::TextItem item;
    const char* recorded;
  };
  // The cases cover absent controls, numbers just outside the range on either side, and controls
  // of the wrong kind: "ok" exists but has no tabs, and "Label1(2)" exists but has no list. Tab
  // and column numbers are recorded as the entry gave them, counted from 1.
  const Case cases[] = {
      {texts::Text(QStringLiteral("Command9"), QStringLiteral("x")), "Command9"},
      {texts::Text(QStringLiteral("Label1"), 1, QStringLiteral("x")), "Label1(1)"},  // a gap in the array
      {texts::Text(QStringLiteral("Label1"), 3, QStringLiteral("x")), "Label1(3)"},  // past its end
      {texts::ToolTip(QStringLiteral("wplist1"), QStringLiteral("x")), "wplist1"},
      {texts::PanelToolTip(QStringLiteral("nokey"), QStringLiteral("x")), "StatusBar1 panel \"nokey\""},
      {texts::Tab(QStringLiteral("TabStrip1"), 0, QStringLiteral("x")), "TabStrip1 tab 0"},
      {texts::Tab(QStringLiteral("TabStrip1"), 4, QStringLiteral("x")), "TabStrip1 tab 4"},
      {texts::Tab(QStringLiteral("ok"), 1, QStringLiteral("x")), "ok tab 1"},
      {texts::Column(QStringLiteral("ListView"), 3, QStringLiteral("x")), "ListView column 3"},
      {texts::Item(QStringLiteral("Label1(2)"), QStringLiteral("x")), "Label1(2) list"},
      {texts::Property(QStringLiteral("Position2"), QStringLiteral("LonCaption"), QStringLiteral("x")),
       "Position2.LonCaption"},
  };
  for (const Case& c : cases) {
    // A fresh window and recorder for each case, so neither a changed text nor an earlier record
    // can carry over into the next one.
    Fixture f;
    texts::MissingTextRecorder recorder;
    EXPECT_FALSE(texts::ApplyText(&f.window, c.item)) << c.recorded;
    // Stops here on a wrong count, because the next lines read element 0.
    ASSERT_EQ(recorder.missing.size(), 1u) << c.recorded;
    EXPECT_EQ(recorder.missing[0].window, QStringLiteral("gpstest"));
    EXPECT_EQ(recorder.missing[0].target, QString::fromLatin1(c.recorded));
    // Nothing else was touched, and a property that was not declared was not made up.
    EXPECT_EQ(f.label2->text(), QStringLiteral("design"));
    EXPECT_EQ(f.strip->tabText(0), QStringLiteral("t"));
    // QObject::setProperty quietly creates a dynamic property when the name is not declared. An
    // invalid value here proves that the binding checked the declaration instead of relying on
    // that call.
    EXPECT_FALSE(f.position->property("LonCaption").isValid());
  }
}

// The unknown control stands between two good entries, so the "&Ok" check fails if the list is
// abandoned at the first miss. No recorder is alive here, which also shows that skipping works
// without one.
TEST(TextBinding, ASkippedEntryDoesNotStopTheRest) {
  Fixture f;
  texts::ApplyTexts(&f.window, {
                                   texts::Caption(QStringLiteral("Title")),
                                   texts::Text(QStringLiteral("Command9"), QStringLiteral("x")),
                                   texts::Text(QStringLiteral("ok"), QStringLiteral("&Ok")),
                               });
  EXPECT_EQ(f.window.windowTitle(), QStringLiteral("Title"));
  EXPECT_EQ(f.ok->text(), QStringLiteral("&Ok"));
  texts::ApplyTexts(nullptr, {texts::Caption(QStringLiteral("x"))});  // no window, no harm
}

TEST(TextBinding, RecordersNestAndOnlyTheInnermostRecords) {
  Fixture f;
  texts::MissingTextRecorder outer;
  {
    // Takes over recording until the closing brace destroys it, after which the outer recorder is
    // active again. Recorders must therefore end in the reverse order of their creation, which
    // block scope guarantees.
    texts::MissingTextRecorder inner;
    texts::ApplyText(&f.window, texts::Text(QStringLiteral("Gone1"), QStringLiteral("x")));
    EXPECT_EQ(inner.missing.size(), 1u);
  }
  texts::ApplyText(&f.window, texts::Text(QStringLiteral("Gone2"), QStringLiteral("x")));
  // Exactly one record means that "Gone1" went to the inner recorder only and was not passed
  // outward when that one ended.
  ASSERT_EQ(outer.missing.size(), 1u);
  EXPECT_EQ(outer.missing[0].target, QStringLiteral("Gone2"));
}

}  // namespace
}  // namespace bw

#include "textbinding_test.moc"
