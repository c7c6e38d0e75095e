#pragma once
// The automation class `chart`: what an outside program (the client) may do with the
// running program over the session bus. An instance feeds NMEA text in as the position
// source, reads the navigation values and the go-to results, steers what the chart window
// shows, moves the main window, opens dialogs, ends the program and raises `ChartClick`
// for every click on the chart.
//
// The class keeps almost no state of its own: each member reads or writes the shared
// state, raises a chart-window request or shows a window. The member table at the end
// hands the members to the bus under their own names; the values a client sends are
// checked there and in the members before any of them is used.
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>

#include "platform/automation/automationserver.h"

class QTimer;

namespace bw {

class chart : public QObject, public automation::Instance {
  Q_OBJECT
 public:
  // Hardened limits on what a client sends: no table description is longer than 50
  // characters, and a line longer than the receive buffer's own limit is never a sentence.
  static constexpr int kMaxDescriptionLength = 255;
  static constexpr int kMaxLogonLength = 255;
  static constexpr int kMaxNmeaLength = 10000;
  static constexpr int kMaxFilterEntries = 1000;
  // Main-window position and size, twips (15 to a pixel).
  static constexpr float kMaxTwips = 1.0e6f;

  // Creation: an instance made while no input runs becomes the automation input.
  chart();
  ~chart() override;

  // True for an instance that started the automation input (it raises ChartClick).
  bool inputInstance() const { return timer_ != nullptr; }
  QTimer* Timer1() const { return timer_; }

  // ---- Windows ----
  void Calculations();
  void Calibrate();
  void DatumConversion();
  void DeleteChart();
  void EditFolders();
  void NGRConversion();
  void UTMConversion();
  void SetupColor();
  void SetupNavigation();

  // ---- Read-only values ----
  float course() const;
  float speed() const;
  float ClickX() const;
  float ClickY() const;
  float ClickLat() const;
  float ClickLon() const;
  int32_t ClickWP() const;
  float GotoBearingT() const;
  float GotoBearingM() const;
  float GotoDistance() const;
  float GotoETE() const;
  float GotoVMG() const;
  float GotoXTE() const;
  QString GotoSteer() const;
  int32_t GotoWP() const;
  bool GotoAlarm() const;

  // ---- Own position ----
  float get_latitude() const;
  void let_latitude(float value);
  float get_longitude() const;
  void let_longitude(float value);

  // ---- Main window ----
  bool get_Visible() const;
  void let_Visible(bool value);
  float get_Left() const;
  void let_Left(float value);
  float get_Top() const;
  void let_Top(float value);
  float get_Width() const;
  void let_Width(float value);
  float get_Height() const;
  void let_Height(float value);
  int16_t get_WindowState() const;
  void let_WindowState(int16_t value);
  bool get_Statusbar() const;
  void let_Statusbar(bool value);
  bool get_Toolbar() const;
  void let_Toolbar(bool value);
  bool get_Menu() const;
  void let_Menu(bool value);
  void StayOnTop();
  void CloseGPS();

  // ---- Chart display ----
  QString get_chart() const;
  void let_chart(const QString& value);
  void ClearChart();
  void CheckCharts();
  int16_t get_zoom() const;
  void let_zoom(int16_t value);
  bool get_circles() const;
  void let_circles(bool value);
  bool get_Track() const;
  void let_Track(bool value);
  void position();
  void Refresh();
  void NightScreen();

  // ---- Selections ----
  QString get_folder() const;
  void let_folder(const QString& value);
  void ClearFolder();
  void let_route(const QString& value);
  void ClearRoute();
  void let_WPGroup(const QString& value);
  void let_WPType(const QString& value);
  void ClearWaypoints();
  void DisplayWaypoints();
  const QStringList& GroupFilter() const { return groupFilter_; }
  const QStringList& TypeFilter() const { return typeFilter_; }

  // ---- Automation line ----
  float get_DrawLat() const;
  void let_DrawLat(float value);
  float get_DrawLon() const;
  void let_DrawLon(float value);
  float get_DrawCourse() const;
  void let_DrawCourse(float value);
  float get_DrawDistance() const;
  void let_DrawDistance(float value);
  void DrawCourseDistance();
  void DrawToPosition();

  // ---- Go-to ----
  void GotoWaypoint(int32_t Waypoint);
  void GotoNext();
  void GotoPrevious();
  void GotoStop();

  // ---- Database log-on ----
  QString get_User() const;
  void let_User(const QString& value);
  QString get_Password() const;
  void let_Password(const QString& value);

  // ---- Position input (the default member) ----
  void let_nmea(const QString& text);

  // The hidden timer's tick (every 100 ms): raises a pending chart click as ChartClick.
  void Timer1_Timer();

  // automation::Instance
  const automation::MemberTable& members() override;

 private:
  void buildMembers();

  QStringList groupFilter_, typeFilter_;
  QTimer* timer_ = nullptr;
  automation::MemberTable members_;
  bool built_ = false;
};

// The bus name (the class's program identifier), the objects' root and the interfaces.
automation::ClassDescription ChartClassDescription(const QString& service = QStringLiteral("BRIMWAVE.chart"));

// Whether the program was started by the bus for a client (the automation switch among
// its arguments, in any case).
bool IsAutomationStart(const QStringList& arguments);
inline constexpr const char* kAutomationSwitch = "/Automation";

// Serves the class on the session bus. Null (with the reason) when the bus or the name is
// not available.
std::unique_ptr<automation::Server> StartChartServer(QString* error = nullptr,
                                                     const QString& service = QStringLiteral("BRIMWAVE.chart"));

// The class served for the program's whole run, whether the user or the bus started it.
class ChartService {
 public:
  explicit ChartService(QString service = QStringLiteral("BRIMWAVE.chart")) : service_(std::move(service)) {}
  // Takes the bus name when it is not ours yet; true while the class is served. Clients'
  // calls wait until a call with `ready` true (start-up far enough for the members).
  bool serve(bool ready);
  automation::Server* server() const { return server_.get(); }

 private:
  QString service_;
  std::unique_ptr<automation::Server> server_;
  bool ready_ = false;
  bool told_ = false;  // the name's refusal was written once
};

}  // namespace bw
