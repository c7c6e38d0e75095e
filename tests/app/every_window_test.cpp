// Every window as a user meets it: the program run as main() runs it, on a fresh program
// folder, with all thirty buttons on the toolbar; every enabled command of the menu bar, the
// toolbar and the chart pop-up is chosen in turn. Each window that opens must show its
// controls inside its shown area and the whole text of each visible label, button and tab,
// be found by the Window menu when it is a child window, close as a user closes it and give
// its menu item back; the program then shuts down. The menus and the chart pop-up are walked
// again under each position grid and unit a user can choose, with the most decimals the
// set-up takes, and every tab of a window is looked at. CTest runs the walk again under nl_NL.
#include <gtest/gtest.h>

#include <QAbstractScrollArea>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTest>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <optional>

#include "app/gps.h"
#include "app/program.h"
#include "appwindow.h"
#include "chartview/chartlibs.h"
#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "commalocale.h"
#include "geodesy/position.h"
#include "nmea/fixcurrency.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/paths/programfolder.h"
#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "store/database/databaseui.h"
#include "store/database/gpsinf.h"
#include "store/database/gpslogo.h"
#include "store/database/infodbfile.h"
#include "store/files.h"
#include "store/state.h"
#include "store/state/navwriter.h"
#include "testsupport.h"
#include "textroom.h"

namespace bw {
namespace {

// Answers every question the cautious way (No, Cancel), so that no command goes on to
// something the walk did not choose.
class CautiousSink : public ui::MessageSink {
 public:
  QStringList texts;
  ui::Answer show(const ui::Message& m) override {
    texts << m.text;
    switch (m.buttons) {
      case ui::Buttons::Ok:
        return ui::Answer::Ok;
      case ui::Buttons::YesNo:
        return ui::Answer::No;
      case ui::Buttons::AbortRetryIgnore:
        return ui::Answer::Abort;
      default:
        return ui::Answer::Cancel;
    }
  }
};

// The rectangle the window's visible controls span, in its own coordinates. A control parked
// outside on purpose (a hidden formatter at negative coordinates) does not count.
QRect controlsSpan(const QWidget* w) {
  QRect span;
  for (QWidget* c : w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
    if (c->isWindow() || !c->isVisible()) continue;
    const QRect g = c->geometry();
    if (g.right() < 0 || g.bottom() < 0) continue;
    span |= g;
  }
  return span;
}

QString sizeText(const QSize& s) { return QStringLiteral("%1x%2").arg(s.width()).arg(s.height()); }

// What is wrong with how the window shows, or an empty text. `shown` is the part of the
// window the user sees, in the window's coordinates.
QString showFault(const QWidget* w, const QRect& shown) {
  const QRect span = controlsSpan(w);
  const QSize least = w->minimumSizeHint();
  if (span.isEmpty() && (w->width() < 40 || w->height() < 20))
    return QStringLiteral("collapsed to ") + sizeText(w->size());
  if (!shown.contains(span))
    return QStringLiteral("shows %1 of its controls' %2").arg(sizeText(shown.size()), sizeText(span.size()));
  if (least.isValid() && (w->width() < least.width() || w->height() < least.height()))
    return QStringLiteral("%1, its layout needs %2").arg(sizeText(w->size()), sizeText(least));
  return QString();
}

// The part of a control the user sees, in its own coordinates: its rectangle less what its
// parents cut off. Inside a scrolled area the user scrolls to the rest, so only the control
// itself counts there.
QRect seenPart(const QWidget* c, const QWidget* window) {
  QRect seen = c->rect();
  for (const QWidget* p = c->parentWidget(); p; p = p->parentWidget()) {
    if (qobject_cast<const QAbstractScrollArea*>(p) || qobject_cast<const QAbstractScrollArea*>(p->parentWidget()))
      return c->rect();
    seen &= QRect(-c->mapTo(p, QPoint(0, 0)), p->size());
    if (p == window) break;
  }
  return seen;
}

QString cut(const QWidget* c, const QString& text, int needs, int has) {
  const QString name = c->objectName().isEmpty() ? QLatin1String(c->metaObject()->className()) : c->objectName();
  return QStringLiteral("%1 shows \"%2\" cut: needs %3 px, has %4").arg(name, text).arg(needs).arg(has);
}

// The text of a label that does not show whole, or an empty text.
QString labelCut(const QLabel* l, const QWidget* window) {
  const QString text = l->text();
  if (text.trimmed().isEmpty() || !l->pixmap().isNull()) return QString();
  // Where QLabel lays its text: the contents less margin, and the frame's indent.
  QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
  int indent = l->indent();
  if (indent < 0 && l->frameWidth()) indent = l->fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - l->margin();
  const Qt::Alignment align = QStyle::visualAlignment(l->layoutDirection(), l->alignment());
  if (indent > 0) {
    if (align & Qt::AlignLeft) room.setLeft(room.left() + indent);
    if (align & Qt::AlignRight) room.setRight(room.right() - indent);
  }
  room &= seenPart(l, window);
  const bool rich = l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
  QSize needs;
  if (rich) {
    QTextDocument doc;
    doc.setDefaultFont(l->font());
    doc.setDocumentMargin(0);
    doc.setHtml(text);
    if (l->wordWrap()) doc.setTextWidth(room.width());
    needs = QSize(int(std::ceil(l->wordWrap() ? doc.size().width() : doc.idealWidth())),
                  int(std::ceil(doc.size().height())));
  } else {
    const int flags = (l->buddy() ? Qt::TextShowMnemonic : 0) | (l->wordWrap() ? Qt::TextWordWrap : 0);
    needs = l->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000), flags, text).size();
  }
  const QString shown = rich ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
  if (needs.width() > room.width()) return cut(l, shown, needs.width(), room.width());
  // A text of more than one line must also fit the label's height.
  if (needs.height() > l->fontMetrics().height() + 1 && needs.height() > room.height())
    return QStringLiteral("%1 shows \"%2\" cut: needs %3 px high, has %4")
        .arg(l->objectName(), shown)
        .arg(needs.height())
        .arg(room.height());
  return QString();
}

