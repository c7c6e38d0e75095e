#pragma once
// The program's run from its main window's creation to its end: the program folder made
// from the shipped files, start-up, the message loop and shutdown. main() calls it once;
// the first-start test calls it as a user's start would.
#include <QString>
#include <functional>

namespace bw {

class gps;

// Runs the program in the QApplication that exists. `created` is called with the main
// window before start-up begins; the automation class is served under `automationService`
// (tests give a name of their own). Returns the program's exit code.
int RunProgram(const std::function<void(gps&)>& created = {},
               const QString& automationService = QStringLiteral("BRIMWAVE.chart"));

}  // namespace bw
