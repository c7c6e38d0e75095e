#pragma once
// The program's process-wide state, gathered in a few named records and reached through
// one accessor, shared(). Each record has its own header under store/state/ and is owned
// by the folder named there; other folders read it and, where their job says so, write it.
// Everything runs on the user-interface thread, so no record is locked.

#include "store/state/chart.h"
#include "store/state/database.h"
#include "store/state/guidance.h"
#include "store/state/keypads.h"
#include "store/state/mainwin.h"
#include "store/state/navcalc.h"
#include "store/state/navigation.h"
#include "store/state/settings.h"
#include "store/state/transfer.h"
#include "store/state/waypointlists.h"
#include "store/state/waypointsentence.h"
#include "texts/tables.h"

namespace bw {

struct SharedState {
  NavigationState nav;                  // nmea/
  NavCalcRecord navcalc;                // geodesy/
  SettingsMirrors settings;             // store/ (settings)
  DatabaseState db;                     // store/ (database)
  TextTables& texts = texts::Tables();  // texts/ (kept by a reset)
  ChartState chart;                     // chartview/
  MainWindowState mainwin;              // app/
  KeypadState keypads;                  // store/ (keypads)
  WaypointListState waypointlists;      // navobjects/
  WaypointSentenceSettings wpl;         // guidance/ (waypoint sentences)
  GuidanceState guidance;               // guidance/
  TransferState transfer;               // exchange/ (receiver transfers)
};

// The one instance. Tests reset it with resetShared(), which keeps the texts.
SharedState& shared();
void resetShared();

}  // namespace bw