// The same for a push button, check box or radio button: its text in the part the style
// leaves for it beside the frame, the box or the icon.
QString buttonCut(const QAbstractButton* b, const QWidget* window) {
  const QString text = b->text();
  if (text.trimmed().isEmpty()) return QString();
  QStyleOptionButton opt;
  opt.initFrom(b);
  opt.text = text;
  opt.icon = b->icon();
  opt.iconSize = b->iconSize();
  QStyle::SubElement part;
  int icon = b->icon().isNull() ? 0 : b->iconSize().width() + 4;
  if (auto* push = qobject_cast<const QPushButton*>(b)) {
    part = QStyle::SE_PushButtonContents;
    if (push->autoDefault()) opt.features |= QStyleOptionButton::AutoDefaultButton;
    if (push->isDefault()) opt.features |= QStyleOptionButton::DefaultButton;
    if (push->menu()) icon += b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, &opt, b);
  } else if (qobject_cast<const QCheckBox*>(b))
    part = QStyle::SE_CheckBoxContents;
  else if (qobject_cast<const QRadioButton*>(b))
    part = QStyle::SE_RadioButtonContents;
  else
    return QString();
  const QRect room = b->style()->subElementRect(part, &opt, b) & seenPart(b, window);
  const int needs = b->fontMetrics().size(Qt::TextShowMnemonic, text).width() + icon;
  return needs > room.width() ? cut(b, text, needs, room.width()) : QString();
}

// A tab whose caption the tab does not show whole.
QString tabCut(const QTabBar* bar, const QWidget* window) {
  const QRect seen = seenPart(bar, window);
  for (int i = 0; i < bar->count(); ++i) {
    if (!bar->isTabVisible(i) || bar->tabText(i).trimmed().isEmpty()) continue;
    QStyleOptionTab opt;
    opt.initFrom(bar);
    opt.rect = bar->tabRect(i);
    opt.text = bar->tabText(i);
    opt.icon = bar->tabIcon(i);
    opt.iconSize = bar->iconSize();
    opt.shape = bar->shape();
    opt.documentMode = bar->documentMode();
    const QRect room = bar->style()->subElementRect(QStyle::SE_TabBarTabText, &opt, bar) & seen;
    const bool upright = opt.shape == QTabBar::RoundedWest || opt.shape == QTabBar::RoundedEast ||
                         opt.shape == QTabBar::TriangularWest || opt.shape == QTabBar::TriangularEast;
    const int has = upright ? room.height() : room.width();
    const int needs = bar->fontMetrics().size(Qt::TextShowMnemonic, opt.text).width();
    if (needs > has)
      return QStringLiteral("%1 tab %2 shows \"%3\" cut: needs %4 px, has %5")
          .arg(bar->parentWidget() ? bar->parentWidget()->objectName() : bar->objectName())
          .arg(i)
          .arg(opt.text)
          .arg(needs)
          .arg(has);
  }
  return QString();
}

using test::kLat8;
using test::kLon8;
using test::kWidePlaces;
using test::Place;

// The texts each field of a position control can show under its grid, decimals and
// hemisphere letters: a twin control filled at the wide places.
QHash<QString, QStringList> widestFieldTexts(const position& shown) {
  static QHash<QString, QHash<QString, QStringList>> cache;
  const QString key = QStringLiteral("%1 %2 %3%4%5%6")
                          .arg(shown.grid())
                          .arg(shown.decimals())
                          .arg(shown.North(), shown.South(), shown.East(), shown.West());
  if (const auto it = cache.constFind(key); it != cache.constEnd()) return *it;
  position twin;
  twin.setGrid(shown.grid());
  twin.setDecimals(shown.decimals());
  twin.setNorth(shown.North());
  twin.setSouth(shown.South());
  twin.setEast(shown.East());
  twin.setWest(shown.West());
  QHash<QString, QStringList> texts;
  for (const Place& p : kWidePlaces) {
    twin.setLatitude(p.lat);
    twin.setLongitude(p.lon);
    twin.InitGrid();
    for (const QLineEdit* e : twin.findChildren<QLineEdit*>()) texts[e->objectName()] << e->text();
    texts[QStringLiteral("#line")] << twin.positionText();
  }
  cache.insert(key, texts);
  return texts;
}

// A field of a position control that does not show the widest text of its grid and
// decimals whole, where the user sees it.
QString positionFieldCut(const QLineEdit* e, const QWidget* window) {
  const auto* control = qobject_cast<const position*>(e->parentWidget());
  if (!control) return QString();
  const int hidden = e->width() - seenPart(e, window).width();
  const int has = test::LineEditRoom(*e) - std::max(0, hidden);
  for (const QString& text : widestFieldTexts(*control).value(e->objectName())) {
    const int needs = test::LineEditNeeds(*e, text);
    if (needs > has)
      return QStringLiteral("%1 of %2 shows \"%3\" cut: needs %4 px, has %5")
          .arg(e->objectName(), control->objectName(), text)
          .arg(needs)
          .arg(has);
  }
  return QString();
}

// A label sized for any position (the vessel's, a mark's) that shows the one-line text of
// a position control of its window, a formatter hidden or parked outside, and is too narrow
// for the widest text of its grid and decimals. Labels that fit themselves to the one text
// they show are left to labelCut.
QString positionLabelCut(const QLabel* l, const QWidget* window) {
  static const QSet<QString> kSizedForAnyPosition{QStringLiteral("gpsainfo"), QStringLiteral("gpsmob"),
                                                  QStringLiteral("gpswatch")};
  if (l->text().isEmpty() || !kSizedForAnyPosition.contains(window->objectName())) return QString();
  for (const position* p : window->findChildren<position*>()) {
    if (p->positionText() != l->text()) continue;
    const int hidden = l->width() - seenPart(l, window).width();
    const int has = test::LabelRoom(*l) - std::max(0, hidden);
    for (const QString& text : widestFieldTexts(*p).value(QStringLiteral("#line"))) {
      const int needs = test::LabelNeeds(*l, text);
      if (needs > has)
        return QStringLiteral("%1 has room for %2 px of a position, \"%3\" needs %4")
            .arg(l->objectName())
            .arg(has)
            .arg(text)
            .arg(needs);
    }
    break;
  }
  return QString();
}

