/*
 * Shows the wind on a dial and in four labels, refreshed by a one-second timer that the
 * constructor starts. Each tick passes the radio button choice to WindWindowRefresh and spreads
 * the result over dial_ and values_. The window opens at the place held in the shared settings,
 * and closing or destroying it writes the place back there through Form_QueryUnload.
 */
#include "guidance/gpsswind.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QTimer>

#include "guidance/instrumentvalues.h"
#include "guidance/winddial.h"
#include "platform/ui/windowkeys.h"
#include "store/setup/setupwidgets.h"
#include "store/state.h"
#include "texts/instrumenttexts.h"

namespace bw {

gpsswind::gpsswind(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      dial_(new WindDial(this)),
      wa_(new QRadioButton(this)),
      wt_(new QRadioButton(this)),
      timer1_(new QTimer(this)) {
  setObjectName(QStringLiteral("gpsswind"));
  setWindowTitle(QStringLiteral("Wind"));
  setup::SetWindowHelp(this, 1105);

  auto* g = new QGridLayout(this);
  g->setContentsMargins(6, 6, 6, 6);
  g->setVerticalSpacing(2);
  dial_->setFixedSize(1860 / 15, 1860 / 15);
  g->addWidget(dial_, 0, 0, 1, 2, Qt::AlignHCenter);
  wa_->setObjectName(QStringLiteral("wa"));
  wt_->setObjectName(QStringLiteral("wt"));
  wa_->setChecked(true);
  g->addWidget(wa_, 1, 0);
  g->addWidget(wt_, 1, 1);
  // Rows from the top: speed, force, VMG, tack (value element, caption element).
  const int rows[4][2] = {{1, 1}, {0, 2}, {2, 0}, {3, 3}};
  // The first number of a pair indexes values_, the second names the caption, and r sets only the
  // grid row: for r = 0 the speed, values_[1], lands in grid row 2, below the buttons.
  for (int r = 0; r < 4; ++r) {
    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("Label1(%1)").arg(rows[r][1]));
    auto* value = new QLabel(this);
    value->setObjectName(QStringLiteral("w(%1)").arg(rows[r][0]));
    value->setMinimumWidth(70);
    values_[size_t(rows[r][0])] = value;
    g->addWidget(caption, 2 + r, 0);
    g->addWidget(value, 2 + r, 1);
  }
  SetTexts_gpsswind(this);
  ui::SetWindowButtons(this, nullptr, nullptr);
  dial_->setRelative(true);
  layout()->setSizeConstraint(QLayout::SetFixedSize);

  // The stored place, moved onto a screen when no screen shows it any more. Clear of the
  // main window's menus as every window of its own opens (WindowsOpenClear).
  const SettingsMirrors& s = shared().settings;
  // The settings hold twips, 15 to a pixel: a Windleft of 3000 gives x = 200.
  const QPoint stored(s.Windleft / 15, s.Windtop / 15);
  std::vector<QRect> screens;
  for (QScreen* screen : QGuiApplication::screens()) screens.push_back(screen->availableGeometry());
  // The window is not shown yet, so its size comes from sizeHint(); the labels and texts must be
  // in place before this.
  move(PlaceOnScreen(stored, sizeHint(), screens));

  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  timer1_->start();
}

// A window destroyed without being closed still stores its place; after a close stored_ is set and
// nothing is written again.
gpsswind::~gpsswind() {
  timer1_->stop();
  if (!stored_) Form_QueryUnload();
}

void gpsswind::Timer1_Timer() {
  // Radio buttons under one parent exclude each other, so asking wt_ alone settles the choice.
  const WindWindowValues v = WindWindowRefresh(wt_->isChecked());
  // Without an angle the arrow is removed, so no old direction stays on the dial.
  if (v.arrowAngle)
    dial_->setArrow(*v.arrowAngle);
  else
    dial_->clearArrow();
  values_[0]->setText(v.force);
  values_[1]->setText(v.speed);
  values_[2]->setText(v.vmg);
  values_[3]->setText(v.tack);
}

void gpsswind::Form_QueryUnload() {
  stored_ = true;
  SettingsMirrors& s = shared().settings;
  s.Windtop = TwipsSetting(y());
  s.Windleft = TwipsSetting(x());
}

void gpsswind::closeEvent(QCloseEvent* event) {
  timer1_->stop();
  Form_QueryUnload();
  QWidget::closeEvent(event);
}

}  // namespace bw
