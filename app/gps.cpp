#include "app/gps.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/instancelock.h"
#include "app/menukeys.h"
#include "app/menutree.h"
#include "app/navigationlog.h"
#include "app/windowfront.h"
#include "catalogue/chartlist.h"
#include "chartview/chartpicture.h"
#include "exchange/garminlink.h"
#include "exchange/garminpackets.h"
#include "exchange/receiverconnect.h"
#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "nmea/nmeainput.h"
#include "platform/comm/commcontrol.h"
#include "platform/ui/keyboardowner.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowcaption.h"
#include "platform/ui/windowfront.h"
#include "platform/ui/yield.h"
#include "store/registry.h"
#include "store/setup/setuplink.h"
#include "store/state.h"

namespace bw {

namespace {

gps* g_instance = nullptr;

constexpr int kTwipsPerPixel = 15;

}  // namespace

const QStringList& StatusPanelKeys() {
  static const QStringList keys{"inputlab", "position", "datum",    "tijd",    "course", "speed",   "depth", "temp",
                                "winddir",  "wind",     "pressure", "coursew", "speedw", "logfile", "folder"};
  return keys;
}

gps* gps::instance() { return g_instance; }

gps::gps(QWidget* parent)
    : QMainWindow(parent),
      mdi_(new QMdiArea(this)),
      timer1_(new QTimer(this)),
      timer3_(new QTimer(this)),
      logtimer_(new QTimer(this)),
      gpstimer_(new QTimer(this)),
      refresh_(new QTimer(this)),
      comm2_(new comm::CommControl(this)),
      garmin_(new comm::CommControl(this)),
      input_(new nmea::NmeaInput(this)) {
  setObjectName(QStringLiteral("gps"));
  if (!g_instance) {
    g_instance = this;
    setMainWindowServices(this);
  }
  mdi_->setObjectName(QStringLiteral("MDIArea"));
  new MenuKeysFirst(this);
  new WindowsOpenClear(this);
  // The keyboard rests on the chart when the user left it nowhere else in the main window.
  ui::KeyboardOwner::get().setMainWindow(this, mdi_, [this]() -> QWidget* {
    QWidget* picture = chartWindow_ ? chartWindow_->chart() : nullptr;
    return picture && picture->isVisible() ? picture : nullptr;
  });
  mdi_->setBackground(palette().brush(QPalette::Dark));  // the desktop's application-workspace colour
  setCentralWidget(mdi_);
  // The caption is built from the program's own, the child maximised into the area and an
  // alarm's flash; every writer goes through it.
  ui::WindowCaption::of(this);
  resize(7080 / kTwipsPerPixel, 5190 / kTwipsPerPixel);

  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  timer3_->setObjectName(QStringLiteral("Timer3"));
  timer3_->setInterval(60000);
  logtimer_->setObjectName(QStringLiteral("logtimer"));
  logtimer_->setInterval(1000);
  gpstimer_->setObjectName(QStringLiteral("gpstimer"));
  gpstimer_->setInterval(500);
  refresh_->setObjectName(QStringLiteral("panelrefresh"));
  refresh_->setInterval(250);
  connect(timer1_, &QTimer::timeout, this, &gps::Timer1_Timer);
  connect(timer3_, &QTimer::timeout, this, &gps::Timer3_Timer);
  connect(logtimer_, &QTimer::timeout, this, &gps::logtimer_Timer);
  // The Magellan line reader; the transfer windows enable it during a transfer.
  connect(gpstimer_, &QTimer::timeout, this, [this] { exchange::MagellanTick(mdi_); });
  connect(refresh_, &QTimer::timeout, this, &gps::refreshFromShared);

  comm2_->setObjectName(QStringLiteral("Comm2"));
  garmin_->setObjectName(QStringLiteral("Garmin"));
  garmin_->setRThreshold(1);
  exchange::ConnectReceiverPort(garmin_);
  exchange::SetActiveChildWindowProvider([area = QPointer<QMdiArea>(mdi_)]() -> QWidget* {
    QMdiSubWindow* child = area ? area->activeSubWindow() : nullptr;
    return child ? child->widget() : nullptr;
  });

  toolbar_ = new QToolBar(this);
  toolbar_->setObjectName(QStringLiteral("Toolbar1"));
  toolbar_->setMovable(false);
  addToolBar(Qt::TopToolBarArea, toolbar_);
  toolbar_->hide();
  chartslist_ = new QComboBox(this);
  chartslist_->setObjectName(QStringLiteral("chartslist"));
  chartslist_->setEditable(false);
  chartslist_->setFixedSize(2880 / kTwipsPerPixel, 315 / kTwipsPerPixel + 4);
  chartslist_->hide();
  buildChartsPlace();
  connect(chartslist_, qOverload<int>(&QComboBox::activated), this, [this](int) { chartslist_Click(); });

  picture1_ = new QWidget(this);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  picture1_->hide();
  position1_ = new position(picture1_);
  position1_->setObjectName(QStringLiteral("Position1"));
  position1_->hide();

  buildMenus();
  buildCommands();
  buildStatusBar();

  Housekeeping::Hooks hooks;
  hooks.reopenGoto = [this] {
    if (services_.reopenGoto) services_.reopenGoto();
  };
  hooks.positionText = [this](float lat, float lon) {
    const auto& s = shared().settings;
    if (position1_->grid() != s.PositionGrid || position1_->decimals() != s.PositionDecimals)
      SetupPositionControl(*position1_, 0);
    position1_->setLatitude(lat);
    position1_->setLongitude(lon);
    position1_->InitGrid();
    return position1_->positionText();
  };
  hooks.modemPort = [this] { return comm2_; };
  hooks.writePendingLogEntry = [this] {
    handleWaitingInput();
    WritePendingLogEntry();
  };
  housekeeping_ = std::make_unique<Housekeeping>(std::move(hooks));

  fillDefaultServices();
  fillWindowOpeners();
  updateAvailability();
}

gps::~gps() {
  if (g_instance == this) {
    g_instance = nullptr;
    setMainWindowServices(nullptr);
  }
  // The setup windows must not reach a main window that is gone.
  resetSetupLink();
  if (endingBySystem_) ui::setUnattended(false);
}

void gps::buildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MenuBar"));
  std::map<QString, QMenu*> menus;
  auto& states = shared().mainwin;
  for (const MenuNode& n : MenuTree()) {
    const QString name = QLatin1String(n.name);
    if (n.kind == MenuKind::Top) {
      QMenu* menu = nullptr;
      if (name == QLatin1String("w_popup")) {
        menu = new QMenu(this);
        popup_ = menu;
      } else {
        menu = bar->addMenu(QString());
        topMenus_.append(menu);
      }
      menu->setObjectName(name);
      menu->menuAction()->setObjectName(name);
      items_.emplace(name, menu->menuAction());
      menu->menuAction()->setVisible(false);  // shown at the end of start-up
      menus[name] = menu;
      continue;
    }
    QMenu* parent = menus.at(QLatin1String(n.parent));
    QAction* a = nullptr;
    if (n.kind == MenuKind::Submenu) {
      QMenu* sub = parent->addMenu(QString());
      sub->setObjectName(name);
      menus[name] = sub;
      a = sub->menuAction();
    } else if (n.kind == MenuKind::Separator) {
      a = parent->addSeparator();
    } else {
      a = parent->addAction(QString());
      connect(a, &QAction::triggered, this, [this, name] { menu_Click(name); });
    }
    a->setObjectName(name);
    items_.emplace(name, a);
    if (*n.shortcut) a->setShortcut(QKeySequence(QLatin1String(n.shortcut)));
    if (n.kind == MenuKind::Check) {
      a->setCheckable(true);
      a->setChecked(n.checked);
      states.menu(name).checked = n.checked;
    }
    if (n.hidden) a->setVisible(false);
    if (n.disabled) setMenuEnabled(name, false);
  }
  QMenu* window = menus.at(QStringLiteral("w_window"));
  connect(window, &QMenu::aboutToShow, this, &gps::fillWindowMenu);
}