// Every visible label, button and tab of the window whose text does not show whole, and
// every position field or label too narrow for its widest text.
QStringList textCuts(const QWidget* w) {
  QStringList out;
  for (QWidget* c : w->findChildren<QWidget*>()) {
    if (!c->isVisible() || c->window() != w->window()) continue;
    // A control parked outside on purpose (a hidden formatter) shows nothing.
    const QRect inWindow(c->mapTo(w, QPoint(0, 0)), c->size());
    if (inWindow.right() < 0 || inWindow.bottom() < 0) continue;
    QString f;
    if (auto* l = qobject_cast<QLabel*>(c)) {
      f = labelCut(l, w);
      if (f.isEmpty()) f = positionLabelCut(l, w);
    } else if (auto* b = qobject_cast<QAbstractButton*>(c))
      f = buttonCut(b, w);
    else if (auto* t = qobject_cast<QTabBar*>(c))
      f = tabCut(t, w);
    else if (auto* e = qobject_cast<QLineEdit*>(c))
      f = positionFieldCut(e, w);
    if (!f.isEmpty()) out << f;
  }
  return out;
}

// The same over every tab of the window's tab bars: each tab is chosen in turn, as a user
// would, and the window is left on the tab it showed.
QStringList textCutsOnEveryTab(QWidget* w) {
  QStringList out = textCuts(w);
  for (QTabBar* bar : w->findChildren<QTabBar*>()) {
    if (!bar->isVisible() || bar->window() != w->window()) continue;
    const int shown = bar->currentIndex();
    for (int i = 0; i < bar->count(); ++i) {
      if (i == shown || !bar->isTabEnabled(i) || !bar->isTabVisible(i)) continue;
      bar->setCurrentIndex(i);
      QCoreApplication::processEvents();
      for (const QString& c : textCuts(w))
        if (!out.contains(c)) out << c;
    }
    bar->setCurrentIndex(shown);
  }
  return out;
}

class Walk {
 public:
  explicit Walk(gps& main) : main_(main) {
    watcher_.setInterval(30);
    QObject::connect(&watcher_, &QTimer::timeout, [this] { watchModal(); });
    watcher_.start();
  }

  // Chooses a command and deals with every window it opens; `item` is the menu item to be
  // enabled again once its window has closed (null for a toolbar button).
  void choose(const QString& via, const std::function<void()>& trigger, QAction* item = nullptr, int waitMs = 150) {
    exercised << via;
    via_ = via;
    const QSet<QWidget*> before = openWindows();
    const int faultsBefore = int(faults.size());
    const int openedBefore = int(opened.size());
    // A receiver's fix of now: the anchor watch shows the vessel's position, not its wait.
    RecordFix(shared().nav, FixCurrencyNow());
    trigger();
    QTest::qWait(waitMs);
    QMdiArea* area = main_.mdiArea();
    QList<QPointer<QMdiSubWindow>> subs;
    for (QMdiSubWindow* sub : area->subWindowList())
      if (!before.contains(sub)) subs << sub;
    for (const QPointer<QMdiSubWindow>& sub : subs) {
      if (!sub) continue;
      QWidget* w = sub->widget();
      const QString name = w ? w->objectName() : QStringLiteral("(empty)");
      opened << via + QStringLiteral(" -> ") + name;
      if (!w) continue;
      // Before anything else moves the keyboard (choosing another tab does).
      if (onOpened) onOpened(w, via);
      if (!sub || !sub->widget()) continue;
      const QPoint at = w->mapTo(area->viewport(), QPoint(0, 0));
      const QRect shown = QRect(at, w->size()).intersected(area->viewport()->rect()).translated(-at);
      if (const QString f = showFault(w, shown); !f.isEmpty()) fault(name, f);
      notePosition(w);
      for (const QString& c : textCutsOnEveryTab(w)) fault(name, c);
      if (!inWindowMenu(sub)) fault(name, QStringLiteral("not in the Window menu"));
      sub->close();  // the close box
      QTest::qWait(30);
      if (sub && sub->isVisible()) fault(name, QStringLiteral("did not close"));
    }
    // Closing one window may take others with it: each is looked at while it still exists.
    QList<QPointer<QWidget>> tops;
    for (QWidget* top : QApplication::topLevelWidgets())
      if (!before.contains(top)) tops << top;
    for (const QPointer<QWidget>& top : tops) {
      if (!top || !isWindowOfItsOwn(top)) continue;
      opened << via + QStringLiteral(" -> ") + top->objectName();
      if (onOpened) onOpened(top, via);
      if (!top) continue;
      if (const QString f = showFault(top, top->rect()); !f.isEmpty()) fault(top->objectName(), f);
      notePosition(top);
      for (const QString& c : textCutsOnEveryTab(top)) fault(top->objectName(), c);
      const QString name = top->objectName();
      top->close();
      QTest::qWait(30);
      if (top && top->isVisible()) fault(name, QStringLiteral("did not close"));
    }
    main_.refreshFromShared();
    if (item && int(opened.size()) > openedBefore && int(faults.size()) == faultsBefore && !item->isEnabled())
      fault(via, QStringLiteral("menu item stays disabled after its window closed"));
    via_.clear();
  }

  QStringList exercised;
  QStringList opened;  // "command -> window"
  QStringList faults;
  // Looks at each window a command opened (a child window, a window of its own, a modal
  // one) while it is open, before the walk closes it; `via` names the command.
  std::function<void(QWidget* window, const QString& via)> onOpened;
  QString settingsShown;           // the settings the walk runs under, named in its faults
  QSet<QString> positionCommands;  // commands that opened a window showing a position

 private:
  // A window shows a position when it holds a position control (shown, or hidden as the
  // formatter of a label) or a label with degrees in it.
  void notePosition(const QWidget* w) {
    bool shows = !w->findChildren<position*>().isEmpty();
    for (const QLabel* l : w->findChildren<QLabel*>()) shows = shows || l->text().contains(QStringLiteral("\u00b0 "));
    if (shows) positionCommands.insert(via_);
  }

  void fault(const QString& window, const QString& what) {
    const QString f = QStringLiteral("%1 (%2, %3): %4").arg(window, via_, settingsShown, what);
    if (!faults.contains(f)) faults << f;
  }

  bool isWindowOfItsOwn(QWidget* top) const {
    if (top == &main_ || !top->isVisible()) return false;
    const Qt::WindowType type = top->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen && type != Qt::Desktop;
  }

