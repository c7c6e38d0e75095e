#pragma once
// The program's command line: "/u" database user, "/p" database password, "/c" start
// communication, "/s" choose a chart automatically, "/l" open the last chart. Every "/"
// starts an argument; only its first letter counts, in any case.
#include <QString>
#include <QStringList>

namespace bw {

struct CommandLineValues {
  QString user, password;
  bool startComm = false, chooseChart = false, lastChart = false;
};

// Reads a command-line text (without the program path).
CommandLineValues ParseCommandLine(const QString& text);

// The command-line text of the process: the arguments after the program, joined by
// blanks as the desktop passed them.
QString CommandLineText(const QStringList& arguments);

// Fills LogonUser, LogonPassword, CmdStartComm, CmdChooseChart and CmdLastChart of the
// main window's shared record from the text; all five are cleared first.
void ReadCommandLine(const QString& text);

}  // namespace bw
