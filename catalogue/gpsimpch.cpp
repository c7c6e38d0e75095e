/*
 * Shows which file an import is working on, in a window that refuses to close until unload sets a
 * flag and calls close. ImportProgress ties that window to a scope: its constructor shows it, its
 * destructor unloads and deletes it.
 */
#include "catalogue/gpsimpch.h"
#include "platform/ui/windowkeys.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>

namespace bw {

gpsimpch::gpsimpch(QWidget* parent) : QDialog(parent), LabelCurrentFile_(new QLabel(this)) {
  setObjectName(QStringLiteral("gpsimpch"));
  ui::SetWindowButtons(this, nullptr, nullptr);
  // No buttons and no control box: nothing the user can close it with.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
  auto* row = new QHBoxLayout(this);
  auto* working = new QLabel(this);
  working->setObjectName(QStringLiteral("LabelWorkingOn"));
  LabelCurrentFile_->setObjectName(QStringLiteral("LabelCurrentFile"));
  LabelCurrentFile_->setFrameShape(QFrame::Panel);
  LabelCurrentFile_->setFrameShadow(QFrame::Sunken);
  LabelCurrentFile_->setMinimumWidth(320);
  row->addWidget(working);
  row->addWidget(LabelCurrentFile_, 1);
  setCursor(Qt::WaitCursor);
  SetTexts_gpsimpch(this);
  adjustSize();
  // Needs the size settled by adjustSize above. On a free area of 1920 by 1040 at the origin, a
  // 400 by 60 window goes to 959 - 199 = 760 and 519 - 29 = 490.
  if (const QScreen* s = QGuiApplication::primaryScreen()) move(s->availableGeometry().center() - rect().center());
}

void gpsimpch::setCurrentFile(const QString& description) {
  LabelCurrentFile_->setText(description);
  // setText only schedules painting; repaint does it now.
  LabelCurrentFile_->repaint();
}

void gpsimpch::unload() {
  // Must precede close, which calls closeEvent before it returns.
  unloading_ = true;
  close();
}

void gpsimpch::closeEvent(QCloseEvent* e) {
  if (!unloading_) {
    e->ignore();
    return;
  }
  QDialog::closeEvent(e);
}

ImportProgress::ImportProgress(QWidget* parent) : window_(new gpsimpch(parent)) { window_->show(); }

ImportProgress::~ImportProgress() {
  // The QPointer is null if a parent has already deleted the window.
  if (window_) {
    window_->unload();
    delete window_.data();
  }
}

void ImportProgress::working(const QString& description) {
  if (window_) window_->setCurrentFile(description);
}

}  // namespace bw