  QSet<QWidget*> openWindows() const {
    QSet<QWidget*> set;
    for (QMdiSubWindow* sub : main_.mdiArea()->subWindowList()) set.insert(sub);
    for (QWidget* top : QApplication::topLevelWidgets())
      if (top->isVisible()) set.insert(top);
    return set;
  }

  bool inWindowMenu(QMdiSubWindow* sub) const {
    if (sub->windowTitle().isEmpty()) return false;
    QMenu* menu = main_.findChild<QMenu*>(QStringLiteral("w_window"));
    if (!menu) return false;
    Q_EMIT menu->aboutToShow();
    for (QAction* a : menu->actions())
      if (a->property("childWindow").toBool() && a->text().endsWith(sub->windowTitle())) return true;
    return false;
  }

  // A modal window is looked at once it has settled (one tick after it appeared), then
  // closed as a user would: Escape's way for a dialog, its close box for anything else. The
  // log selection is answered with Ok, so that the log list behind it opens too.
  void watchModal() {
    if (auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
      popup->close();  // the chart pop-up, opened only to prepare its items
      return;
    }
    QWidget* m = QApplication::activeModalWidget();
    if (!m || !m->isVisible()) {
      seen_ = nullptr;
      tries_ = 0;
      return;
    }
    if (m != seen_) {
      seen_ = m;
      tries_ = 0;
      return;
    }
    if (tries_++ == 0) {
      opened << via_ + QStringLiteral(" -> ") + m->objectName() + QStringLiteral(" (modal)");
      if (onOpened) {
        const QPointer<QWidget> alive(m);
        onOpened(m, via_);
        if (!alive || !alive->isVisible()) return;
      }
      if (const QString f = showFault(m, m->rect()); !f.isEmpty()) fault(m->objectName(), f);
      notePosition(m);
      for (const QString& c : textCutsOnEveryTab(m)) fault(m->objectName(), c);
    }
    auto* dialog = qobject_cast<QDialog*>(m);
    if (tries_ > 20) {
      fault(m->objectName(), QStringLiteral("modal window did not close"));
      if (dialog) dialog->done(QDialog::Rejected);
      m->hide();
      return;
    }
    if (m->objectName() == QLatin1String("gpspllog") && tries_ == 1) {
      if (auto* types = m->findChild<QListWidget*>(QStringLiteral("List1"))) types->selectAll();
      if (auto* ok = m->findChild<QPushButton*>(QStringLiteral("Command1"))) {
        QTest::mouseClick(ok, Qt::LeftButton);
        return;
      }
    }
    if (dialog)
      dialog->reject();
    else
      m->close();
  }

  gps& main_;
  QTimer watcher_;
  QString via_;
  QPointer<QWidget> seen_;
  int tries_ = 0;
};

// The menu bar's command items in display order, submenus opened.
void commandItems(QMenu* menu, QList<QAction*>& out) {
  for (QAction* a : menu->actions()) {
    if (a->isSeparator() || a->objectName().isEmpty()) continue;
    if (a->menu())
      commandItems(a->menu(), out);
    else
      out << a;
  }
}

// Runs the program; once its main window is up, `whileUp` runs, then the main window is closed.
int runProgram(const std::function<void(gps&)>& whileUp) {
  resetShared();
  settings::reloadAll();
  QTimer poll;
  gps* main = nullptr;
  poll.setInterval(20);
  QObject::connect(&poll, &QTimer::timeout, [&] {
    if (auto* logo = qobject_cast<gpslogo*>(QApplication::activeModalWidget())) {
      if (auto* ok = logo->findChild<QPushButton*>(QStringLiteral("Command1"))) QTest::mouseClick(ok, Qt::LeftButton);
      return;
    }
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
      dialog->reject();  // the tip of the day
      return;
    }
    if (!main || !main->isVisible() || !shared().db.MainDb || main->steps().last() != QStringLiteral("saved folder"))
      return;
    poll.stop();
    whileUp(*main);
    main->close();
  });
  poll.start();
  return RunProgram([&](gps& w) { main = &w; });
}

// The program folder, the answers to its questions and the help and document openers of
// a walk.
class EveryWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    previousSink_ = ui::messageSink();
    ui::setMessageSink(&sink);
    help::setOpener([this](const QUrl& url) {
      pages << url.toString();
      return true;
    });
    setDocumentOpenerForTests([this](const QUrl& url) {
      pages << url.toString();
      return true;
    });
    QDir(paths::programFolder()).removeRecursively();
    chartlibs::reset();
    chartlibs::setLibraryFolder(QStringLiteral(BW_SHARE_DIR "/../../lib"));
  }
  void TearDown() override {
    ui::setMessageSink(previousSink_);
    help::setOpener({});
    setDocumentOpenerForTests({});
  }

  test::ScopedHome home;
  CautiousSink sink;
  QStringList pages;

 private:
  ui::MessageSink* previousSink_ = nullptr;
};

// Chooses every enabled command of the menu bar for which `take` holds (all when it is empty).
void walkMenus(Walk& walk, gps& main, const std::function<bool(const QString&)>& take = {}) {
  // Commands that end the program are left to the end of the run.
  const QSet<QString> leave{QStringLiteral("c_exit")};
  QList<QAction*> items;
  for (QAction* top : main.menuBar()->actions())
    if (top->menu()) commandItems(top->menu(), items);
  for (QAction* a : items) {
    if (leave.contains(a->objectName()) || !a->isVisible() || (take && !take(a->objectName()))) continue;
    main.refreshFromShared();
    if (!a->isEnabled()) continue;
    walk.choose(
        a->objectName(), [a] { a->trigger(); }, a);
    // A check item is chosen again, so the next commands meet the program as it was.
    if (a->isCheckable() && a->isEnabled())
      walk.choose(a->objectName() + QStringLiteral(" again"), [a] { a->trigger(); });
  }
}

