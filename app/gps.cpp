#include "app/gps.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

#include "app/chartlist.h"
#include "app/instancelock.h"
#include "app/navigationlog.h"
#include "geodesy/position.h"
#include "nmea/nmeainput.h"
#include "platform/comm/commcontrol.h"
#include "store/registry.h"
#include "store/state.h"
#include "texts/position_texts.h"

namespace bw {

namespace {

gps* g_instance = nullptr;

constexpr int kTwipsPerPixel = 15;

// Top menus and the items start-up, housekeeping and the input need; the rest of the menu
// tree hangs on these names.
struct MenuEntry {
  const char* top;
  const char* item;
  bool checkable;
};
constexpr const char* kTopMenus[] = {"m_file", "m_chart", "f_tracks",      "m_folders",       "m_waypoints", "f_route",
                                     "m_log",  "m_extra", "m_instruments", "m_communication", "w_window",    "gpshelp"};
constexpr MenuEntry kMenuItems[] = {
    {"m_file", "pr_setup", false},
    {"m_file", "prch_screen", false},
    {"m_file", "MenuTip", true},
    {"m_file", "c_exit", false},
    {"m_chart", "ch_search", false},
    {"m_chart", "ch_circles", true},
    {"f_tracks", "t_tracking", true},
    {"f_tracks", "t_start", false},
    {"f_tracks", "t_stop", false},
    {"m_waypoints", "w_goto", false},
    {"m_log", "l_start", false},
    {"m_log", "l_stop", false},
    {"m_extra", "e_toolbar", true},
    {"m_extra", "e_rulers", true},
    {"m_extra", "e_crosshairs", true},
    {"m_communication", "c_start", false},
    {"m_communication", "c_telephone", false},
    {"m_communication", "c_stop", false},
    {"m_communication", "t_input", true},
    {"m_communication", "t_output", true},
    {"m_communication", "t_simulate", false},
};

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
  if (!g_instance) g_instance = this;
  mdi_->setObjectName(QStringLiteral("MDIArea"));
  mdi_->setBackground(palette().brush(QPalette::Dark));  // the desktop's application-workspace colour
  setCentralWidget(mdi_);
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
  connect(refresh_, &QTimer::timeout, this, &gps::refreshFromShared);

  comm2_->setObjectName(QStringLiteral("Comm2"));
  garmin_->setObjectName(QStringLiteral("Garmin"));
  garmin_->setRThreshold(1);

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
  connect(chartslist_, qOverload<int>(&QComboBox::activated), this, [this](int) { chartslist_Click(); });

  picture1_ = new QWidget(this);
  picture1_->setObjectName(QStringLiteral("Picture1"));
  picture1_->hide();
  position1_ = new position(picture1_);
  position1_->setObjectName(QStringLiteral("Position1"));
  position1_->hide();

  buildMenus();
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
  hooks.writePendingLogEntry = [] { WritePendingLogEntry(); };
  hooks.yield = [this] { yield(); };
  housekeeping_ = std::make_unique<Housekeeping>(std::move(hooks));

  fillDefaultServices();
}

gps::~gps() {
  if (g_instance == this) g_instance = nullptr;
}

void gps::buildMenus() {
  QMenuBar* bar = menuBar();
  bar->setObjectName(QStringLiteral("MenuBar"));
  for (const char* name : kTopMenus) {
    QMenu* menu = bar->addMenu(QString());
    menu->setObjectName(QLatin1String(name));
    menu->menuAction()->setObjectName(QLatin1String(name));
    menu->menuAction()->setVisible(false);  // shown at the end of start-up
    topMenus_.append(menu);
  }
  for (const MenuEntry& e : kMenuItems) {
    QMenu* top = findChild<QMenu*>(QLatin1String(e.top));
    QAction* a = top->addAction(QString());
    a->setObjectName(QLatin1String(e.item));
    a->setCheckable(e.checkable);
    // The shared menu states follow a check mark the user changes.
    if (e.checkable)
      connect(a, &QAction::toggled, this,
              [name = QString::fromLatin1(e.item)](bool on) { shared().mainwin.menu(name).checked = on; });
  }
  // Designed states.
  menuItem(QStringLiteral("l_stop"))->setEnabled(false);
  menuItem(QStringLiteral("c_stop"))->setEnabled(false);
  menuItem(QStringLiteral("e_toolbar"))->setChecked(true);
  menuItem(QStringLiteral("MenuTip"))->setChecked(true);
  connect(menuItem(QStringLiteral("c_exit")), &QAction::triggered, this, &QWidget::close);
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
  for (QAction* a : findChildren<QAction*>(name)) return a;
  return nullptr;
}

void gps::setMenuChecked(const QString& item, bool checked) {
  shared().mainwin.menu(item).checked = checked;
  if (QAction* a = menuItem(item)) a->setChecked(checked);
}

bool gps::menuChecked(const QString& item) const {
  if (QAction* a = menuItem(item)) return a->isChecked();
  const auto& menus = shared().mainwin.Menus;
  const auto it = menus.find(item);
  return it != menus.end() && it->second.checked;
}

void gps::setMenuCaption(const QString& item, const QString& caption) {
  if (QAction* a = menuItem(item)) a->setText(caption);
}

void gps::setMenuEnabled(const QString& item, bool enabled) {
  shared().mainwin.menu(item).enabled = enabled;
  if (QAction* a = menuItem(item)) a->setEnabled(enabled);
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
      a->setEnabled(state.enabled);
      if (a->isCheckable()) a->setChecked(state.checked);
    }
  }
}

void gps::UpdateChartCombo(bool foldersOnly) { bw::UpdateChartCombo(chartslist_, foldersOnly); }

void gps::chartslist_Click() { ChartListClick(chartslist_); }

void gps::StartLogging() {
  RaiseStartLoggingRow();
  logtimer_->start();
  setMenuEnabled(QStringLiteral("l_start"), false);
  setMenuEnabled(QStringLiteral("l_stop"), true);
}

void gps::Timer1_Timer() {
  housekeeping_->tick(QDateTime::currentDateTime());
  refreshFromShared();
}

void gps::Timer3_Timer() { GraphSamplerTick(); }

void gps::logtimer_Timer() { LogTimerTick(); }

void gps::yield() { QCoreApplication::processEvents(); }

void gps::closeEvent(QCloseEvent* e) {
  if (loading_) {
    closeRequested_ = true;
    e->ignore();
    return;
  }
  Unload();
  e->accept();
}

void gps::resizeEvent(QResizeEvent* e) {
  QMainWindow::resizeEvent(e);
  shared().chart.RequestLayout = true;
}

void gps::step(const QString& name) { steps_.append(name); }

}  // namespace bw
