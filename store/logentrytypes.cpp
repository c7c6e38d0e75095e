#include "store/logentrytypes.h"

#include "platform/jet/names.h"
#include "store/state.h"

namespace bw {

namespace {

// The receiver labels that an input's telephone entry name may follow.
const QStringList& ReceiverLabels() {
  static const QStringList labels{QStringLiteral("Gps"), QStringLiteral("Dgps"), QStringLiteral("Nofix")};
  return labels;
}

}  // namespace

QString AutopilotEntryType() { return QStringLiteral("Autopilot"); }

QStringList ProgramEntryTypes() {
  const auto& t = shared().texts;
  // The input-source labels of the periodic log (nmea, the simulator, the automation
  // client), then the commands' own rows (navobjects' mark, guidance's go-to and MOB,
  // chartview's fix, the autopilot's sentence).
  QStringList names = ReceiverLabels();
  names << QStringLiteral("Simul") << QStringLiteral("Test") << QStringLiteral("Sony") << QStringLiteral("OLE")
        << t.WordMark << t.WordGoTo << t.WordFix << t.WordMOB << AutopilotEntryType();
  names.removeAll(QString());
  return names;
}

bool IsProgramEntryType(const QString& description, const QStringList& callNames) {
  const QString d = description.trimmed();
  if (d.isEmpty()) return true;
  const QString key = jet::NameKey(d);
  for (const QString& name : ProgramEntryTypes())
    if (key == jet::NameKey(name)) return true;
  for (const QString& label : ReceiverLabels())
    if (key.startsWith(jet::NameKey(label) + QLatin1Char(' '))) return true;
  for (const QString& call : callNames)
    if (!call.trimmed().isEmpty() && jet::SameName(d, call.trimmed())) return true;
  const QString input = shared().mainwin.InputLabel.trimmed();
  return !input.isEmpty() && jet::SameName(d, input);
}

}  // namespace bw