// The chart pop-up's items, as the right-click on the middle of the chart prepares them.
void walkPopup(Walk& walk, gps& main, const std::function<bool(const QString&)>& take = {}) {
  gpschart* chartWindow = main.chartWindow();
  QWidget* chart = chartWindow ? chartWindow->chart() : nullptr;
  if (!chart) {
    walk.faults << QStringLiteral("no chart window for the pop-up");
    return;
  }
  for (QAction* a : main.w_popup()->actions()) {
    if (a->isSeparator() || a->objectName().isEmpty() || a->menu() || (take && !take(a->objectName()))) continue;
    QTest::mouseClick(chart, Qt::RightButton, {}, chart->rect().center());
    QTest::qWait(30);
    if (!a->isVisible() || !a->isEnabled()) continue;
    // The go-to window opens from the housekeeping timer, within a second.
    const int wait = a->objectName() == QLatin1String("p_goto") ? 1500 : 150;
    walk.choose(
        a->objectName(), [a] { a->trigger(); }, nullptr, wait);
  }
}

const char* const kGridNames[] = {"ddmm", "ddmmss", "UTM", "RD", "NGR"};

QString settingsText() {
  const auto& set = shared().settings;
  return QStringLiteral("%1 %2 decimals %3")
      .arg(QLatin1String(kGridNames[std::clamp<int>(set.PositionGrid, 0, 4)]))
      .arg(set.PositionDecimals)
      .arg(set.Units);
}

// The walk's start: all thirty buttons on the toolbar, a vessel at a place, one entry type
// of the user's.
void prepareProgram(gps& main) {
  // All thirty buttons, in command order.
  auto& s = shared().settings;
  s.ToolbarButtonIds.clear();
  for (int16_t id = 0; id < 30; ++id) s.ToolbarButtonIds << id;
  s.ToolbarButtonIds << -3;
  s.ToolbarButtons = 30;
  main.RebuildToolbar();
  // A vessel at a place, so that the windows that show a position show one of full width:
  // 52°42.212' N 105°17.700' W, a three-digit western longitude.
  Measured(shared().nav).CurrentLat = 52.70353f;
  Measured(shared().nav).CurrentLon = -105.295f;
  // One entry type of the user's, so that the log selection can be answered and the log
  // list behind it opens.
  shared().db.MainDb->ExecuteNative(QStringLiteral("INSERT INTO [Log entry types] (description) VALUES ('Watch')"));
}

void reportWalk(bool ran, int code, const QStringList& opened, const QStringList& exercised,
                const QStringList& messages) {
  EXPECT_TRUE(ran) << "the main window never came up";
  EXPECT_EQ(code, 0);
  std::cout << "[ exercised ] " << exercised.size() << " commands\n";
  std::cout << "[ windows   ] " << opened.size() << " openings\n";
  for (const QString& o : opened) std::cout << "  " << o.toStdString() << "\n";
  for (const QString& m : messages) std::cout << "  message: " << m.toStdString() << "\n";
}

TEST_F(EveryWindow, OpensShowingItsControlsAndClosesWithoutHarm) {
  QStringList exercised, opened, faults;
  bool ran = false;
  const int code = runProgram([&](gps& main) {
    ran = true;
    Walk walk(main);
    prepareProgram(main);
    auto walkToolbar = [&] {
      for (QAction* b : main.Toolbar1()->actions()) {
        if (!b->objectName().startsWith(QLatin1String("but"))) continue;
        main.refreshFromShared();
        if (!b->isEnabled()) continue;
        walk.choose(b->objectName(), [b] { b->trigger(); });
        if (b->isCheckable()) walk.choose(b->objectName() + QStringLiteral(" again"), [b] { b->trigger(); });
      }
    };

    // The whole walk under the settings of a new program folder; then the menus and the
    // pop-up, where the windows that show positions and distances open, under each grid
    // and unit a user can choose, with the most decimals the set-up takes (the widest
    // texts; ddmm with eight decimals is narrower than ddmmss with eight in every place).
    // The toolbar opens the same windows as the menus.
    struct Choice {
      int16_t grid, decimals;
      const char* units;
      float factor;
    };
    const Choice choices[] = {
        {1, 3, "Nm", 1.0f}, {1, 8, "Km", 1.852f}, {2, 8, "M", 1.15078f}, {3, 8, "Nm", 1.0f}, {4, 8, "Km", 1.852f}};
    auto& set = shared().settings;
    walk.settingsShown = settingsText();
    walkMenus(walk, main);
    walkToolbar();
    walkPopup(walk, main);
    for (const Choice& c : choices) {
      set.PositionGrid = c.grid;
      set.PositionDecimals = c.decimals;
      set.Units = QLatin1String(c.units);
      set.UnitFactor = c.factor;
      walk.settingsShown = settingsText();
      // The main window's next tick shows the position the new way.
      QTest::qWait(1100);
      walkMenus(walk, main);
      walkPopup(walk, main);
    }
    exercised = walk.exercised;
    opened = walk.opened;
    faults = walk.faults;
  });
  reportWalk(ran, code, opened, exercised, sink.texts);
  EXPECT_GT(opened.size(), 60) << "far fewer windows opened than the menus offer";
  for (const QString& f : faults) ADD_FAILURE() << f.toStdString();
}

