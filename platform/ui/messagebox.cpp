#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <cstdio>

#include "platform/ui/yield.h"

namespace bw::ui {

namespace {
MessageSink* g_sink = nullptr;
QString g_title = QStringLiteral("Brimwave");

void cancelWindow(QWidget* w) {
  if (auto* dialog = qobject_cast<QDialog*>(w))
    dialog->reject();
  else
    w->close();
}

// While nobody can answer, a modal window is cancelled as soon as it shows, from its own
// loop, so the code that opened it goes on as after Cancel.
class ModalCanceller final : public QObject {
 protected:
  bool eventFilter(QObject* watched, QEvent* e) override {
    if (e->type() == QEvent::Show && watched->isWidgetType()) {
      auto* w = static_cast<QWidget*>(watched);
      if (w->isWindow() && w->isModal())
        QMetaObject::invokeMethod(
            w,
            [w = QPointer<QWidget>(w)] {
              if (w && w->isVisible()) cancelWindow(w);
            },
            Qt::QueuedConnection);
    }
    return false;
  }
};

ModalCanceller* g_canceller = nullptr;

Answer firstAnswer(Buttons b) {
  switch (b) {
    case Buttons::YesNo:
    case Buttons::YesNoCancel:
      return Answer::Yes;
    case Buttons::RetryCancel:
      return Answer::Retry;
    case Buttons::AbortRetryIgnore:
      return Answer::Abort;
    default:
      return Answer::Ok;
  }
}

Answer showDialog(const Message& m) {
  QMessageBox box(QApplication::activeWindow());
  box.setWindowTitle(m.title);
  box.setText(m.text);
  switch (m.icon) {
    case Icon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case Icon::Exclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case Icon::Question:
      box.setIcon(QMessageBox::Question);
      break;
    case Icon::Stop:
      box.setIcon(QMessageBox::Critical);
      break;
    case Icon::None:
      break;
  }
  QMessageBox::StandardButtons buttons;
  switch (m.buttons) {
    case Buttons::Ok:
      buttons = QMessageBox::Ok;
      break;
    case Buttons::OkCancel:
      buttons = QMessageBox::Ok | QMessageBox::Cancel;
      break;
    case Buttons::YesNo:
      buttons = QMessageBox::Yes | QMessageBox::No;
      break;
    case Buttons::YesNoCancel:
      buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
      break;
    case Buttons::RetryCancel:
      buttons = QMessageBox::Retry | QMessageBox::Cancel;
      break;
    case Buttons::AbortRetryIgnore:
      buttons = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
      break;
  }
  box.setStandardButtons(buttons);
  switch (box.exec()) {
    case QMessageBox::Ok:
      return Answer::Ok;
    case QMessageBox::Cancel:
      return Answer::Cancel;
    case QMessageBox::Abort:
      return Answer::Abort;
    case QMessageBox::Retry:
      return Answer::Retry;
    case QMessageBox::Ignore:
      return Answer::Ignore;
    case QMessageBox::Yes:
      return Answer::Yes;
    case QMessageBox::No:
      return Answer::No;
    default:
      return m.buttons == Buttons::YesNo ? Answer::No : Answer::Cancel;
  }
}
}  // namespace

Answer RecordingSink::show(const Message& m) {
  messages.push_back(m);
  if (!answers.empty()) {
    Answer a = answers.front();
    answers.pop_front();
    return a;
  }
  return firstAnswer(m.buttons);
}

Answer decliningAnswer(Buttons b) {
  switch (b) {
    case Buttons::Ok:
      return Answer::Ok;
    case Buttons::YesNo:
      return Answer::No;
    case Buttons::AbortRetryIgnore:
      return Answer::Abort;
    default:
      return Answer::Cancel;
  }
}

namespace {
Answer tell(const Message& m) {
  if (g_sink) return g_sink->show(m);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return firstAnswer(m.buttons);
  return showDialog(m);
}
}  // namespace

Answer ShowMessage(const QString& text, Icon icon, Buttons buttons, const QString& title) {
  Message m{text, title.isEmpty() ? g_title : title, icon, buttons};
  if (g_canceller) {
    // Told where a session's messages are kept, and never waited on.
    std::fprintf(stderr, "%s: %s\n", qPrintable(m.title),
                 qPrintable(QString(m.text).replace(QLatin1Char('\n'), QLatin1Char(' '))));
    if (g_sink) g_sink->show(m);
    return decliningAnswer(buttons);
  }
  // Inside vessel work (the input pass, a guidance or track tick, the log) a box's own loop
  // would run inside the work and hold it, and every later tick of it, until Ok. A message
  // that asks nothing is told from the message loop instead, once the work has returned.
  // One box for a message that stands: a tick that raises it again while it is still
  // waiting or shown (the next tick runs inside that box's loop) adds none.
  if (VesselWork::running() && buttons == Buttons::Ok && QCoreApplication::instance()) {
    static QSet<QString> standing;
    if (standing.contains(m.text)) return Answer::Ok;
    standing.insert(m.text);
    QTimer::singleShot(0, QCoreApplication::instance(), [m] {
      tell(m);
      standing.remove(m.text);
    });
    return Answer::Ok;
  }
  return tell(m);
}

void Beep() {
  if (g_sink) {
    g_sink->beep();
    return;
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void setUnattended(bool on) {
  if (on == (g_canceller != nullptr)) return;
  if (!on) {
    delete g_canceller;  // its destruction removes the filter
    g_canceller = nullptr;
    return;
  }
  g_canceller = new ModalCanceller;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  QCoreApplication::instance()->installEventFilter(g_canceller);
  // What is open now: a pop-up menu first (it runs a loop of its own), then the modal windows,
  // innermost first.
  while (QWidget* popup = QApplication::activePopupWidget()) {
    popup->close();
    if (QApplication::activePopupWidget() == popup) break;
  }
  for (int guard = 0; guard < 64; ++guard) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) break;
    cancelWindow(modal);
    if (QApplication::activeModalWidget() == modal) modal->hide();
  }
}

bool unattended() { return g_canceller != nullptr; }

void setMessageSink(MessageSink* sink) { g_sink = sink; }
MessageSink* messageSink() { return g_sink; }
void setApplicationTitle(const QString& title) { g_title = title; }
QString applicationTitle() { return g_title; }

}  // namespace bw::ui
