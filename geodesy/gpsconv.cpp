/*
 * Converts a position between two controls, position1_ on grid 0 and position2_ on the configured
 * grid, using the ellipsoid picked in datum_. The constructor fills that list from the Ellipsoids
 * table and preselects the ellipsoid of the chart. Both buttons take the same path in opposite
 * directions: accept the source fields, apply the selected ellipsoid, copy longitude and latitude,
 * and call InitGrid on the target. The axes are set on position2_ alone, whichever way the
 * conversion runs.
 */
#include "geodesy/gpsconv.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "geodesy/windowfields.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

constexpr int kHelpTopic = 1097;

// Axes that describe an ellipsoid; anything else keeps the axes the control has.
bool usableAxes(double major, double minor) {
  // Equal axes, a sphere, are accepted, but swapped ones are not: 6378137 with 6356752 passes,
  // 6356752 with 6378137 fails. A zero, negative or non-finite axis fails as well.
  return std::isfinite(major) && std::isfinite(minor) && major > 0 && minor > 0 && minor <= major;
}

}  // namespace

gpsconv::gpsconv(QWidget* parent)
    : QWidget(parent), position1_(new position(this)), position2_(new position(this)), datum_(new QComboBox(this)) {
  setObjectName(QStringLiteral("gpsconv"));
  position1_->setObjectName(QStringLiteral("Position1"));
  position2_->setObjectName(QStringLiteral("Position2"));
  datum_->setObjectName(QStringLiteral("datum"));
  datum_->setMinimumWidth(200);
  auto* label3 = new QLabel(QStringLiteral("Ellipse"), this);
  label3->setObjectName(QStringLiteral("Label3"));
  auto* command1 = new QPushButton(this);
  command1->setObjectName(QStringLiteral("Command1"));
  auto* command2 = new QPushButton(this);
  command2->setObjectName(QStringLiteral("Command2"));

  auto* g = new QGridLayout(this);
  g->addWidget(position1_, 0, 0, 1, 2);
  g->addWidget(label3, 1, 0);
  g->addWidget(datum_, 1, 1);
  g->addWidget(position2_, 2, 0, 1, 2);
  g->addWidget(command1, 3, 0);
  g->addWidget(command2, 3, 1);
  connect(command1, &QPushButton::clicked, this, &gpsconv::Command1_Click);
  connect(command2, &QPushButton::clicked, this, &gpsconv::Command2_Click);
  ui::SetWindowButtons(this, nullptr, nullptr);

  // Load.
  SetHelpContext(this, kHelpTopic);
  SetMainMenuEnabled(QStringLiteral("w_conversion"), false);
  SetTexts_gpsconv(this);
  SetupPositionControl(*position1_, 0);
  SetupPositionControl(*position2_, 0);
  position1_->setGrid(0);
  const int16_t configured = shared().settings.PositionGrid;
  // The setting counts only when it is 3 or 4; other values fall back to grid 2, so 4 stays 4
  // while 0, 1 and 5 become 2.
  position2_->setGrid(configured > 2 && configured <= 4 ? configured : 2);

  if (auto db = shared().db.MainDb) {
    try {
      auto rs = db->OpenRecordset(QStringLiteral("Ellipsoids"));
      for (; !rs->Eof(); rs->MoveNext()) {
        const long long key = rs->Field(QStringLiteral("ellipse")).toLong();
        datum_->addItem(rs->Field(QStringLiteral("description")).toString(), key);
        if (key == shared().chart.ChartEllipsoid) {
          datum_->setCurrentIndex(datum_->count() - 1);
          const double major = rs->Field(QStringLiteral("majoraxis")).toDouble();
          const double minor = rs->Field(QStringLiteral("minoraxis")).toDouble();
          // Setting the axes during the load gives position2_ the chart's ellipsoid before its
          // first InitGrid below.
          if (usableAxes(major, minor)) {
            position2_->setMajoraxis(major);
            position2_->setMinoraxis(minor);
          }
        }
      }
      rs->Close();
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  // If the chart's ellipsoid is not in the list, the first row is shown. Its axes reach position2_
  // at the next button press, through ApplySelectedEllipsoid.
  if (datum_->currentIndex() < 0 && datum_->count() > 0) datum_->setCurrentIndex(0);
  position1_->InitGrid();
  position2_->InitGrid();
  FitPositionControl(position1_);
  FitPositionControl(position2_);
}

gpsconv::~gpsconv() {
  if (!unloaded_) Unload();
}

void gpsconv::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

void gpsconv::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  UseFixedDialogFrame(this);
}

void gpsconv::Unload() {
  unloaded_ = true;
  SetMainMenuEnabled(QStringLiteral("w_conversion"), true);
}

// With no selection, no recordset, no matching row, a read error or unusable axes, position2_
// keeps the axes it has and the caller converts with those. Both axes are read before either is
// set, so a failed read cannot leave the major axis of one ellipsoid beside the minor axis of
// another. The search moves the shared EllipsoidRs.
void gpsconv::ApplySelectedEllipsoid() {
  if (datum_->currentIndex() < 0) return;
  jet::Recordset* rs = shared().db.EllipsoidRs.get();
  if (!rs) return;
  try {
    rs->FindFirst(QStringLiteral("Ellipse = %1").arg(datum_->currentData().toLongLong()));
    if (rs->NoMatch()) return;
    const double major = rs->Field(QStringLiteral("majoraxis")).toDouble();
    const double minor = rs->Field(QStringLiteral("minoraxis")).toDouble();
    if (!usableAxes(major, minor)) return;
    position2_->setMajoraxis(major);
    position2_->setMinoraxis(minor);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
}

// A refused field ends the conversion before the axes or the other control are touched;
// Command2_Click keeps the same rule.
void gpsconv::Command1_Click() {
  if (!position1_->AcceptFields()) return;
  ApplySelectedEllipsoid();
  position2_->setLongitude(position1_->longitude());
  position2_->setLatitude(position1_->latitude());
  position2_->InitGrid();
}

void gpsconv::Command2_Click() {
  if (!position2_->AcceptFields()) return;
  ApplySelectedEllipsoid();
  position1_->setLongitude(position2_->longitude());
  position1_->setLatitude(position2_->latitude());
  position1_->InitGrid();
}

}  // namespace bw