// Every window that shows a position, its entry fields and its labels, under every grid and
// every number of decimals the set-up offers, with the vessel where that grid's texts are
// longest: each field holds the widest text of its grid and decimals, each label its text.
TEST_F(EveryWindow, ShowsPositionsWholeUnderEveryGridAndDecimals) {
  QStringList exercised, opened, faults, shown;
  bool ran = false;
  const int code = runProgram([&](gps& main) {
    ran = true;
    Walk walk(main);
    prepareProgram(main);
    // An information database open, so that the chart's pop-up offers "Add info".
    const QString infoFile = QDir(paths::programFolder()).filePath(infodb::FileNameFor(QStringLiteral("Harbour")));
    infodb::Description harbour;
    harbour.name = QStringLiteral("Harbour");
    harbour.icon = QStringLiteral(" ");
    if (const auto failed = infodb::CreateInfoDatabase(infoFile, harbour)) walk.faults << failed->description;
    databaseUi().chooseFile = [&](const FileChoice&) { return infoFile; };
    databaseUi().showInfoWindow = [](gpsinf& w) { w.findChild<QPushButton*>(QStringLiteral("Command1"))->click(); };
    if (QAction* open = main.findChild<QAction*>(QStringLiteral("m_info"))) open->trigger();
    resetDatabaseUi();
    if (!shared().db.InfoDbOpen) walk.faults << QStringLiteral("no information database open");
    // Where each grid gives its longest texts: three-digit degrees south and west, a northing
    // of 10000000 beside the equator, the far corners of the RD and the national grids.
    const Place vessel[] = {{-kLat8, -kLon8}, {-kLat8, -kLon8}, {-1e-7, -174.000001}, {53.45, 7.1}, {57.5, -4.5}};
    auto& set = shared().settings;
    QSet<QString> commands;
    for (int16_t grid = 0; grid <= 4; ++grid) {
      Measured(shared().nav).CurrentLat = float(vessel[grid].lat);
      Measured(shared().nav).CurrentLon = float(vessel[grid].lon);
      for (int16_t decimals = 0; decimals <= 8; ++decimals) {
        set.PositionGrid = grid;
        set.PositionDecimals = decimals;
        walk.settingsShown = settingsText();
        // The first time every command, which finds those that open a window with a position
        // (the information database stays open); then those alone. The pop-up's go-to opens
        // the window of the menu's.
        const auto take = [&](const QString& name) {
          if (name == u"m_info" || name == u"m_cinfo") return false;
          return commands.isEmpty() || (commands.contains(name) && name != u"p_goto");
        };
        walkMenus(walk, main, take);
        walkPopup(walk, main, take);
        if (commands.isEmpty()) commands = walk.positionCommands;
      }
    }
    shown = QStringList(commands.begin(), commands.end());
    shared().db.InfoRs.reset();
    shared().db.InfoDb.reset();
    exercised = walk.exercised;
    opened = walk.opened;
    faults = walk.faults;
  });
  reportWalk(ran, code, opened, exercised, sink.texts);
  shown.sort();
  std::cout << "[ positions ] " << shown.join(QStringLiteral(", ")).toStdString() << "\n";
  // The calculators, the conversions, go-to, the anchor watch and the information point at least.
  for (const char* command : {"w_calc", "w_conversion", "w_datum", "w_goto", "p_addinfo"})
    EXPECT_TRUE(shown.contains(QLatin1String(command))) << command << " opened no window with a position";
  for (const QString& f : faults) ADD_FAILURE() << f.toStdString();
}

// ---- The keyboard in every window ----------------------------------------------------

