#include "nmea/pcclock.h"

#include <QProcess>
#include <QTimer>
#include <cstdlib>
#include <memory>

#include "nmea/fixcurrency.h"
#include "nmea/readings.h"

namespace bw::nmea {

namespace {

const QString kStamp = QStringLiteral("yyyy-MM-dd HH:mm:ss");

}  // namespace

PcClockPlan PlanPcClock(const NavigationState& nav, int localTimeHours, const QDateTime& pcNow) {
  PcClockPlan plan;
  // Only what the receiver tells now: a time it told minutes ago would set the clock wrong.
  const Readings now(nav, FixCurrencyNow());
  const std::optional<QTime> receiverTime = now.ReceiverTime();
  const std::optional<QString> receiverDate = now.ReceiverDate();
  const bool timeKnown = receiverTime.has_value();
  QDate date;
  if (receiverDate) {
    date = QDate::fromString(*receiverDate, QStringLiteral("MM-dd-yyyy"));
    if (!date.isValid()) plan.wrongDate = true;
  }
  const qint64 shift = qint64(localTimeHours) * 3600;

  if (timeKnown && date.isValid()) {
    const QDateTime utc = QDateTime(date, *receiverTime, Qt::UTC).addSecs(-shift);
    plan.timestamp = utc.toString(kStamp) + QStringLiteral(" UTC");
  } else if (timeKnown) {
    // The receiver's UTC time of day on whichever day puts it nearest the PC clock.
    const QDateTime nowUtc = pcNow.toUTC();
    const QTime utcTime = receiverTime->addSecs(-int(shift % 86400));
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
  return [](const QString& program, const QStringList& args, CommandDone done) {
    auto* p = new QProcess;
    auto* limit = new QTimer(p);
    limit->setSingleShot(true);
    // Once: a process that fails to start reports an error and may report finished too.
    auto finish = std::make_shared<CommandDone>(std::move(done));
    const auto end = [p, finish](bool ok, const QString& error) {
      if (!*finish) return;
      CommandDone call = std::move(*finish);
      *finish = nullptr;
      p->deleteLater();
      call(ok, error);
    };
    QObject::connect(p, &QProcess::finished, p, [p, end](int code, QProcess::ExitStatus status) {
      const bool ok = status == QProcess::NormalExit && code == 0;
      end(ok, ok ? QString() : QString::fromLocal8Bit(p->readAll()).trimmed());
    });
    QObject::connect(p, &QProcess::errorOccurred, p, [p, end](QProcess::ProcessError e) {
      if (e == QProcess::FailedToStart || e == QProcess::Crashed) end(false, p->errorString());
    });
    // The desktop's agent may ask for a password; nobody answering is a refusal.
    QObject::connect(limit, &QTimer::timeout, p, [p, end] {
      p->kill();
      end(false, QStringLiteral("timed out"));
    });
    p->setProcessChannelMode(QProcess::MergedChannels);
    limit->start(120000);
    p->start(program, args);
  };
}

void SetPcClock(const QString& timestamp, const CommandRunner& run, CommandDone done) {
  if (timestamp.isEmpty() || !run) {
    if (done) done(false, QString());
    return;
  }
  run(QStringLiteral("timedatectl"), {QStringLiteral("set-time"), timestamp}, std::move(done));
}

}  // namespace bw::nmea
