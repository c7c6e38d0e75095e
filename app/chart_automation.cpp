#include "app/chart_automation.h"

#include <QApplication>
#include <QDBusConnection>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <cmath>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "app/commands.h"
#include "app/gps.h"
#include "catalogue/chartlist.h"
#include "chartview/chartchoice.h"
#include "chartview/chartdescription.h"
#include "geodesy/sailing.h"
#include "nmea/fixcurrency.h"
#include "nmea/nmeainput.h"
#include "nmea/readings.h"
#include "platform/jet/database.h"
#include "platform/jet/names.h"
#include "platform/jet/recordset.h"
#include "store/numbers.h"
#include "store/state.h"
#include "store/state/navwriter.h"

namespace bw {

namespace {

using automation::MemberTable;
using automation::Refused;
using automation::ValueType;

constexpr float kTwipsPerPixel = 15.0f;
constexpr int kChartNameWidth = 50;
const QString kOle = QStringLiteral("OLE");

// The twelve top menus of the menu bar (the chart pop-up is not among them).
const QStringList& topMenus() {
  static const QStringList names = {
      QStringLiteral("m_file"),          QStringLiteral("m_chart"),     QStringLiteral("f_tracks"),
      QStringLiteral("m_folders"),       QStringLiteral("m_waypoints"), QStringLiteral("f_route"),
      QStringLiteral("m_log"),           QStringLiteral("m_extra"),     QStringLiteral("m_instruments"),
      QStringLiteral("m_communication"), QStringLiteral("w_window"),    QStringLiteral("gpshelp")};
  return names;
}

gps* mainWindow() { return gps::instance(); }

// The instances that took the input at their creation and still live.
int g_inputInstances = 0;
// The input start (NmeaInput::InputStarts) at which an instance took the input; -1 while
// none holds it.
qint64 g_automationStart = -1;

// The automation input runs: started by an instance, and neither stopped (the toolbar's
// button stops any input) nor followed by another start since.
bool automationInputRuns() {
  return g_automationStart >= 0 && shared().mainwin.CommOn && nmea::NmeaInput::InputStarts() == g_automationStart;
}

const char* const kInputMenus[] = {"t_input", "c_start", "c_telephone", "t_simulate"};

std::shared_ptr<jet::Database> mainDb() {
  auto db = shared().db.MainDb;
  if (!db || !db->IsOpen()) throw std::runtime_error("The database is not open");
  return db;
}

void showWindow(const QString& window, bool modal = false) {
  gps* w = mainWindow();
  if (!w || !w->showWindow(window, gps::WindowRequest{modal, 0, {}}))
    throw std::runtime_error(QStringLiteral("The window %1 is not available").arg(window).toStdString());
}

void checkText(const QString& text, int limit, const char* what) {
  if (text.size() > limit)
    throw Refused(QStringLiteral("%1 is longer than %2 characters").arg(QLatin1String(what)).arg(limit));
}

void setMenuChecked(const QString& item, bool on) {
  if (gps* w = mainWindow())
    w->setMenuChecked(item, on);
  else
    shared().mainwin.menu(item).checked = on;
}

void setMenuEnabled(const QString& item, bool on) {
  if (gps* w = mainWindow())
    w->setMenuEnabled(item, on);
  else
    shared().mainwin.menu(item).enabled = on;
}

// The main window's outer rectangle, twips.
QRect frame() {
  gps* w = mainWindow();
  return w ? w->frameGeometry() : QRect();
}

void checkTwips(float value, bool size) {
  if (!(std::fabs(value) <= chart::kMaxTwips) || (size && value <= 0))
    throw Refused(size ? QStringLiteral("A size must lie between 0 and %1 twips").arg(double(chart::kMaxTwips))
                       : QStringLiteral("A position must lie within %1 twips").arg(double(chart::kMaxTwips)));
}

// A position a client sets lies on the globe; anything else is refused, not ignored, so
// the client learns that the vessel or the line did not move.
void checkDegrees(float value, float limit, bool boundsIncluded, const char* what) {
  const bool inside = boundsIncluded ? std::fabs(value) <= limit : std::fabs(value) < limit;
  if (!inside)
    throw Refused(QStringLiteral("%1 must lie %2 -%3 and %3 degrees")
                      .arg(QLatin1String(what), boundsIncluded ? QStringLiteral("from") : QStringLiteral("between"))
                      .arg(double(limit)));
}

int toPixels(float twips) { return static_cast<int>(std::lround(twips / kTwipsPerPixel)); }

// The largest outer size the main window can take, pixels: the desktop it is on. A larger
// window is either cut down by the display server or, without one, takes a backing store
// that the paint engine cannot hold.
QSize largestFrame(const QWidget& w) {
  const QScreen* screen = w.screen() ? w.screen() : QGuiApplication::primaryScreen();
  return screen ? screen->availableVirtualSize() : w.frameGeometry().size();
}

// The entries of a waypoint filter list, as string literals of the query, to be compared
// with the NameKey of a description: names match whatever the case of their letters.
QString filterList(const QStringList& entries) {
  QStringList quoted;
  for (const QString& e : entries) {
    if (e.compare(QLatin1String("ALL"), Qt::CaseInsensitive) == 0) return {};
    quoted << SqlQuote(jet::NameKey(e));
  }
  return quoted.join(QStringLiteral(", "));
}

QMdiSubWindow* gotoWindow() {
  gps* w = mainWindow();
  if (!w) return nullptr;
  for (QMdiSubWindow* sub : w->mdiArea()->subWindowList())
    if (sub->widget() && sub->widget()->objectName() == QLatin1String("gpsgoto")) return sub;
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- creation

chart::chart() {
  auto& win = shared().mainwin;
  // Another input runs, whether or not its first text has come (a receiver on a port that
  // the user started and that is still silent), or an earlier client's text has: a plain
  // instance, without events.
  if ((win.CommOn && !automationInputRuns()) || !win.InputLabel.isEmpty()) return;
  timer_ = new QTimer(this);
  timer_->setObjectName(QStringLiteral("Timer1"));
  timer_->setInterval(100);
  connect(timer_, &QTimer::timeout, this, &chart::Timer1_Timer);
  timer_->start();
  nmea::NmeaInput::ResetInputData();
  win.CommOn = true;
  if (gps* w = mainWindow()) w->input()->rectimer()->start();
  for (const char* item : kInputMenus) setMenuEnabled(QLatin1String(item), false);
  ++g_inputInstances;
  g_automationStart = nmea::NmeaInput::InputStarts();
  // The label stays empty until the first text arrives through nmea.
}

chart::~chart() {
  // The last instance that took the input is released, or its client left the bus: the
  // input commands are the user's again. An input the user started after stopping the
  // client's is not the client's to end.
  if (!inputInstance() || --g_inputInstances > 0) return;
  const bool ours = automationInputRuns();
  g_automationStart = -1;
  if (!ours) return;
  if (gps* w = mainWindow()) w->input()->rectimer()->stop();
  nmea::EndLineSource(kOle);
  for (const char* item : kInputMenus) setMenuEnabled(QLatin1String(item), true);
}

void chart::Timer1_Timer() {
  auto& c = shared().chart;
  if (!c.ChartClickPending) return;
  c.ChartClickPending = false;
  // A bus event cannot hand its arguments back by reference: the client reads the fields
  // it wants through the Click* properties.
  raise(QStringLiteral("ChartClick"),
        {c.ChartClickX, c.ChartClickY, c.ChartClickLat, c.ChartClickLon, QVariant::fromValue(c.ChartClickWaypoint)});
}

// ---------------------------------------------------------------- windows

void chart::Calculations() { showWindow(QStringLiteral("gpscalc")); }
void chart::Calibrate() { showWindow(QStringLiteral("gpscalib")); }
void chart::DatumConversion() { showWindow(QStringLiteral("gpsdconv")); }
void chart::DeleteChart() { showWindow(QStringLiteral("gpsdelch"), true); }
void chart::EditFolders() { showWindow(QStringLiteral("gpsfl")); }
void chart::NGRConversion() { showWindow(QStringLiteral("gpsconv")); }
void chart::UTMConversion() { showWindow(QStringLiteral("gpsconv")); }
void chart::SetupColor() { showWindow(QStringLiteral("gpscolor")); }
void chart::SetupNavigation() { showWindow(QStringLiteral("gpssetup")); }

// ---------------------------------------------------------------- read-only values

// A client cannot be told "not known" in a Single: without a current speed and course (a GPS
// that stopped while the port goes on, none since the source started) both read 0, as the
// speed does once the input stops.
float chart::course() const { return Readings().Cog().value_or(0.0f); }
float chart::speed() const { return Readings().Sog().value_or(0.0f); }
float chart::ClickX() const { return shared().chart.ChartClickX; }
float chart::ClickY() const { return shared().chart.ChartClickY; }
float chart::ClickLat() const { return shared().chart.ChartClickLat; }
float chart::ClickLon() const { return shared().chart.ChartClickLon; }
int32_t chart::ClickWP() const { return shared().chart.ChartClickWaypoint; }
float chart::GotoBearingT() const { return shared().guidance.GotoResultBearingT; }
float chart::GotoBearingM() const { return shared().guidance.GotoResultBearingM; }
float chart::GotoDistance() const { return shared().guidance.GotoResultDistance; }
float chart::GotoETE() const { return shared().guidance.GotoResultEte; }
float chart::GotoVMG() const { return shared().guidance.GotoResultVmg; }
float chart::GotoXTE() const { return shared().guidance.GotoResultXte; }
QString chart::GotoSteer() const { return shared().guidance.GotoResultSteer; }
int32_t chart::GotoWP() const { return shared().guidance.GotoResultWp; }
bool chart::GotoAlarm() const { return shared().guidance.GotoResultAlarm; }

// ---------------------------------------------------------------- own position

// A client reads back the position it fed, or the last one the program had, of any age: the
// member has no "not known" either.
float chart::get_latitude() const { return Readings().LastPosition().value_or(VesselPoint{}).lat; }
void chart::let_latitude(float value) {
  checkDegrees(value, 90, false, "A latitude");
  Measured(shared().nav).CurrentLat = value;
  // A position the client feeds is the vessel's fix, as a receiver's would be.
  RecordFix(shared().nav, FixCurrencyNow());
}
float chart::get_longitude() const { return Readings().LastPosition().value_or(VesselPoint{}).lon; }
void chart::let_longitude(float value) {
  checkDegrees(value, 180, false, "A longitude");
  Measured(shared().nav).CurrentLon = value;
  RecordFix(shared().nav, FixCurrencyNow());
}

// ---------------------------------------------------------------- main window

bool chart::get_Visible() const {
  gps* w = mainWindow();
  return w && w->isVisible();
}
void chart::let_Visible(bool value) {
  if (gps* w = mainWindow()) w->setVisible(value);
}

float chart::get_Left() const { return frame().x() * kTwipsPerPixel; }
float chart::get_Top() const { return frame().y() * kTwipsPerPixel; }
float chart::get_Width() const { return frame().width() * kTwipsPerPixel; }
float chart::get_Height() const { return frame().height() * kTwipsPerPixel; }

void chart::let_Left(float value) {
  checkTwips(value, false);
  if (gps* w = mainWindow()) w->move(toPixels(value), w->frameGeometry().y());
}
void chart::let_Top(float value) {
  checkTwips(value, false);
  if (gps* w = mainWindow()) w->move(w->frameGeometry().x(), toPixels(value));
}
void chart::let_Width(float value) {
  checkTwips(value, true);
  if (gps* w = mainWindow()) {
    const int border = w->frameGeometry().width() - w->width();
    const int outer = std::min(toPixels(value), largestFrame(*w).width());
    w->resize(std::max(1, outer - border), w->height());
  }
}
void chart::let_Height(float value) {
  checkTwips(value, true);
  if (gps* w = mainWindow()) {
    const int border = w->frameGeometry().height() - w->height();
    const int outer = std::min(toPixels(value), largestFrame(*w).height());
    w->resize(w->width(), std::max(1, outer - border));
  }
}

int16_t chart::get_WindowState() const {
  gps* w = mainWindow();
  if (!w) return 0;
  switch (w->windowState()) {
    case settings::MainWindowLink::WindowState::Minimised:
      return 1;
    case settings::MainWindowLink::WindowState::Maximised:
      return 2;
    default:
      return 0;
  }
}
void chart::let_WindowState(int16_t value) {
  gps* w = mainWindow();
  if (!w) return;
  switch (value) {
    case 0:
      w->showNormal();
      break;
    case 1:
      w->showMinimized();
      break;
    case 2:
      w->showMaximized();
      break;
    default:
      break;  // any other value is ignored
  }
}

bool chart::get_Statusbar() const {
  gps* w = mainWindow();
  return w && !w->StatusBar1()->isHidden();
}
void chart::let_Statusbar(bool value) {
  if (gps* w = mainWindow()) w->StatusBar1()->setVisible(value);
}

bool chart::get_Toolbar() const { return shared().mainwin.menuChecked(QStringLiteral("e_toolbar")); }
void chart::let_Toolbar(bool value) {
  gps* w = mainWindow();
  if (w && w->Toolbar1()) w->Toolbar1()->setVisible(value);
  setMenuChecked(QStringLiteral("e_toolbar"), value);
  // The chart window fills the client area again.
  if (w && w->chartWindow()) {
    QWidget* frameOf = w->chartWindow();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(w->chartWindow()->parentWidget())) frameOf = sub;
    frameOf->setGeometry(QRect(QPoint(0, 0), w->mdiArea()->viewport()->size()));
  }
}

bool chart::get_Menu() const {
  gps* w = mainWindow();
  QAction* file = w ? w->menuItem(QStringLiteral("m_file")) : nullptr;
  return file && file->isVisible();
}
void chart::let_Menu(bool value) {
  if (gps* w = mainWindow())
    for (const QString& m : topMenus()) w->setMenuVisible(m, value);
}

void chart::StayOnTop() {
  gps* w = mainWindow();
  if (!w) return;
  const QRect place = w->geometry();
  const bool shown = w->isVisible();
  w->setWindowFlag(Qt::WindowStaysOnTopHint, true);  // hides the window
  w->setGeometry(place);
  if (shown) w->show();
}

void chart::CloseGPS() {
  // After the reply has gone: closing ends the program through its ordinary shutdown.
  if (gps* w = mainWindow()) QTimer::singleShot(0, w, [w] { w->close(); });
}

// ---------------------------------------------------------------- chart display

QString chart::get_chart() const {
  return shared().chart.ChartName.leftJustified(kChartNameWidth, QLatin1Char(' '), true);
}

void chart::let_chart(const QString& value) {
  checkText(value, kMaxDescriptionLength, "A chart description");
  if (value.isEmpty()) return;
  const int found = FindChartByDescription(*mainDb(), value);
  if (found == 0) return;
  auto& c = shared().chart;
  c.ChartName = value.left(kChartNameWidth).trimmed();
  c.ChartId = found;
  c.RequestLoadChart = true;
}

void chart::ClearChart() {
  auto& c = shared().chart;
  c.ChartName.clear();
  c.ChartId = -1;
  c.RequestLoadChart = true;
}

void chart::CheckCharts() { SearchChartAhead(); }

int16_t chart::get_zoom() const {
  const long long z = RoundToWhole(static_cast<double>(shared().chart.ZoomFactor) * 100.0);
  return static_cast<int16_t>(
      std::clamp<long long>(z, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}
// Any 16-bit value: the chart window keeps the zoom within its own range.
void chart::let_zoom(int16_t value) { shared().chart.ZoomRequest = value; }

bool chart::get_circles() const { return shared().settings.ShowCircles != 0; }
void chart::let_circles(bool value) {
  shared().settings.ShowCircles = value ? -1 : 0;
  setMenuChecked(QStringLiteral("ch_circles"), value);
  shared().chart.RequestDrawCircles = true;
}

bool chart::get_Track() const { return shared().settings.ShowTrack != 0; }
void chart::let_Track(bool value) {
  shared().settings.ShowTrack = value ? -1 : 0;
  setMenuChecked(QStringLiteral("t_tracking"), value);
  shared().chart.RequestDrawTrack = true;
}

void chart::position() { shared().chart.RequestCenter = true; }
void chart::Refresh() { shared().chart.RequestRedraw = true; }

void chart::NightScreen() {
  // Only the chart turns: the program's colours stay as they are.
  setMenuChecked(QStringLiteral("e_night"), !shared().mainwin.menuChecked(QStringLiteral("e_night")));
  shared().chart.RequestNightScreen = true;
}

// ---------------------------------------------------------------- selections

QString chart::get_folder() const { return shared().settings.FolderName; }

void chart::let_folder(const QString& value) {
  checkText(value, kMaxDescriptionLength, "A folder description");
  if (value.isEmpty()) return;
  auto db = mainDb();
  auto folders = db->OpenRecordset(QStringLiteral("Folders"));
  jet::FindFirstByName(*folders, QStringLiteral("description"), value);
  if (folders->NoMatch()) return;
  auto& w = shared().mainwin;
  if (!w.FolderChartSql.isEmpty() && w.FolderChartRs) w.FolderChartRs->Close();
  shared().settings.FolderName = folders->Field(QStringLiteral("description")).toString();
  w.FolderChartSql = FolderChartsSql(static_cast<long>(folders->Field(QStringLiteral("folder")).toLong()));
  w.FolderChartRs = db->OpenRecordset(w.FolderChartSql);
}

void chart::ClearFolder() {
  auto& w = shared().mainwin;
  if (w.FolderChartSql.isEmpty()) return;
  w.FolderChartSql.clear();
  if (w.FolderChartRs) w.FolderChartRs->Close();
  w.FolderChartRs.reset();
}

void chart::let_route(const QString& value) {
  checkText(value, kMaxDescriptionLength, "A route description");
  if (value.isEmpty()) return;
  auto db = mainDb();
  auto routes = db->OpenRecordset(QStringLiteral("Routes"));
  jet::FindFirstByName(*routes, QStringLiteral("description"), value);
  if (routes->NoMatch()) return;
  auto& d = shared().db;
  if (!d.RouteSql.isEmpty() && d.RoutePointRs) d.RoutePointRs->Close();
  d.RouteSql = QStringLiteral("SELECT Waypoints.* FROM [Route points], Waypoints ") +
               QStringLiteral(" WHERE [Route points].Waypoint = Waypoints.Waypoint") +
               QStringLiteral(" AND [Route points].Route = ") +
               QString::number(routes->Field(QStringLiteral("route")).toLong()) +
               QStringLiteral(" OrdER BY [Route points].Sequence");
  d.RoutePointRs = db->OpenRecordset(d.RouteSql);
  shared().chart.RequestRedraw = true;
}

void chart::ClearRoute() { ClearRouteSelection(); }

void chart::let_WPGroup(const QString& value) {
  checkText(value, kMaxDescriptionLength, "A waypoint group");
  if (value.isEmpty()) return;
  if (groupFilter_.size() >= kMaxFilterEntries) throw Refused(QStringLiteral("Too many waypoint groups"));
  groupFilter_ << value;
}

void chart::let_WPType(const QString& value) {
  checkText(value, kMaxDescriptionLength, "A waypoint type");
  if (value.isEmpty()) return;
  if (typeFilter_.size() >= kMaxFilterEntries) throw Refused(QStringLiteral("Too many waypoint types"));
  typeFilter_ << value;
}

void chart::ClearWaypoints() {
  ClearWaypointSelection();
  groupFilter_.clear();
  typeFilter_.clear();
}

void chart::DisplayWaypoints() {
  // A client names at least one group and one type ("ALL" for any).
  if (groupFilter_.isEmpty() || typeFilter_.isEmpty()) return;
  // The names come from outside: each is an SQL string literal of its own.
  const QString groups = filterList(groupFilter_);
  const QString types = filterList(typeFilter_);
  auto db = mainDb();
  auto& d = shared().db;
  if (!d.WaypointSql.isEmpty() && d.WaypointRs) d.WaypointRs->Close();
  QString sql = QStringLiteral("SELECT Waypoints.* FROM Waypoints, [Waypoint types], [Waypoint groups] ") +
                QStringLiteral(" WHERE Waypoints.Type = [Waypoint types].Type") +
                QStringLiteral(" AND Waypoints.Group = [Waypoint groups].Group");
  if (!groups.isEmpty())
    sql += QStringLiteral(" AND NameKey([Waypoint groups].Description) IN (") + groups + QLatin1Char(')');
  if (!types.isEmpty())
    sql += QStringLiteral(" AND NameKey([Waypoint types].Description) IN (") + types + QLatin1Char(')');
  sql += QStringLiteral(" OrdER BY Waypoints.description");
  d.WaypointSql = sql;
  d.WaypointRs = db->OpenRecordset(sql);
  shared().chart.RequestRedraw = true;
}

// ---------------------------------------------------------------- automation line

float chart::get_DrawLat() const { return shared().chart.OleLineLat; }
void chart::let_DrawLat(float value) {
  checkDegrees(value, 90, true, "A latitude");
  shared().chart.OleLineLat = value;
}
float chart::get_DrawLon() const { return shared().chart.OleLineLon; }
void chart::let_DrawLon(float value) {
  checkDegrees(value, 180, true, "A longitude");
  shared().chart.OleLineLon = value;
}
float chart::get_DrawCourse() const { return shared().chart.OleLineCourse; }
void chart::let_DrawCourse(float value) {
  if (value >= 0 && value <= 360) shared().chart.OleLineCourse = value;
}
float chart::get_DrawDistance() const { return shared().chart.OleLineDistance; }
void chart::let_DrawDistance(float value) {
  if (value > 0) shared().chart.OleLineDistance = value;
}

void chart::DrawCourseDistance() {
  auto& c = shared().chart;
  NavCalcRecord nc;
  const VesselPoint from = Readings().LastPosition().value_or(VesselPoint{});
  nc.FromLat = from.lat;
  nc.FromLon = from.lon;
  nc.Course = c.OleLineCourse;
  nc.Distance = c.OleLineDistance;
  RhumbLineDestination(nc);
  c.RequestOleLine = true;
  c.OleLineLat = static_cast<float>(nc.ToLat);
  c.OleLineLon = static_cast<float>(nc.ToLon);
}

void chart::DrawToPosition() {
  auto& c = shared().chart;
  NavCalcRecord nc;
  const VesselPoint from = Readings().LastPosition().value_or(VesselPoint{});
  nc.FromLat = from.lat;
  nc.FromLon = from.lon;
  nc.ToLat = c.OleLineLat;
  nc.ToLon = c.OleLineLon;
  RhumbLineCourseDistance(nc);
  c.RequestOleLine = true;
  c.OleLineCourse = static_cast<float>(nc.Course);
  c.OleLineDistance = static_cast<float>(nc.Distance);
}

// ---------------------------------------------------------------- go-to

void chart::GotoWaypoint(int32_t Waypoint) {
  if (Waypoint != 0) {
    auto waypoints = mainDb()->OpenRecordset(QStringLiteral("Waypoints"));
    waypoints->FindFirst(QStringLiteral("Waypoint = ") + QString::number(Waypoint));
    if (!waypoints->NoMatch()) {
      // The housekeeping timer opens the go-to window on it within a second.
      auto& win = shared().mainwin;
      win.GotoLat = static_cast<float>(waypoints->Field(QStringLiteral("latitude")).toDouble());
      win.GotoLon = static_cast<float>(waypoints->Field(QStringLiteral("longitude")).toDouble());
      return;
    }
  }
  if (shared().db.RouteSql.isEmpty()) return;
  GotoStop();
  showWindow(QStringLiteral("gpsgoto"));
}

void chart::GotoNext() { shared().guidance.GotoNextRequest = true; }
void chart::GotoPrevious() { shared().guidance.GotoPreviousRequest = true; }

void chart::GotoStop() {
  if (QMdiSubWindow* sub = gotoWindow()) {
    sub->close();
    delete sub;
  }
}

// ---------------------------------------------------------------- database log-on

QString chart::get_User() const { return shared().mainwin.LogonUser; }
void chart::let_User(const QString& value) {
  checkText(value, kMaxLogonLength, "A user name");
  shared().mainwin.LogonUser = value;
}
// A password is never handed out again.
QString chart::get_Password() const { return QString(); }
void chart::let_Password(const QString& value) {
  checkText(value, kMaxLogonLength, "A password");
  shared().mainwin.LogonPassword = value;
}

// ---------------------------------------------------------------- position input

void chart::let_nmea(const QString& text) {
  checkText(text, kMaxNmeaLength, "A sentence");
  auto& win = shared().mainwin;
  // No instance holds the automation input (it ended with the last that did, or the user
  // stopped it or runs another source): the text would only wait in the buffer, or mix with
  // the other source's, its label keeping that source's out.
  if (!automationInputRuns()) return;
  if (win.InputLabel.isEmpty()) win.InputLabel = kOle;
  if (win.InputLabel != kOle) return;  // another input runs: the text is dropped
  // Appended whole while the buffer holds fewer than 65,500 characters; the dispatcher
  // takes it line by line like text from the first serial port.
  // No yield here: a window opened in it would hold the client's call, and with it the
  // input it feeds, until the window closed. The dispatcher's next pass takes the line.
  nmea::NmeaInput::AppendInputLine(text);
}

// ---------------------------------------------------------------- member table

const automation::MemberTable& chart::members() {
  if (!built_) buildMembers();
  return members_;
}

void chart::buildMembers() {
  built_ = true;
  MemberTable& t = members_;
  auto method = [&t](const char* name, std::function<void()> fn) {
    t.methods[QLatin1String(name)] = {{}, [fn = std::move(fn)](const QVariantList&) { fn(); }};
  };
  auto single = [&t](const char* name, std::function<float()> get, std::function<void(float)> let) {
    MemberTable::Property p{ValueType::Single, {}, {}};
    if (get) p.get = [get] { return QVariant(get()); };
    if (let) p.let = [let](const QVariant& v) { let(v.toFloat()); };
    t.properties[QLatin1String(name)] = p;
  };
  auto boolean = [&t](const char* name, std::function<bool()> get, std::function<void(bool)> let) {
    MemberTable::Property p{ValueType::Boolean, {}, {}};
    if (get) p.get = [get] { return QVariant(get()); };
    if (let) p.let = [let](const QVariant& v) { let(v.toBool()); };
    t.properties[QLatin1String(name)] = p;
  };
  auto text = [&t](const char* name, std::function<QString()> get, std::function<void(const QString&)> let) {
    MemberTable::Property p{ValueType::String, {}, {}};
    if (get) p.get = [get] { return QVariant(get()); };
    if (let) p.let = [let](const QVariant& v) { let(v.toString()); };
    t.properties[QLatin1String(name)] = p;
  };
  auto integer = [&t](const char* name, std::function<int16_t()> get, std::function<void(int16_t)> let) {
    t.properties[QLatin1String(name)] = {ValueType::Integer, [get] { return QVariant::fromValue(get()); },
                                         [let](const QVariant& v) { let(v.value<qint16>()); }};
  };
  auto longValue = [&t](const char* name, std::function<int32_t()> get) {
    t.properties[QLatin1String(name)] = {ValueType::Long, [get] { return QVariant::fromValue(get()); }, {}};
  };

  method("Calculations", [this] { Calculations(); });
  method("Calibrate", [this] { Calibrate(); });
  text(
      "chart", [this] { return get_chart(); }, [this](const QString& v) { let_chart(v); });
  method("CheckCharts", [this] { CheckCharts(); });
  boolean(
      "circles", [this] { return get_circles(); }, [this](bool v) { let_circles(v); });
  method("ClearChart", [this] { ClearChart(); });
  method("ClearFolder", [this] { ClearFolder(); });
  method("ClearRoute", [this] { ClearRoute(); });
  method("ClearWaypoints", [this] { ClearWaypoints(); });
  single("ClickLat", [this] { return ClickLat(); }, {});
  single("ClickLon", [this] { return ClickLon(); }, {});
  longValue("ClickWP", [this] { return ClickWP(); });
  single("ClickX", [this] { return ClickX(); }, {});
  single("ClickY", [this] { return ClickY(); }, {});
  method("CloseGPS", [this] { CloseGPS(); });
  single("course", [this] { return course(); }, {});
  method("DatumConversion", [this] { DatumConversion(); });
  method("DeleteChart", [this] { DeleteChart(); });
  method("DrawCourseDistance", [this] { DrawCourseDistance(); });
  single(
      "DrawCourse", [this] { return get_DrawCourse(); }, [this](float v) { let_DrawCourse(v); });
  single(
      "DrawDistance", [this] { return get_DrawDistance(); }, [this](float v) { let_DrawDistance(v); });
  single(
      "DrawLat", [this] { return get_DrawLat(); }, [this](float v) { let_DrawLat(v); });
  single(
      "DrawLon", [this] { return get_DrawLon(); }, [this](float v) { let_DrawLon(v); });
  method("DrawToPosition", [this] { DrawToPosition(); });
  method("EditFolders", [this] { EditFolders(); });
  text(
      "folder", [this] { return get_folder(); }, [this](const QString& v) { let_folder(v); });
  boolean("GotoAlarm", [this] { return GotoAlarm(); }, {});
  single("GotoBearingM", [this] { return GotoBearingM(); }, {});
  single("GotoBearingT", [this] { return GotoBearingT(); }, {});
  single("GotoDistance", [this] { return GotoDistance(); }, {});
  single("GotoETE", [this] { return GotoETE(); }, {});
  method("GotoNext", [this] { GotoNext(); });
  method("GotoPrevious", [this] { GotoPrevious(); });
  text("GotoSteer", [this] { return GotoSteer(); }, {});
  method("GotoStop", [this] { GotoStop(); });
  single("GotoVMG", [this] { return GotoVMG(); }, {});
  t.methods[QStringLiteral("GotoWaypoint")] = {
      {{QStringLiteral("Waypoint"), ValueType::Long}},
      [this](const QVariantList& a) { GotoWaypoint(a.at(0).value<qint32>()); }};
  longValue("GotoWP", [this] { return GotoWP(); });
  single("GotoXTE", [this] { return GotoXTE(); }, {});
  boolean(
      "Menu", [this] { return get_Menu(); }, [this](bool v) { let_Menu(v); });
  method("NGRConversion", [this] { NGRConversion(); });
  method("NightScreen", [this] { NightScreen(); });
  text(
      "Password", [this] { return get_Password(); }, [this](const QString& v) { let_Password(v); });
  method("SetupColor", [this] { SetupColor(); });
  method("SetupNavigation", [this] { SetupNavigation(); });
  boolean(
      "Statusbar", [this] { return get_Statusbar(); }, [this](bool v) { let_Statusbar(v); });
  method("StayOnTop", [this] { StayOnTop(); });
  text(
      "User", [this] { return get_User(); }, [this](const QString& v) { let_User(v); });
  method("UTMConversion", [this] { UTMConversion(); });
  boolean(
      "Visible", [this] { return get_Visible(); }, [this](bool v) { let_Visible(v); });
  text("WPGroup", {}, [this](const QString& v) { let_WPGroup(v); });
  single(
      "Height", [this] { return get_Height(); }, [this](float v) { let_Height(v); });
  single(
      "latitude", [this] { return get_latitude(); }, [this](float v) { let_latitude(v); });
  single(
      "Left", [this] { return get_Left(); }, [this](float v) { let_Left(v); });
  text("route", {}, [this](const QString& v) { let_route(v); });
  single(
      "longitude", [this] { return get_longitude(); }, [this](float v) { let_longitude(v); });
  text("nmea", {}, [this](const QString& v) { let_nmea(v); });
  method("position", [this] { position(); });
  method("Refresh", [this] { Refresh(); });
  method("DisplayWaypoints", [this] { DisplayWaypoints(); });
  single("speed", [this] { return speed(); }, {});
  boolean(
      "Toolbar", [this] { return get_Toolbar(); }, [this](bool v) { let_Toolbar(v); });
  single(
      "Top", [this] { return get_Top(); }, [this](float v) { let_Top(v); });
  boolean(
      "Track", [this] { return get_Track(); }, [this](bool v) { let_Track(v); });
  text("WPType", {}, [this](const QString& v) { let_WPType(v); });
  single(
      "Width", [this] { return get_Width(); }, [this](float v) { let_Width(v); });
  integer(
      "WindowState", [this] { return get_WindowState(); }, [this](int16_t v) { let_WindowState(v); });
  integer(
      "zoom", [this] { return get_zoom(); }, [this](int16_t v) { let_zoom(v); });

  t.events[QStringLiteral("ChartClick")] = {{{QStringLiteral("x"), ValueType::Single},
                                             {QStringLiteral("y"), ValueType::Single},
                                             {QStringLiteral("latitude"), ValueType::Single},
                                             {QStringLiteral("longitude"), ValueType::Single},
                                             {QStringLiteral("Waypoint"), ValueType::Long}}};
}

// ---------------------------------------------------------------- serving

automation::ClassDescription ChartClassDescription(const QString& service) {
  return {service, QStringLiteral("/BRIMWAVE/chart"), QStringLiteral("BRIMWAVE.ClassFactory"),
          QStringLiteral("BRIMWAVE._chart"), QStringLiteral("BRIMWAVE.__chart")};
}

bool IsAutomationStart(const QStringList& arguments) {
  for (qsizetype i = 1; i < arguments.size(); ++i)
    if (arguments.at(i).compare(QLatin1String(kAutomationSwitch), Qt::CaseInsensitive) == 0) return true;
  return false;
}

namespace {

std::unique_ptr<automation::Server> makeChartServer(const QString& service) {
  // Only the user's own session bus: the class is never offered to other users.
  return std::make_unique<automation::Server>(QDBusConnection::sessionBus(), ChartClassDescription(service),
                                              [] { return std::make_unique<chart>(); });
}

}  // namespace

std::unique_ptr<automation::Server> StartChartServer(QString* error, const QString& service) {
  auto server = makeChartServer(service);
  if (!server->start(error)) return nullptr;
  return server;
}

bool ChartService::serve(bool ready) {
  if (ready) ready_ = true;
  if (!server_) server_ = makeChartServer(service_);
  // Held before the name is taken, so that no call reaches a member too early.
  server_->setHeld(!ready_);
  if (!server_->serving()) {
    QString error;
    if (!server_->start(&error) && !told_) {
      // Another program (on another program folder) serves the class: this one runs on.
      told_ = true;
      std::fprintf(stderr, "brimwave: automation not served: %s\n", qPrintable(error));
    }
  }
  return server_->serving();
}

}  // namespace bw
