/*
 * Asks for a user name and password and hands both on through shared().mainwin. The constructor
 * lays out the fields and fills in the name from the stored setting. Ok copies the fields to the
 * shared state, saves the name and accepts; Cancel rejects, and both buttons empty the password
 * field.
 */
#include "store/database/gpspassw.h"

#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include "platform/settings/settingsstore.h"
#include "platform/ui/windowkeys.h"
#include "store/keypads/keypads.h"
#include "store/numbers.h"
#include "store/state.h"

namespace bw {

namespace {

// Sizes below are in twips, 15 to a pixel: the window of 3960 by 1680 becomes 264 by 112 pixels.
constexpr int kTwips = 15;
constexpr int kFieldLength = 8;

}  // namespace

gpspassw::gpspassw(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpspassw"));
  // A title bar without a close button, which leaves Ok and Cancel as the visible ways out.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setFixedSize(3960 / kTwips, 1680 / kTwips);

  auto* l1 = new QLabel(QStringLiteral("User"), this);
  l1->setObjectName(QStringLiteral("Label1"));
  l1->setGeometry(120 / kTwips, 180 / kTwips, 1200 / kTwips, 300 / kTwips);
  auto* l2 = new QLabel(QStringLiteral("Password"), this);
  l2->setObjectName(QStringLiteral("Label2"));
  l2->setGeometry(120 / kTwips, 600 / kTwips, 1200 / kTwips, 300 / kTwips);

  username_ = new QLineEdit(this);
  username_->setObjectName(QStringLiteral("username"));
  username_->setGeometry(1440 / kTwips, 150 / kTwips, 2280 / kTwips, 330 / kTwips);
  username_->setMaxLength(kFieldLength);
  username_->installEventFilter(this);
  passw_ = new QLineEdit(this);
  passw_->setObjectName(QStringLiteral("passw"));
  passw_->setGeometry(1440 / kTwips, 570 / kTwips, 2280 / kTwips, 330 / kTwips);
  passw_->setMaxLength(kFieldLength);
  passw_->setEchoMode(QLineEdit::Password);

  auto* ok = new QPushButton(QStringLiteral("&Ok"), this);
  ok->setObjectName(QStringLiteral("Command1"));
  ok->setGeometry(600 / kTwips, 1080 / kTwips, 1215 / kTwips, 375 / kTwips);
  auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
  cancel->setObjectName(QStringLiteral("Command2"));
  cancel->setGeometry(2160 / kTwips, 1080 / kTwips, 1215 / kTwips, 375 / kTwips);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });
  ui::SetWindowButtons(this, ok, cancel);

  SetTexts_gpspassw(this);
  auto& win = shared().mainwin;
  // The stored name goes into the shared state as well as the field, so it stands there before Ok
  // is pressed.
  win.LogonUser = settings::GetSetting(QStringLiteral("GPS"), QStringLiteral("GPS"), QStringLiteral("User"));
  username_->setText(win.LogonUser);
}

void gpspassw::showEvent(QShowEvent* event) {
  // Centred in the client area of the main window.
  if (QWidget* owner = parentWidget()) {
    // An owner at x 100 that is 1000 wide puts this 264 wide dialog at 100 + 736 / 2 = 468.
    const QRect area = owner->window()->geometry();
    move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
  }
  QDialog::showEvent(event);
}

void gpspassw::Command1_Click() {
  auto& win = shared().mainwin;
  win.LogonUser = username_->text();
  win.LogonPassword = passw_->text();
  // Emptied only after the copy above, so the text does not stay behind in the widget.
  passw_->clear();
  settings::SaveSetting(QStringLiteral("GPS"), QStringLiteral("GPS"), QStringLiteral("User"), win.LogonUser);
  accept();
}

void gpspassw::Command2_Click() {
  passw_->clear();
  reject();
}

bool gpspassw::eventFilter(QObject* watched, QEvent* event) {
  if (watched == username_) {
    // Sees the field's events before the field does. Only the double click is consumed, to open
    // the on-screen keyboard; the others go on to normal handling.
    SelectAllOnEntry(username_, event);
    if (event->type() == QEvent::MouseButtonDblClick) {
      OpenKeyboard(username_);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace bw
