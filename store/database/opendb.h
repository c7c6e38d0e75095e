#pragma once
// Finding, logging on to, opening, checking and upgrading the main database at start-up,
// and closing it at exit.
#include <QString>

namespace bw {

// The first-run mark: the machine-wide value "First" (Korrel / Brimwave Pro / 3.0) holds
// "yes" in any case. On a first run the delivered template becomes the main database
// "gps.mdb" of the program folder when there is none yet (whatever the case of its
// name); the template itself is never deleted. Every error is ignored. Returns whether
// this is a first run.
bool FirstRunSwap();

// Logs on, opens shared().settings.DatabasePath (offering the open dialog while it cannot
// be opened), checks and upgrades the version, saves the path as setting "Database",
// finishes a first run (FixInstallPaths, "First" := "No") and opens the long-lived
// recordsets. Returns false when the program must end: the user gave up, the version is
// refused ("Database has wrong version") or an upgrade failed (reported).
bool OpenMainDatabase(bool firstRun);

// Puts the installation folder (setting "InstDir", else the program folder) in front of
// every relative chart path and waypoint-type icon, in one transaction; blank values stay
// blank. On an error everything is rolled back without a message.
void FixInstallPaths();

// The recordsets of shared().db that live from start-up to exit, opened in their order.
void OpenLongLivedRecordsets();
// Closes those recordsets, the information database and the main database.
void CloseMainDatabase();

// The start-up window (SplashMode true): false when the user cancelled. The about box
// (SplashMode false).
bool ShowStartWindow();
void ShowAboutWindow();

}  // namespace bw
