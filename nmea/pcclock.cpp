#include "nmea/pcclock.h"

#include <QProcess>
#include <cstdlib>

namespace bw::nmea {

namespace {

const QString kStamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");

}  // namespace

PcClockPlan PlanPcClock(const NavigationState& nav, int localTimeHours, const QDateTime& pcNow) {
  PcClockPlan plan;
  const bool timeKnown = !nav.UsePcTime && nav.ReceiverTime.isValid();
  const bool dateStored = !nav.UsePcDate && !nav.ReceiverDate.isEmpty();
  QDate date;
  if (dateStored) {
    date = QDate::fromString(nav.ReceiverDate, QStringLiteral("MM-dd-yyyy"));
    if (!date.isValid()) plan.wrongDate = true;
  }
  const qint64 shift = qint64(localTimeHours) * 3600;

  if (timeKnown && date.isValid()) {
    const QDateTime utc = QDateTime(date, nav.ReceiverTime, Qt::UTC).addSecs(-shift);
    plan.timestamp = utc.toString(kStamp) + QStringLiteral(" UTC");
  } else if (timeKnown) {
    // The receiver's UTC time of day on whichever day puts it nearest the PC clock.
    const QDateTime nowUtc = pcNow.toUTC();
    const QTime utcTime = nav.ReceiverTime.addSecs(-int(shift % 86400));
    QDateTime best;
    for (int day = -1; day <= 1; ++day) {
      const QDateTime candidate(nowUtc.date().addDays(day), utcTime, Qt::UTC);
      if (!best.isValid() || std::llabs(candidate.secsTo(nowUtc)) < std::llabs(best.secsTo(nowUtc))) best = candidate;
    }
    plan.timestamp = best.toString(kStamp) + QStringLiteral(" UTC");
  } else if (date.isValid()) {
    // Only the date is known: the PC keeps its own wall-clock time of day.
    plan.timestamp = QDateTime(date, pcNow.time()).toString(kStamp);
  }
  return plan;
}

CommandRunner SystemCommandRunner() {
  return [](const QString& program, const QStringList& args, QString* error) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    // The time service may ask for a password through the desktop's agent.
    if (!p.waitForStarted(5000) || !p.waitForFinished(120000)) {
      if (error) *error = p.errorString();
      p.kill();
      p.waitForFinished(1000);
      return false;
    }
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
      if (error) *error = QString::fromLocal8Bit(p.readAll()).trimmed();
      return false;
    }
    return true;
  };
}

bool SetPcClock(const QString& timestamp, const CommandRunner& run, QString* error) {
  if (timestamp.isEmpty() || !run) return false;
  return run(QStringLiteral("timedatectl"), {QStringLiteral("set-time"), timestamp}, error);
}

}  // namespace bw::nmea