void gps::fillWindowMenu() {
  // The open child windows follow the two arranging commands.
  QMenu* window = findChild<QMenu*>(QStringLiteral("w_window"));
  for (QAction* a : window->actions())
    if (a->property("childWindow").toBool()) {
      window->removeAction(a);
      a->deleteLater();
    }
  const QList<QMdiSubWindow*> children = mdi_->subWindowList();
  if (children.isEmpty()) return;
  QAction* line = window->addSeparator();
  line->setProperty("childWindow", true);
  int number = 0;
  for (QMdiSubWindow* child : children) {
    QAction* a = window->addAction(QStringLiteral("&%1 %2").arg(++number).arg(child->windowTitle()));
    a->setProperty("childWindow", true);
    a->setCheckable(true);
    a->setChecked(child == mdi_->activeSubWindow());
    connect(a, &QAction::triggered, this, [this, child = QPointer<QMdiSubWindow>(child)] {
      // In front, un-minimised, with the keyboard where it was, as the desktop brings it.
      if (child) ui::BringChildForward(child);
    });
  }
}

void gps::buildStatusBar() {
  statusbar_ = new QStatusBar(this);
  statusbar_->setObjectName(QStringLiteral("StatusBar1"));
  setStatusBar(statusbar_);
  for (const QString& key : StatusPanelKeys()) {
    auto* label = new QLabel(statusbar_);
    label->setObjectName(key);
    label->setProperty("key", key);
    label->setFrameShape(QFrame::StyledPanel);
    label->setFrameShadow(QFrame::Sunken);
    label->setMinimumWidth(40);
    statusbar_->addWidget(label, key == QLatin1String("position") ? 2 : 1);
    panels_.append(label);
  }
  statusbar_->hide();
}

