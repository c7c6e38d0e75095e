/*
 * Shows the text built from the shared state's last sentences in a read-only box and refreshes it
 * from a one-second timer. The constructor sets up the box and starts the timer; each tick
 * replaces the whole text. Closing or destroying the window runs the one-time clean-up, which
 * stops the timer and enables the menu entry again.
 */
#include "guidance/gpsmess.h"

#include <QCloseEvent>
#include <QPlainTextEdit>
#include <QTimer>

#include "geodesy/windowfields.h"
#include "guidance/instrumentvalues.h"
#include "platform/ui/windowkeys.h"
#include "store/nightcues.h"
#include "store/setup/setupwidgets.h"
#include "store/state.h"
#include "texts/instrumenttexts.h"

namespace bw {

gpsmess::gpsmess(QWidget* parent) : QWidget(parent), text1_(new QPlainTextEdit(this)), timer1_(new QTimer(this)) {
  setObjectName(QStringLiteral("gpsmess"));
  setup::SetWindowHelp(this, 1113);
  text1_->setObjectName(QStringLiteral("Text1"));
  text1_->setReadOnly(true);
  text1_->setUndoRedoEnabled(false);
  text1_->setLineWrapMode(QPlainTextEdit::NoWrap);
  text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  KeepShownColour(text1_, Qt::black, QPalette::Base);
  KeepShownColour(text1_, Qt::white, QPalette::Text);
  QFont f(QStringLiteral("monospace"));
  f.setStyleHint(QFont::TypeWriter);
  text1_->setFont(f);
  SetTexts_gpsmess(this);
  ui::SetWindowButtons(this, nullptr, nullptr);
  resize(560, 260);

  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  // No refresh runs here, so the box stays empty until the first tick, one second later.
  timer1_->start();
}

gpsmess::~gpsmess() {
  if (!unloaded_) Unload();
}

void gpsmess::Timer1_Timer() {
  // Rebuilt whole each time, like the line list itself; the box breaks lines at LF.
  QString text = MessageWindowText(shared().nav.LastSentences);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text1_->setPlainText(text);
}

void gpsmess::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // No layout manages the box, so it is stretched by hand over the whole window; while minimized
  // it keeps its last geometry.
  if (!isMinimized()) text1_->setGeometry(0, 0, width(), height());
}

void gpsmess::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

void gpsmess::Unload() {
  unloaded_ = true;
  timer1_->stop();
  SetMainMenuEnabled(QStringLiteral("c_disp"), true);
}

}  // namespace bw
