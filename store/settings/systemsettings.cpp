// The navigation settings of table System, row Id 1, and the name of the current folder.
#include <cmath>
#include <limits>

#include "platform/jet/database.h"
#include "platform/jet/recordset.h"
#include "store/settings/loadsettings.h"
#include "store/settings/settingsformat.h"
#include "store/state.h"
#include "store/state/navwriter.h"
#include "texts/commontexts.h"

namespace bw::settings {

namespace {

// Row 1 as a fresh database gets it.
struct DefaultColumn {
  const char* column;
  jet::Value value;
};
const DefaultColumn kDefaultRow[] = {
    {"ID", 1},
    {"grid", 0},
    {"ellipse", 39},
    {"Track interval", 60},
    {"Test interval", 1},
    {"units", "Nm"},
    {"speed", 5.0},
    {"variation", 0.0},
    {"Local time", 0},
    {"Grid distance", 1.0},
    {"Start log", false},
    {"folder", 0},
    {"Folder name", " "},
    {"GPS datum", 0},
    {"latitude", 0.0},
    {"longitude", 0.0},
    {"cursor", false},
    {"Icon", " "},
    {"Positioning", false},
    {"Log interval", 1800},
};

// The mirrors as the default row gives them, so that a row that cannot be read, or a
// column that is Null, still leaves the program with usable intervals and units.
void setRowDefaults(SettingsMirrors& s) {
  s.PositionGrid = 0;
  s.GridEllipse = 39;
  s.TrackInterval = 60;
  s.TestInterval = 1;
  s.Units = QStringLiteral("Nm");
  s.PlanSpeed = 5;
  s.Variation = 0;
  s.LocalTime = 0;
  s.GridDistance = 1;
  s.ReceiverDatum = 0;
  s.CursorSetting = 0;
  s.Positioning = 0;
  s.LogInterval = 1800;
  s.StartLog = 0;
  s.FolderId = 0;
  s.FolderName.clear();
}

// A whole-number column into a mirror of the given width, held to [lo, hi]. Null, or a
// value beyond the width, leaves the mirror as it was.
template <typename T>
void readWholeColumn(jet::Recordset& rs, const char* column, T& mirror, long long lo = std::numeric_limits<T>::min(),
                     long long hi = std::numeric_limits<T>::max()) {
  const jet::Value v = rs.Field(QString::fromLatin1(column));
  if (v.isNull()) return;
  const double d = v.toDouble();
  if (!std::isfinite(d) || d < double(std::numeric_limits<T>::min()) - 0.5 ||
      d > double(std::numeric_limits<T>::max()) + 0.5)
    return;
  const long long w = v.toLong();
  if (w < std::numeric_limits<T>::min() || w > std::numeric_limits<T>::max()) return;
  mirror = T(std::clamp(w, lo, hi));
}

void readSingleColumn(jet::Recordset& rs, const char* column, float& mirror) {
  const jet::Value v = rs.Field(QString::fromLatin1(column));
  if (v.isNull()) return;
  const double d = v.toDouble();
  if (std::isfinite(d) && std::fabs(d) <= double(std::numeric_limits<float>::max())) mirror = float(d);
}

void readRow(jet::Recordset& rs, SettingsMirrors& s, NavigationState& nav) {
  readWholeColumn(rs, "grid", s.PositionGrid, 0, 4);
  readWholeColumn(rs, "ellipse", s.GridEllipse);
  // Intervals divide elsewhere; 0 would stop the timers that use them.
  readWholeColumn(rs, "Track interval", s.TrackInterval, 1);
  readWholeColumn(rs, "Test interval", s.TestInterval, 1);
  if (const jet::Value u = rs.Field(QStringLiteral("units")); !u.isNull()) s.Units = u.toString();
  readSingleColumn(rs, "speed", s.PlanSpeed);
  readSingleColumn(rs, "variation", s.Variation);
  readWholeColumn(rs, "Local time", s.LocalTime);
  readSingleColumn(rs, "Grid distance", s.GridDistance);
  readWholeColumn(rs, "GPS datum", s.ReceiverDatum);
  // The position kept from the last run: where the vessel is until a source runs.
  readSingleColumn(rs, "latitude", Measured(nav).CurrentLat);
  readSingleColumn(rs, "longitude", Measured(nav).CurrentLon);
  readWholeColumn(rs, "cursor", s.CursorSetting);
  if (const jet::Value icon = rs.Field(QStringLiteral("Icon")); !icon.isNull()) s.VesselIcon = icon.toString();
  readWholeColumn(rs, "Positioning", s.Positioning);
  readWholeColumn(rs, "Log interval", s.LogInterval, 1);
  readWholeColumn(rs, "Start log", s.StartLog);
  readWholeColumn(rs, "folder", s.FolderId);
}

// The current folder's name; a folder that no longer exists means no folder.
void readFolderName(jet::Database& db, SettingsMirrors& s) {
  auto folders = db.OpenRecordset(QStringLiteral("Folders"));
  folders->FindFirst(QStringLiteral("folder = ") + signedText(s.FolderId));
  if (folders->NoMatch()) {
    s.FolderId = 0;
    s.FolderName.clear();
  } else {
    s.FolderName = folders->Field(QStringLiteral("description")).toString();
  }
  folders->Close();
}

// Exact match only: a unit text of another case leaves the factor as it was.
void applyUnits(SettingsMirrors& s) {
  if (s.Units == QLatin1String("Nm"))
    s.UnitFactor = 1.0f;
  else if (s.Units == QLatin1String("M"))
    s.UnitFactor = 1.15078f;
  else if (s.Units == QLatin1String("Km"))
    s.UnitFactor = 1.852f;
}

}  // namespace

void LoadSystemSettings() {
  SharedState& st = shared();
  SettingsMirrors& s = st.settings;
  setRowDefaults(s);
  if (const auto& db = st.db.MainDb; db && db->IsOpen()) {
    try {
      auto rs = db->OpenRecordset(QStringLiteral("System"));
      rs->FindFirst(QStringLiteral("Id = 1"));
      if (rs->NoMatch()) {
        rs->AddNew();
        for (const DefaultColumn& c : kDefaultRow) rs->SetField(QString::fromLatin1(c.column), c.value);
        rs->Update();
        rs->FindFirst(QStringLiteral("Id = 1"));
      }
      if (!rs->NoMatch()) readRow(*rs, s, st.nav);
      readFolderName(*db, s);
      rs->Close();
    } catch (const jet::Error& e) {
      // The navigation settings stay at their defaults; the program can still run.
      ShowErrorMessage(e);
    }
  }
  applyUnits(s);
}

}  // namespace bw::settings