QLabel* gps::panel(int index) const { return index >= 1 && index <= panels_.size() ? panels_[index - 1] : nullptr; }

QAction* gps::menuItem(const QString& name) const {
  const auto it = items_.find(name);
  return it != items_.end() ? it->second.data() : nullptr;
}

void gps::setMenuChecked(const QString& item, bool checked) {
  shared().mainwin.menu(item).checked = checked;
  if (QAction* a = menuItem(item)) a->setChecked(checked);
}

bool gps::menuChecked(const QString& item) const {
  // The shared state holds the mark; a click toggles the item's own mark before its
  // command decides.
  return shared().mainwin.menuChecked(item);
}

void gps::setMenuCaption(const QString& item, const QString& caption) {
  if (QAction* a = menuItem(item)) a->setText(caption);
}

void gps::setMenuEnabled(const QString& item, bool enabled) {
  shared().mainwin.menu(item).enabled = enabled;
  if (QAction* a = menuItem(item)) a->setEnabled(enabled && !a->property("unavailable").toBool());
}

settings::MainWindowLink::WindowState gps::windowState() const {
  if (isMinimized()) return WindowState::Minimised;
  if (isMaximized()) return WindowState::Maximised;
  return WindowState::Normal;
}

void gps::refreshFromShared() {
  const auto& w = shared().mainwin;
  const QString* texts[] = {&w.InputLabel,    &w.PanelPosition,    &w.PanelDate,       &w.PanelTime,    &w.PanelCourse,
                            &w.PanelSpeed,    &w.PanelDepth,       &w.PanelTemp,       &w.PanelWindDir, &w.PanelWind,
                            &w.PanelPressure, &w.PanelCourseWater, &w.PanelSpeedWater, &w.PanelLogFile, &w.PanelFolder};
  for (int i = 0; i < panels_.size(); ++i)
    if (panels_[i]->text() != *texts[i]) panels_[i]->setText(*texts[i]);
  for (const auto& [name, state] : w.Menus) {
    if (QAction* a = menuItem(name)) {
      a->setEnabled(state.enabled && !a->property("unavailable").toBool());
      if (a->isCheckable()) a->setChecked(state.checked);
    }
  }
}

void gps::UpdateChartCombo(bool foldersOnly) { bw::UpdateChartCombo(chartslist_, foldersOnly); }

comm::CommControl* gps::inputChannel(int index) const { return input_ ? input_->Comm1(index) : nullptr; }

void gps::prepareInputChannel(int index) {
  if (input_) input_->PrepareChannel(index);
}

void gps::chartslist_Click() { ChartListClick(chartslist_); }

void gps::StartLogging() {
  RaiseStartLoggingRow();
  logtimer_->start();
  setMenuEnabled(QStringLiteral("l_start"), false);
  setMenuEnabled(QStringLiteral("l_stop"), true);
}

void gps::Timer1_Timer() {
  const ui::VesselWork work;
  housekeeping_->tick(QDateTime::currentDateTime());
  refreshFromShared();
}

void gps::Timer3_Timer() { GraphSamplerTick(); }

void gps::logtimer_Timer() {
  const ui::VesselWork work;
  handleWaitingInput();
  LogTimerTick();
}

void gps::handleWaitingInput() {
  // A log row says the state after all that was received by its time: the first fixes after
  // a silence may wait for the dispatcher's next pass, and the row would put the position
  // from before the silence under the new time.
  if (input_) input_->HandleWaitingLines();
}

void gps::closeEvent(QCloseEvent* e) {
  if (loading_) {
    closeRequested_ = true;
    e->ignore();
    return;
  }
  // "Cancel tracking?" answered No keeps the program running with nothing closed. When the
  // system ends the program there is nobody to ask: the track ends with it.
  if (!endingBySystem_ && !chartCloseConfirmed_ && services_.queryCloseChartWindow) {
    if (!services_.queryCloseChartWindow()) {
      e->ignore();
      return;
    }
    chartCloseConfirmed_ = true;
  }
  Unload();
  e->accept();
}

void gps::EndBySystem() {
  endingBySystem_ = true;
  // Cancels the dialogs open now (the start window's Cancel ends a start that has not
  // loaded anything) and every one shown from here on; messages are not waited on.
  ui::setUnattended(true);
  if (loading_) {
    closeRequested_ = true;  // start-up ends first, then the program closes
    return;
  }
  // From the loop, once the cancelled dialogs have returned to the code that opened them.
  QTimer::singleShot(0, this, &gps::closeForSystemEnd);
}

void gps::closeForSystemEnd() {
  // A close still under way (Exit's question, just cancelled) refuses a second one: try
  // again once it has returned.
  if (!close() && !unloaded_) QTimer::singleShot(50, this, &gps::closeForSystemEnd);
}

void gps::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  shared().chart.RequestLayout = true;
}

void gps::step(const QString& name) { steps_.append(name); }

}  // namespace bw
