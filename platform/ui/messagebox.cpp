#include "platform/ui/messagebox.h"

#include <QApplication>
#include <QMessageBox>

namespace bw::ui {

namespace {
MessageSink* g_sink = nullptr;
QString g_title = QStringLiteral("Brimwave");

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

Answer ShowMessage(const QString& text, Icon icon, Buttons buttons, const QString& title) {
  Message m{text, title.isEmpty() ? g_title : title, icon, buttons};
  if (g_sink) return g_sink->show(m);
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return firstAnswer(buttons);
  return showDialog(m);
}

void Beep() {
  if (g_sink) {
    g_sink->beep();
    return;
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void setMessageSink(MessageSink* sink) { g_sink = sink; }
MessageSink* messageSink() { return g_sink; }
void setApplicationTitle(const QString& title) { g_title = title; }
QString applicationTitle() { return g_title; }

}  // namespace bw::ui
