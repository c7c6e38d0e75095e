#pragma once
// Moving every setting between its stores and the mirrors of shared().settings:
// LoadSettings once at start-up (after the database is open), SaveSettings once at exit.
#include <QString>

namespace bw::settings {

class MainWindowLink;

// Reads row 1 of table System (adding it with defaults when missing), the current
// folder's name, and every key of the per-user store. A key whose text does not convert
// takes its default, and counts and intervals are held to their sane ranges. Without a
// main window (win null) the menu marks are only used to set ShowRulers/ShowCrosshairs.
void LoadSettings(MainWindowLink* win = nullptr);

// The parts of LoadSettings, for callers and tests that need only one of them.
void LoadSystemSettings();                              // table System row 1 and the folder name; needs MainDb
void LoadStoreSettings(MainWindowLink* win = nullptr);  // the per-user keys

// Writes every per-user key back. A key that cannot be written does not stop the others;
// a failure is reported once, with the generic error box, and false is returned. Without
// a main window the three menu-mark keys keep their stored texts and "MainWindowState"
// is written from its mirror.
bool SaveSettings(MainWindowLink* win = nullptr);

// The application name of the per-user store.
inline const QString kSettingsApp = QStringLiteral("GPS");

}  // namespace bw::settings
