#pragma once
// Setting the PC clock from the receiver: what to set, worked out from the stored
// receiver time and date (never from panel text), and the system time service that
// sets it.
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "store/state/navigation.h"

namespace bw::nmea {

struct PcClockPlan {
  // The time to give the time service ("2024-03-01 23:30:00 UTC"); empty when the
  // receiver has delivered neither time nor date.
  QString timestamp;
  // The stored receiver date is no date: the caller reports "Wrong date or time" (after
  // setting the time, when one is known).
  bool wrongDate = false;
};

// The receiver's time and date are stored shifted by the "Local time" setting; the clock
// is set to the instant they stand for. With a time but no date the date is the PC's,
// taken so that the result lies nearest to the PC clock; with a date but no time the PC's
// own time of day is kept.
PcClockPlan PlanPcClock(const NavigationState& nav, int localTimeHours, const QDateTime& pcNow);

// Starts a program with arguments (no shell) and calls `done` once it has ended, with
// whether it succeeded and what it said when it failed. The runner returns at once: the
// time service may wait minutes for the user to authorise, and the program goes on.
using CommandDone = std::function<void(bool ok, const QString& error)>;
using CommandRunner = std::function<void(const QString& program, const QStringList& args, CommandDone done)>;

// The runner that really starts the program; one that has not ended after two minutes
// is stopped and counts as failed.
CommandRunner SystemCommandRunner();

// Sets the clock through systemd's time service: timedatectl set-time. Fails when the
// service refuses (no right to change the clock, or automatic time synchronisation on).
void SetPcClock(const QString& timestamp, const CommandRunner& run, CommandDone done);

}  // namespace bw::nmea
