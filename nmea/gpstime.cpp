/*
 * Shows the status bar's date and time and, on Ok, sets the PC clock from the navigation state.
 * The constructor builds the widgets and fills them through Load. Ok turns the shared state into a
 * plan and hands its timestamp to the command runner; the result comes back in a callback, which
 * closes the window or shows a message and leaves it open.
 */
#include "nmea/gpstime.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "nmea/handlersupport.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"

namespace bw {

gpstime::gpstime(QWidget* parent, std::function<QDateTime()> clock)
    : QDialog(parent), run_(nmea::SystemCommandRunner()), clock_(std::move(clock)) {
  setObjectName(QStringLiteral("gpstime"));
  setWindowTitle(QStringLiteral("Set Pc time & date"));
  // Must be settled before Load at the end of the constructor, which calls the clock: an empty
  // std::function would throw there.
  if (!clock_) clock_ = [] { return QDateTime::currentDateTime(); };

  auto* g = new QGridLayout;
  const auto add = [&](const char* name, const QString& text, int row, int column) {
    auto* l = new QLabel(text, this);
    l->setObjectName(QLatin1String(name));
    g->addWidget(l, row, column);
    return l;
  };
  add("Label1", QStringLiteral("Date"), 0, 0);
  label2_ = add("Label2", QString(), 0, 1);
  add("Label3", QStringLiteral("Time"), 1, 0);
  label4_ = add("Label4", QString(), 1, 1);
  g->setColumnMinimumWidth(1, 120);

  auto* ok = ok_ = new QPushButton(QStringLiteral("&Ok"), this);
  ok->setObjectName(QStringLiteral("Command1"));
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(g);
  main->addLayout(buttons);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });
  ui::SetWindowButtons(this, nullptr, nullptr);
  Load();
}

void gpstime::Load() {
  SetTexts_gpstime(this);
  const MainWindowState& w = shared().mainwin;
  label2_->setText(w.PanelDate);
  label4_->setText(w.PanelTime);
  const QDateTime now = clock_();
  // Each panel falls back on its own, so a date from the status bar can stand beside a time from
  // the PC clock.
  if (label2_->text().isEmpty()) label2_->setText(nmea::FormatReceiverDate(now.date()));
  if (label4_->text().isEmpty()) label4_->setText(nmea::FormatLongTime(now.time()));
}

void gpstime::Command1_Click() {
  const SharedState& s = shared();
  // The latest the receiver delivered, read now rather than when the window opened.
  const nmea::PcClockPlan plan = nmea::PlanPcClock(s.nav, s.settings.LocalTime, clock_());
  // A wrong date in the plan brings the message even when the clock was set.
  const auto answer = [this, wrongDate = plan.wrongDate](bool set) {
    if (!set || wrongDate) {
      ui::ShowMessage(shared().texts.MsgWrongDateOrTime, ui::Icon::Information);
      return;
    }
    accept();
  };
  // Without a timestamp no command runs: the window closes at once, or shows the message if the
  // date is wrong.
  if (plan.timestamp.isEmpty()) {
    answer(true);
    return;
  }
  // The time service may wait for the user to authorise: the window stays responsive and
  // Ok waits for the answer. A window closed meanwhile hears nothing.
  ok_->setEnabled(false);
  QPointer<gpstime> self(this);
  nmea::SetPcClock(plan.timestamp, run_, [self, answer](bool set, const QString&) {
    // Tested first because answer holds a plain this.
    if (!self) return;
    self->ok_->setEnabled(true);
    answer(set);
  });
}

bool gpstime::Waiting() const { return !ok_->isEnabled(); }

void gpstime::Command2_Click() { reject(); }

}  // namespace bw