// The first control of a window in tab order that can take the keyboard: Tab reaches it, it
// is shown and enabled, it stands in for no other, a drop-down list has something to choose
// (keys typed into an empty one are lost), and it is no button that acts (an Enter typed as
// the window opens would close, cancel or start something). Of a group of options it is the
// one chosen: on another, one Space would change the choice.
QWidget* firstInTabOrder(QWidget* window) {
  for (QWidget* c = window->nextInFocusChain(); c && c != window; c = c->nextInFocusChain()) {
    if (!window->isAncestorOf(c) || (c->focusPolicy() & Qt::TabFocus) != Qt::TabFocus || c->focusProxy() ||
        !c->isVisibleTo(window) || !c->isEnabled())
      continue;
    if (auto* list = qobject_cast<QComboBox*>(c); list && !list->isEditable() && list->count() == 0) continue;
    if (qobject_cast<QPushButton*>(c) || qobject_cast<QToolButton*>(c)) continue;
    if (auto* option = qobject_cast<QRadioButton*>(c); option && !option->isChecked())
      for (auto* other : option->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (other->isChecked() && other->isEnabled() && other->isVisibleTo(window)) return other;
    return c;
  }
  return nullptr;
}

// The windows that name the control with the keyboard themselves: the print preview's idle
// button, which keeps the keyboard off its commands, and the printing window's Cancel, whose
// focus starts the run.
const QHash<QString, QString> kNamedControl{{QStringLiteral("gpsvwpr"), QStringLiteral("Idle")},
                                            {QStringLiteral("gpsprpr"), QStringLiteral("CommandCancel")},
                                            // A file dialog starts in its file name.
                                            {QStringLiteral("QFileDialog"), QStringLiteral("fileNameEdit")}};

// The text a control shows, for those a user types into; null for the others.
std::optional<QString> typedText(QWidget* c) {
  if (auto* e = qobject_cast<QLineEdit*>(c); e && !e->isReadOnly()) return e->text();
  if (auto* t = qobject_cast<QTextEdit*>(c); t && !t->isReadOnly()) return t->toPlainText();
  if (auto* t = qobject_cast<QPlainTextEdit*>(c); t && !t->isReadOnly()) return t->toPlainText();
  return std::nullopt;
}

// Where the keyboard is in a window that just opened, and what typing does there. A row of
// the table for each window; a fault when the keyboard is not on the window's control or the
// characters typed do not land there.
struct KeyboardCheck {
  QStringList rows;
  QStringList faults;

  void operator()(QWidget* window, const QString& via) {
    const QPointer<QWidget> w(window);
    const QString name = window->objectName();
    // A window of its own has the keyboard once the desktop made it active.
    if (window->isWindow() && !QTest::qWaitForWindowActive(window, 2000))
      faults << QStringLiteral("%1 (%2): never became the active window").arg(window->objectName(), via);
    QCoreApplication::processEvents();
    if (!w || !w->isVisible()) return;  // it closed itself as it took the keyboard
    QWidget* expected = kNamedControl.contains(name)
                            ? w->findChild<QWidget*>(kNamedControl.value(name))
                            : firstInTabOrder(w);
    QWidget* focused = QApplication::focusWidget();
    const auto nameOf = [](const QWidget* c) {
      return !c ? QStringLiteral("(none)")
                : c->objectName().isEmpty() ? QLatin1String(c->metaObject()->className()) : c->objectName();
    };
    QString row = QStringLiteral("%1 -> %2: %3").arg(via, name, nameOf(focused));
    const auto fault = [&](const QString& what) { faults << QStringLiteral("%1 (%2): %3").arg(name, via, what); };
    if (!expected) {
      // No control takes the keyboard: the window keeps it itself.
      if (focused && !(focused == w || w->isAncestorOf(focused) || focused->isAncestorOf(w)))
        fault(QStringLiteral("the keyboard is on %1 outside the window").arg(nameOf(focused)));
    } else if (focused != expected && !(focused && expected->isAncestorOf(focused))) {
      fault(QStringLiteral("the keyboard is on %1, not on its first control %2").arg(nameOf(focused), nameOf(expected)));
    } else if (const auto before = typedText(focused)) {
      QTest::keyClicks(focused, QStringLiteral("5"));
      QCoreApplication::processEvents();
      const auto after = w && focused && w->isAncestorOf(focused) ? typedText(focused) : std::nullopt;
      row += QStringLiteral(" \"%1\" -> \"%2\"").arg(*before, after.value_or(QStringLiteral("(gone)")));
      if (after && *after == *before && *after != QLatin1String("5")) fault(QStringLiteral("typed 5 did not land"));
    }
    rows << row;
  }
};

// The menu items from the menu bar down to `target`, the bar's own item first.
bool menuPath(QMenu* menu, QAction* target, QList<QAction*>& path) {
  path << menu->menuAction();
  for (QAction* a : menu->actions()) {
    if (a == target) {
      path << a;
      return true;
    }
    if (a->menu() && menuPath(a->menu(), target, path)) return true;
  }
  path.removeLast();
  return false;
}

// Chooses `item` of `menu` (an open menu) by the keyboard: its underlined letter, pressed
// again while another item shares it, or the arrow keys for an item without one; Enter then
// chooses it where the letter alone did not.
void chooseInMenuByKeys(QMenu* menu, QAction* item) {
  const QKeySequence letter = QKeySequence::mnemonic(item->text());
  int sharing = 0;
  for (QAction* a : menu->actions())
    if (a->isVisible() && !a->isSeparator() && !letter.isEmpty() && QKeySequence::mnemonic(a->text()) == letter)
      ++sharing;
  if (sharing == 1) {
    QTest::keyClick(menu, Qt::Key(letter[0].key()));
    return;
  }
  const Qt::Key step = letter.isEmpty() ? Qt::Key_Down : Qt::Key(letter[0].key());
  for (int i = 0; i < int(menu->actions().size()) && menu->activeAction() != item; ++i) QTest::keyClick(menu, step);
  if (menu->activeAction() == item) QTest::keyClick(menu, Qt::Key_Return);
}

// The keyboard back on the chart, where it is after start-up, in the active main window.
void keyboardToChart(gps& main) {
  main.activateWindow();
  if (!QTest::qWaitForWindowActive(&main, 2000)) ADD_FAILURE() << "the main window is not active";
  if (main.chartWindow() && main.chartWindow()->chart()) main.chartWindow()->chart()->setFocus();
  QCoreApplication::processEvents();
}

QWidget* keyTarget(gps& main) { return QApplication::focusWidget() ? QApplication::focusWidget() : &main; }

// Something in every list a window offers: a waypoint type, group and waypoint, a route
// through two waypoints, a zone, a track, a folder, a log entry type, a telephone entry
// and a ship.
void fillLists(jet::Database& db) {
  for (const char* sql : {
           "INSERT INTO [Waypoint types] (Type, description, Icon) VALUES (901, 'Buoy', ' ')",
           "INSERT INTO [Waypoint groups] ([Group], description) VALUES (902, 'Harbour')",
           "INSERT INTO Waypoints (Waypoint, description, latitude, longitude, Datum, Type, [Group], approachable) "
           "VALUES (903, 'Pier', 52.70, -105.29, 0, 901, 902, -1), (904, 'Light', 52.72, -105.25, 0, 901, 902, -1)",
           "INSERT INTO Routes (route, description) VALUES (905, 'Round the bay')",
           "INSERT INTO [Route points] (route, Waypoint) VALUES (905, 903), (905, 904)",
           "INSERT INTO Zones (zone, name) VALUES (906, 'Shallows')",
           "INSERT INTO [Zone points] (zone, latitude, longitude, Datum) VALUES (906, 52.70, -105.30, 0), "
           "(906, 52.71, -105.30, 0), (906, 52.71, -105.28, 0)",
           "INSERT INTO Tracks (track, description, created) VALUES (907, 'Morning', 45000)",
           "INSERT INTO [Track data] (Track, date, latitude, longitude) VALUES (907, 45000, 52.70, -105.29), "
           "(907, 45000.01, 52.71, -105.28)",
           "INSERT INTO Folders (folder, description) VALUES (908, 'Lakes')",
           "INSERT INTO [Log entry types] (description) VALUES ('Remark')",
           "INSERT INTO Telephone (Name, Telephone, Latitude, Longitude) VALUES ('Base', '0123', 52.70, -105.29)",
           "INSERT INTO Ships (name, latitude, longitude, speed, course) VALUES ('Zeus', 52.71, -105.28, 5, 90)",
       })
    db.ExecuteNative(QLatin1String(sql));
}

class WindowFocus : public EveryWindow {
 protected:
  // Every window a command opens, chosen as a user chooses it: through the menus by the
  // keyboard (Alt and the menu's letter, then the item's), by the item's own key, and by its
  // toolbar button; then every window that has an opener and none of these reached (another
  // window or an automation client opens it). Each has the keyboard on its first control in
  // tab order that is no button, or on the one it names, and what the user types lands
  // there. Once it has closed, the chart has the keyboard again.
  void walkEveryWindow(bool filled) {
    KeyboardCheck check;
    bool ran = false;
    QStringList opened;
    const int code = runProgram([&](gps& main) {
      ran = true;
      Walk walk(main);
      prepareProgram(main);
      if (filled) fillLists(*shared().db.MainDb);
      walk.onOpened = [&](QWidget* w, const QString& via) { check(w, via); };
      // The keyboard is back on the chart once the windows the command opened have closed
      // (the main window made active again, as the desktop's window manager makes it).
      const auto choose = [&](const QString& via, const std::function<void()>& trigger, QAction* item) {
        keyboardToChart(main);
        walk.choose(via, trigger, item);
        main.activateWindow();
        if (!QTest::qWaitForWindowActive(&main, 2000))
          check.faults << via + QStringLiteral(": the main window is not active");
        QCoreApplication::processEvents();
        QWidget* chart = main.chartWindow() ? main.chartWindow()->chart() : nullptr;
        if (chart && QApplication::focusWidget() != chart) {
          QWidget* f = QApplication::focusWidget();
          check.faults << QStringLiteral("%1: once its windows closed the keyboard is on %2, not on the chart")
                              .arg(via, f ? (f->objectName().isEmpty() ? QLatin1String(f->metaObject()->className())
                                                                       : f->objectName())
                                          : QStringLiteral("nothing"));
        }
      };
      QList<QAction*> items;
      for (QAction* top : main.menuBar()->actions())
        if (top->menu()) commandItems(top->menu(), items);
      // Items that end the program or only switch something on and off open no window.
      const auto opensNothing = [](QAction* a) { return a->objectName() == u"c_exit" || a->isCheckable(); };
      for (QAction* a : items) {
        main.refreshFromShared();
        if (opensNothing(a) || !a->isVisible() || !a->isEnabled()) continue;
        QList<QAction*> path;
        for (QAction* top : main.menuBar()->actions())
          if (top->menu() && menuPath(top->menu(), a, path)) break;
        if (path.size() < 2) continue;
        choose(
            QStringLiteral("menu keys ") + a->objectName(),
            [&main, path] {
              const QKeySequence letter = QKeySequence::mnemonic(path[0]->text());
              QTest::keyClick(keyTarget(main), Qt::Key(letter[0].key()), Qt::AltModifier);
              for (int i = 1; i < int(path.size()); ++i) {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                if (!menu) return;
                chooseInMenuByKeys(menu, path[i]);
              }
            },
            a);
        if (a->shortcut().isEmpty()) continue;
        main.refreshFromShared();
        if (!a->isEnabled()) continue;
        const QKeyCombination key = a->shortcut()[0];
        choose(
            QStringLiteral("key %1 ").arg(a->shortcut().toString()) + a->objectName(),
            [&main, key] { QTest::keyClick(keyTarget(main), key.key(), key.keyboardModifiers()); }, a);
      }
      for (QAction* b : main.Toolbar1()->actions()) {
        main.refreshFromShared();
        if (!b->objectName().startsWith(QLatin1String("but")) || b->isCheckable() || !b->isEnabled()) continue;
        QWidget* button = main.Toolbar1()->widgetForAction(b);
        if (!button) continue;
        choose(
            b->objectName(), [button] { QTest::mouseClick(button, Qt::LeftButton); }, nullptr);
      }
      // The windows no command above opened, as another window or a client opens them.
      QSet<QString> seen;
      for (const QString& o : walk.opened)
        seen.insert(o.section(QStringLiteral(" -> "), 1).section(QLatin1Char(' '), 0, 0));
      for (const QString& name : main.windowNames()) {
        if (seen.contains(name)) continue;
        choose(
            QStringLiteral("opener ") + name, [&main, name] { main.showWindow(name); }, nullptr);
      }
      opened = walk.opened;
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(code, 0);
    std::cout << "[ keyboard  ] " << check.rows.size() << " windows\n";
    for (const QString& r : check.rows) std::cout << "  " << r.toStdString() << "\n";
    EXPECT_GT(check.rows.size(), 100) << "far fewer windows opened than the menus, keys and buttons offer";
    // The windows most used at sea and the uploads, each by its menu's keys, its own key and its button.
    for (const char* via : {"menu keys c_anchor -> gpswatch: range", "but23 -> gpswatch: range",
                            "key Ctrl+G w_goto -> gpsgoto", "but19 -> gpsgoto", "menu keys w_gcalc -> gpsgcalc",
                            "menu keys g_exp_wp -> gpsgwps: List1", "menu keys g_exp_rt -> gpsgrts: List1",
                            "menu keys m_exp_wp -> gpsgwps: List1", "menu keys m_exp_rt -> gpsgrts: List1"})
      EXPECT_TRUE(std::any_of(check.rows.begin(), check.rows.end(), [via](const QString& r) {
        return r.startsWith(QLatin1String(via));
      })) << via;
    for (const QString& f : check.faults) ADD_FAILURE() << f.toStdString();
  }
};

// On a fresh program folder: most lists are empty.
TEST_F(WindowFocus, EveryWindowOpensWithTheKeyboardOnItsFirstControl) { walkEveryWindow(false); }

// With something in every list.
TEST_F(WindowFocus, EveryWindowWithItsListsFilledOpensWithTheKeyboardOnItsFirstControl) { walkEveryWindow(true); }

// The rerun of the walk under a comma locale (tests/app/CMakeLists.txt) must really run
// under it: numbers and positions are shown the locale's way there.
TEST(CommaLocale, InForce) { test::ExpectCommaLocaleWhenAsked(); }

// A table window whose stored size an earlier fault left collapsed opens at its designed
// size again; a sane stored size and place are kept, inside the area.
TEST(ChildWindowPlacement, ACollapsedStoredSizeIsNotUsedASaneOneIs) {
  test::AppWindow f;
  f.w->resize(1000, 800);
  f.w->show();
  QMdiArea* area = f.w->mdiArea();
  auto open = [&]() -> QMdiSubWindow* {
    f.w->showWindow(QStringLiteral("gpswshow"));
    for (QMdiSubWindow* sub : area->subWindowList())
      if (sub->widget() && sub->widget()->objectName() == QLatin1String("gpswshow")) return sub;
    return nullptr;
  };
  auto store = [](int x, int y, int w, int h) {
    const QString app = QStringLiteral("GPS"), section = QStringLiteral("gpswshow");
    settings::SaveSetting(app, section, QStringLiteral("FormX"), QString::number(x * 15));
    settings::SaveSetting(app, section, QStringLiteral("FormY"), QString::number(y * 15));
    settings::SaveSetting(app, section, QStringLiteral("FormW"), QString::number(w * 15));
    settings::SaveSetting(app, section, QStringLiteral("FormH"), QString::number(h * 15));
  };

  store(0, 0, 112, 0);  // what the faulty opener stored
  QMdiSubWindow* sub = open();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->widget()->size(), QSize(7605 / 15, 2940 / 15));  // as designed
  sub->close();
  QTest::qWait(10);

  store(40, 30, 600, 300);
  sub = open();
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(sub->geometry(), QRect(40, 30, 600, 300));
  sub->close();
  QTest::qWait(10);
  // Closing stored where and how large it was.
  EXPECT_EQ(settings::GetSetting(QStringLiteral("GPS"), QStringLiteral("gpswshow"), QStringLiteral("FormW")),
            QString::number(600 * 15));

  store(5000, 5000, 600, 300);  // off the area: brought back inside
  sub = open();
  ASSERT_NE(sub, nullptr);
  EXPECT_TRUE(area->viewport()->rect().contains(sub->geometry())) << sub->geometry().x() << "," << sub->geometry().y();
  sub->close();
}

}  // namespace
}  // namespace bw
