#include "platform/ui/messagebox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QTimer>

#include "platform/ui/yield.h"

namespace bw {
namespace {

TEST(MessageBox, SinkRecordsAndAnswersFromQueue) {
  ui::ScopedRecordingSink sink;
  sink.answers.push_back(ui::Answer::No);
  EXPECT_EQ(ui::ShowMessage(QStringLiteral("Cancel tracking?"), ui::Icon::Question, ui::Buttons::YesNo),
            ui::Answer::No);
  EXPECT_EQ(ui::ShowMessage(QStringLiteral("Again?"), ui::Icon::Question, ui::Buttons::YesNo), ui::Answer::Yes);
  ui::Beep();
  ASSERT_EQ(sink.messages.size(), 2u);
  EXPECT_EQ(sink.messages[0].title, ui::applicationTitle());
  EXPECT_EQ(sink.messages[0].icon, ui::Icon::Question);
  EXPECT_EQ(sink.beeps, 1);
}

TEST(MessageBox, NestedSinksRestore) {
  ui::ScopedRecordingSink outer;
  {
    ui::ScopedRecordingSink inner;
    ui::ShowMessage(QStringLiteral("inner"));
    EXPECT_EQ(inner.messages.size(), 1u);
  }
  ui::ShowMessage(QStringLiteral("outer"));
  ASSERT_EQ(outer.messages.size(), 1u);
  EXPECT_EQ(outer.lastText(), QStringLiteral("outer"));
}

// When the system ends the program nobody can answer: no box waits, every question takes
// the answer that does nothing further, and a modal window open then or later is cancelled.
TEST(MessageBox, UnattendedNothingWaitsAndQuestionsAreDeclined) {
  struct Restore {
    ~Restore() { ui::setUnattended(false); }
  } restore;
  QDialog before;
  before.setModal(true);
  before.show();
  ASSERT_TRUE(before.isVisible());

  ui::ScopedRecordingSink sink;
  ui::setUnattended(true);
  EXPECT_FALSE(before.isVisible());
  EXPECT_EQ(before.result(), QDialog::Rejected);
  const struct {
    ui::Buttons buttons;
    ui::Answer answer;
  } cases[] = {{ui::Buttons::Ok, ui::Answer::Ok},
               {ui::Buttons::OkCancel, ui::Answer::Cancel},
               {ui::Buttons::YesNo, ui::Answer::No},
               {ui::Buttons::YesNoCancel, ui::Answer::Cancel},
               {ui::Buttons::RetryCancel, ui::Answer::Cancel},
               {ui::Buttons::AbortRetryIgnore, ui::Answer::Abort}};
  sink.answers.assign(6, ui::Answer::Yes);  // what a test would answer counts for nothing now
  for (const auto& c : cases)
    EXPECT_EQ(ui::ShowMessage(QStringLiteral("Cancel tracking?"), ui::Icon::Question, c.buttons), c.answer);
  EXPECT_EQ(sink.messages.size(), 6u);  // still told

  QDialog later;
  bool stillOpen = false;
  QTimer::singleShot(5000, &later, [&] {
    stillOpen = true;
    later.accept();
  });
  EXPECT_EQ(later.exec(), QDialog::Rejected);
  EXPECT_FALSE(stillOpen);

  ui::setUnattended(false);
  QDialog after;
  QTimer::singleShot(0, &after, [&] { after.accept(); });
  EXPECT_EQ(after.exec(), QDialog::Accepted);
}

// A box's loop inside vessel work would hold the work, and every later tick of it, until
// Ok. A message that asks nothing is told once the work is back in the message loop; Ok is
// the answer at once, and no yield inside the work tells it early.
TEST(MessageBox, AMessageInsideVesselWorkIsToldOnceTheWorkHasReturned) {
  {
    ui::ScopedRecordingSink sink;
    {
      const ui::VesselWork work;
      EXPECT_EQ(ui::ShowMessage(QStringLiteral("Chart not calibrated"), ui::Icon::Exclamation), ui::Answer::Ok);
      // The next tick raising it again while it still stands adds no second box.
      EXPECT_EQ(ui::ShowMessage(QStringLiteral("Chart not calibrated"), ui::Icon::Exclamation), ui::Answer::Ok);
      ui::YieldFor(nullptr);
      EXPECT_TRUE(sink.messages.empty());
    }
    QCoreApplication::processEvents();
    ASSERT_EQ(sink.messages.size(), 1u);
    EXPECT_EQ(sink.lastText(), QStringLiteral("Chart not calibrated"));
    EXPECT_EQ(sink.messages[0].icon, ui::Icon::Exclamation);
    // Once told, it is told again when it comes again.
    {
      const ui::VesselWork work;
      ui::ShowMessage(QStringLiteral("Chart not calibrated"), ui::Icon::Exclamation);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(sink.messages.size(), 2u);
  }
  // The real box: nothing modal while the work runs, the box from the loop afterwards.
  ui::MessageSink* previous = ui::messageSink();
  ui::setMessageSink(nullptr);
  QString shown;
  {
    const ui::VesselWork work;
    EXPECT_EQ(ui::ShowMessage(QStringLiteral("Alarm"), ui::Icon::Stop), ui::Answer::Ok);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  }
  QObject guard;
  QTimer::singleShot(5000, &guard, [] {
    if (QWidget* w = QApplication::activeModalWidget()) w->close();
  });
  QTimer::singleShot(0, &guard, [&] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      shown = box->text();
      box->reject();
    }
  });
  QCoreApplication::processEvents();
  ui::setMessageSink(previous);
  EXPECT_EQ(shown, QStringLiteral("Alarm"));
}

}  // namespace
}  // namespace bw
