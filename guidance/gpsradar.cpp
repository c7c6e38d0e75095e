#include "guidance/gpsradar.h"

#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "guidance/radartarget.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"

namespace bw {

gpsradar::gpsradar(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::CustomizeWindowHint),
      position1_(new position(this)),
      timer1_(new QTimer(this)) {
  setObjectName(QStringLiteral("gpsradar"));
  auto* g = new QGridLayout(this);
  for (int i = 0; i < RadarRowCount; ++i) {
    auto* caption = new QLabel(this);
    caption->setObjectName(QStringLiteral("Label1(%1)").arg(i));
    auto* value = new QLabel(this);
    value->setObjectName(QStringLiteral("Label2(%1)").arg(i));
    value->setMinimumWidth(200);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    values_[size_t(i)] = value;
    g->addWidget(caption, i, 0);
    g->addWidget(value, i, 1);
  }
  g->setSizeConstraint(QLayout::SetFixedSize);
  // Only a formatter of the target's position: it stays out of sight.
  position1_->setObjectName(QStringLiteral("Position1"));
  position1_->setDisplay(true);
  position1_->hide();
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, &gpsradar::Timer1_Timer);

  // Load: the values stay empty until the first refresh.
  if (const auto slot = RadarSlotInUse(shared().chart.SelectedRadarTarget, shared().nav))
    target_ = shared().nav.RadarTargets[*slot];
  SetTexts_gpsradar(this);
  ui::SetWindowButtons(this, nullptr, nullptr);
  SetupPositionControl(*position1_, 0);
  timer1_->start();
}

void gpsradar::Timer1_Timer() {
  const auto& nav = shared().nav;
  // The table may have changed since the label was clicked (the input restarted, lost
  // targets removed and the rest moved up): the target is found again by its number.
  // Gone from the table, it is no longer tracked: the chart removes a lost target within
  // a tenth of a second, before this refresh could see its mark.
  if (!target_) return;
  if (const std::optional<size_t> slot = RadarSlotOfTarget(target_->TargetNumber, nav)) {
    target_ = nav.RadarTargets[*slot];
  } else {
    target_->TargetCondition = QStringLiteral("L");
  }
  showTarget(*target_);
}

void gpsradar::showTarget(const RadarTarget& t) {
  const RadarTargetTexts texts = FormatRadarTarget(t);
  position1_->setLatitude(t.TargetLat);
  position1_->setLongitude(t.TargetLon);
  position1_->InitGrid();
  for (int i = 0; i < RadarRowCount; ++i) {
    if (i == RadarStatus && !texts.status) continue;
    // A target not placed from the vessel's position of now has no position to show.
    const QString position = t.TargetPlaced ? position1_->positionText() : QString();
    values_[size_t(i)]->setText(i == RadarPosition ? position : texts.rows[size_t(i)]);
  }
}

void ShowRadarTargetWindow(QWidget* parent, int32_t slot) {
  shared().chart.SelectedRadarTarget = slot;
  gpsradar w(parent);
  w.exec();
}

}  // namespace bw
