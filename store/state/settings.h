#pragma once
// Settings mirrors: every setting lives here from start-up to exit. Filled by
// LoadSettings, written back by SaveSettings (store/settings/). Windows read and change
// them directly. Owned by store/ (settings).
//
// Truth settings read from a truth word are bool; the 16-bit ones stored as numbers
// (-1 true, 0 false) stay int16_t so that what was stored is written back unchanged.
// Arrays keep the bounds of their keys: StatusbarShow is indexed by the panel number 1..15
// (element 0 unused), the matrices by [slot 0..22][talker 0..5].
#include <QChar>
#include <QString>
#include <QVector>
#include <array>
#include <cstdint>

namespace bw {

inline constexpr int kPortChannels = 4;    // "COMM" .. "COMM4"
inline constexpr int kTalkers = 6;         // "$GP" "$AP" "$RA" "$DE" "$LC" "$II"
inline constexpr int kSentenceSlots = 23;  // DBS/DBK .. DPT
inline constexpr int kGraphs = 3;          // temperature, pressure, depth
inline constexpr int kDeviationEntries = 16;
inline constexpr int kStatusPanels = 15;

using NmeaMatrix = std::array<std::array<int16_t, kTalkers>, kSentenceSlots>;

struct SettingsMirrors {
  QChar DecimalSeparator = QLatin1Char('.');  // the locale's, fetched once at start-up

  // Row 1 of table System.
  int16_t PositionGrid = 0;  // 0 ddmm, 1 ddmmss, 2 UTM, 3 RD, 4 NGR
  int32_t GridEllipse = 0;   // Ellipsoids key of the grid conversions
  int16_t TrackInterval = 0;
  int16_t TestInterval = 0;
  QString Units;          // "Nm", "M" or "Km"
  float PlanSpeed = 0;    // knots
  float Variation = 0;    // degrees, east positive
  int16_t LocalTime = 0;  // hours from UTC
  float GridDistance = 0;
  int32_t ReceiverDatum = 0;  // Datums key of the receiver's datum
  int16_t CursorSetting = 0;
  QString VesselIcon;
  int16_t Positioning = 0;
  int16_t LogInterval = 0;  // seconds
  int16_t StartLog = 0;
  int32_t FolderId = 0;  // Folders key of the current chart folder, 0 none
  QString FolderName;

  // Derived at load.
  float UnitFactor = 1;  // nautical miles to the display unit
  // (SearchChartCaption lives with the words it is chosen from, in shared().texts.)
  double Pi = 0;
  bool TwoByteCommands = false;
  bool IgnoreWaypointData = false;

  // Section "GPS".
  bool AutoScroll = false;
  int16_t AutoScrollSpeed = 0;
  int32_t CrosshairColor = 0;  // red in the lowest byte
  bool CrosshairInverse = false;
  bool ShowTip = false;
  bool CenterChart = false;
  float ViewMargin = 0;                // fraction of the chart window
  int16_t ZoomMode = 0;                // 0 vessel, 1 window centre, 2 mouse
  QString IconDir, TestDir, ChartDir;  // end in a separator
  int16_t Maxicons = 0;                // 0 no limit
  int16_t Windtop = 0, Windleft = 0;   // twips
  int16_t MainWindowState = 0;         // 2 maximised, 0 normal
  bool ShowRulers = false;
  bool ShowCrosshairs = false;
  int16_t PositionDecimals = 0;
  QString DatabasePath;
  QString LastCHIImportDir, LastCHIExportDir, LastBSBImportDir, LastWDFImportDir, LastCalibDir;

  // Section "GPS", NMEA keys.
  int16_t NmeaOutputPort = 0;  // channel from 1, 0 none
  int16_t AutopilotPort = 0;   // channel from 1, 0 none
  NmeaMatrix NmeaInMatrix{};   // [slot][talker] sentence handled
  NmeaMatrix NmeaOutMatrix{};  // [slot][talker] sentence repeated
  std::array<int16_t, kTalkers> AllNmeaFlags{};
  std::array<QString, kTalkers> TalkerIn, TalkerOut;  // 3 characters each

  // Section "Statusbar": panel i shown when StatusbarShow[i] is not 0 (i = 1..15).
  std::array<int16_t, kStatusPanels + 1> StatusbarShow{};

  // Section "Chart".
  int16_t ShowTrack = 0;
  int16_t Tracking = 0;
  int16_t ShowCircles = 0;
  QString LastChart;
  int16_t ChartAccuracy = 0;  // twips

  // Section "Folder".
  int16_t SearchScale = -1;

  // Sections "Colors" and "Width": the pens of the chart overlays.
  int32_t ColorWaypoints = 0, ColorRoutes = 0, ColorCurrentTrack = 0, ColorDrawTrack = 0, ColorDrawFix = 0,
          ColorProximity = 0, ColorPosition = 0, ColorCircles = 0, ColorRadar = 0;
  int32_t WidthWaypoints = 0, WidthRoutes = 0, WidthCurrentTrack = 0, WidthDrawTrack = 0, WidthDrawFix = 0,
          WidthProximity = 0, WidthPosition = 0, WidthCircles = 0, WidthRadar = 0;

  // Section "Sound".
  int16_t SoundEnabled = 0;
  QString SoundWelcome, SoundGoodbye, SoundAnchor, SoundApproach, SoundProximity;

  // Section "Tidora".
  QString TidoraPath;
  QString TidoraParameter;  // 2 characters
  int16_t TidoraWindSpeed = 0;
  QString TidoraWindDir;  // 2 characters

  // Sections "Graph0" .. "Graph2".
  std::array<int32_t, kGraphs> GraphLeft{}, GraphTop{}, GraphWidth{}, GraphHeight{};
  std::array<int16_t, kGraphs> GraphInterval{}, GraphMin{}, GraphMax{}, GraphLength{};

  // Section "Deviation": degrees at compass heading i x 22.5, east positive.
  std::array<float, kDeviationEntries> DeviationTable{};

  // Section "Toolbar": ToolbarButtons positions; ToolbarButtonIds has one element more.
  int16_t ToolbarButtons = 0;
  QVector<int16_t> ToolbarButtonIds;

  // Sections "COMM" .. "COMM4": the serial channels 0..3.
  int16_t PortCount = 0;
  std::array<QString, kPortChannels> PortBaudrate, PortBits, PortParity, PortParitybits, PortNumber;
  std::array<int16_t, kPortChannels> PortHandshake{};

  // Section "Ships": the modem port.
  QString ShipsBaudrate, ShipsBits, ShipsParity, ShipsParitybits, ShipsPort;
  int16_t ShipsHandshake = 0;
  int16_t ShipsCommunication = 0;

  // Section "GoTo".
  bool GotoAlarmEnabled = false;
  float GotoAlarmDistance = 0;  // nautical miles
  bool GotoAutomatic = false;
  float GotoTurnDistance = 0;  // nautical miles
  bool GotoAutoPilot = false;
  QString GotoTalkerID;
  bool GotoSendAPA = false, GotoSendAAM = false, GotoSendAPB = false, GotoSendBOD = false, GotoSendBWC = false,
       GotoSendVTG = false, GotoSendXTE = false;

  // Section "Anchor".
  float AnchorWatch = 0;  // nautical miles

  bool operator==(const SettingsMirrors&) const = default;
};

}  // namespace bw
