/*
 * Cuts a command-line text into arguments at each "/" and stores what they say in the shared
 * main-window record. The text is parsed into a fresh set of values first, so a switch that is
 * absent resets its field to empty or false.
 */
#include "app/commandline.h"

#include "store/state.h"

namespace bw {

namespace {
// Drops the switch letter and one optional colon: "u:demo", "u demo" and "udemo" all give "demo".
QString valueOf(const QString& argument) {
  QString value = argument.mid(1).trimmed();
  if (value.startsWith(QLatin1Char(':'))) value = value.mid(1).trimmed();
  return value;
}
}  // namespace

CommandLineValues ParseCommandLine(const QString& text) {
  CommandLineValues v;
  const QString line = text.trimmed();
  qsizetype p = line.indexOf(QLatin1Char('/'));
  while (p >= 0) {
    // With "/u demo /c", p is 0 and q is 8, giving "u demo"; the next round finds no further
    // slash, takes "c" and ends.
    const qsizetype q = line.indexOf(QLatin1Char('/'), p + 1);
    const QString argument = (q < 0 ? line.mid(p + 1) : line.mid(p + 1, q - p - 1)).trimmed();
    if (!argument.isEmpty()) {
      switch (argument.at(0).toLower().unicode()) {
        case 'u':
          v.user = valueOf(argument);
          break;
        case 'p':
          v.password = valueOf(argument);
          break;
        case 'c':
          v.startComm = true;
          break;
        case 's':
          v.chooseChart = true;
          break;
        case 'l':
          v.lastChart = true;
          break;
        default:
          break;  // unknown switches are ignored
      }
    }
    p = q;
  }
  return v;
}

QString CommandLineText(const QStringList& arguments) { return arguments.mid(1).join(QLatin1Char(' ')); }

void ReadCommandLine(const QString& text) {
  const CommandLineValues v = ParseCommandLine(text);
  auto& m = shared().mainwin;
  m.LogonUser = v.user;
  m.LogonPassword = v.password;
  m.CmdStartComm = v.startComm;
  m.CmdChooseChart = v.chooseChart;
  m.CmdLastChart = v.lastChart;
}

}  // namespace bw
