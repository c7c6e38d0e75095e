/*
 * Plans a great-circle route between two positions and hands its points on to be saved as a route.
 * Each position is typed or filled from a waypoint list, both lists being loaded once when the
 * window is built. Calculate checks the fields, has the route planned, then shows course and
 * distance and stores the points in two parallel arrays beside the visible list. Create route
 * works only from those stored points, not from the fields, so fields edited since then have no
 * effect on it. It lends the points to the dialog through the shared chart state and restores that
 * state afterwards.
 */
#include "guidance/gpsgcalc.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <tuple>

#include "geodesy/compass.h"
#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "geodesy/sailing.h"
#include "geodesy/windowfields.h"
#include "guidance/greatcircle.h"
#include "platform/help/help.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/formcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/mainwinservices.h"
#include "store/numbers.h"
#include "store/state.h"
#include "store/typednumber.h"
#include "texts/commontexts.h"
#include "texts/guidancetools_texts.h"

namespace bw {

using ui::makeButton;
using ui::makeField;
using ui::makeList;

namespace {

constexpr int kHelpTopic = 1095;

// The object name matters: the constructor and Command1_Click find several labels by it and use
// the result without a null check, so a renamed label must be renamed there too.
QLabel* makeLabel(QWidget* parent, const char* name) {
  auto* l = new QLabel(parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

}  // namespace

// The three result fields start as null because their parent, the frame, is only created in the
// body.
gpsgcalc::gpsgcalc(QWidget* parent)
    : QWidget(parent),
      wplist1_(makeList(this, "wplist1")),
      wplist2_(makeList(this, "wplist2")),
      position1_(new position(this)),
      position2_(new position(this)),
      position3_(new position(this)),
      dr_(makeField(this, "dr", false)),
      course_(nullptr),
      courseM_(nullptr),
      dist_(nullptr),
      list1_(new QListWidget(this)) {
  setObjectName(QStringLiteral("gpsgcalc"));
  // Set as a replaceable function, so a caller can put another dialog in its place. Without main
  // window services the default does nothing.
  showRouteSaver = [] {
    if (MainWindowServices* main = mainWindowServices()) main->openWindow(QStringLiteral("gpscroute"), true);
  };
  position1_->setObjectName(QStringLiteral("Position1"));
  position2_->setObjectName(QStringLiteral("Position2"));
  position3_->setObjectName(QStringLiteral("Position3"));
  list1_->setObjectName(QStringLiteral("List1"));
  list1_->setMinimumWidth(260);

  auto* frame = new QGroupBox(this);
  frame->setObjectName(QStringLiteral("Frame1"));
  course_ = makeField(frame, "course", true);
  courseM_ = makeField(frame, "course_m", true);
  dist_ = makeField(frame, "dist", true);
  auto* fg = new QGridLayout(frame);
  fg->addWidget(makeLabel(frame, "Label5"), 0, 0);
  fg->addWidget(course_, 0, 1);
  fg->addWidget(makeLabel(frame, "Label8"), 0, 2);
  fg->addWidget(courseM_, 0, 3);
  fg->addWidget(makeLabel(frame, "Label7"), 0, 4);
  fg->addWidget(makeLabel(frame, "Label6"), 1, 0);
  fg->addWidget(dist_, 1, 1);
  fg->addWidget(makeLabel(frame, "measure"), 1, 2);
  fg->addWidget(list1_, 2, 0, 1, 5);
  fg->addWidget(makeButton(frame, "Command3"), 3, 0, 1, 2);

  auto* g = new QGridLayout(this);
  g->addWidget(wplist1_, 0, 0, 1, 4);
  g->addWidget(position1_, 1, 0, 1, 4);
  g->addWidget(wplist2_, 2, 0, 1, 4);
  g->addWidget(position2_, 3, 0, 1, 4);
  g->addWidget(makeLabel(this, "Label13"), 4, 0);
  g->addWidget(dr_, 4, 1);
  g->addWidget(makeLabel(this, "Label14"), 4, 2);
  g->addWidget(makeButton(this, "Command1"), 4, 3);
  g->addWidget(frame, 5, 0, 1, 4);
  // Display only: it formats each point's line of the list.
  position3_->setVisible(false);

  auto* aids = new EntryFieldAids(this);
  aids->attach(dr_, EntryFieldAids::Kind::Number);
  connect(findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::clicked, this, &gpsgcalc::Command1_Click);
  connect(findChild<QPushButton*>(QStringLiteral("Command3")), &QPushButton::clicked, this, &gpsgcalc::Command3_Click);
  // The activated signal comes from a user's choice only, so filling the lists and resetting their
  // index in code moves no position. It also comes when the same entry is chosen again, which
  // restores a position edited by hand.
  connect(wplist1_, qOverload<int>(&QComboBox::activated), this, [this] { wplist1_Click(); });
  connect(wplist2_, qOverload<int>(&QComboBox::activated), this, [this] { wplist2_Click(); });

  // Load.
  SetHelpContext(this, kHelpTopic);
  // Off for as long as this window is loaded; Unload turns it on again.
  SetMainMenuEnabled(QStringLiteral("w_gcalc"), false);
  SetTexts_gpsgcalc(this);
  ui::SetWindowButtons(this, nullptr, nullptr);
  SetupPositionControl(*position1_, 1);
  SetupPositionControl(*position2_, 2);
  SetupPositionControl(*position3_, 0);
  position3_->setDisplay(true);
  const auto& t = shared().texts;
  findChild<QLabel*>(QStringLiteral("Label7"))->setText(t.WordM2);
  findChild<QLabel*>(QStringLiteral("Label8"))->setText(t.WordT);
  const QString& units = shared().settings.Units;
  // Stays empty for any other setting, which leaves both unit labels blank.
  QString unitWord;
  if (units == QLatin1String("Nm"))
    unitWord = t.WordNm;
  else if (units == QLatin1String("M"))
    unitWord = t.WordM;
  else if (units == QLatin1String("Km"))
    unitWord = t.WordKm;
  findChild<QLabel*>(QStringLiteral("measure"))->setText(unitWord);
  findChild<QLabel*>(QStringLiteral("Label14"))->setText(unitWord);
  // Both positions start at latitude 50, longitude 0, so the controls hold a value before a
  // waypoint is picked. InitGrid comes after the two setters here, as it does wherever a position
  // is changed in code.
  for (position* p : {position1_, position2_}) {
    p->setLatitude(50);
    p->setLongitude(0);
    p->InitGrid();
    FitPositionControl(p);
  }
  FillWaypointLists();
}

gpsgcalc::~gpsgcalc() {
  if (!unloaded_) Unload();
}

void gpsgcalc::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

void gpsgcalc::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  UseFixedDialogFrame(this);
}

// Must run once for each window, on close or else on destruction; otherwise the menu entry would
// stay disabled.
void gpsgcalc::Unload() {
  unloaded_ = true;
  SetMainMenuEnabled(QStringLiteral("w_gcalc"), true);
}

// With no selection query or no open database both lists stay empty. If reading fails midway, the
// error is shown and the rows read up to then are still listed.
void gpsgcalc::FillWaypointLists() {
  wplist1_->clear();
  wplist2_->clear();
  waypoints_.clear();
  auto& db = shared().db;
  if (db.WaypointSql.isEmpty() || !db.MainDb) return;
  // A query of our own over the selection: the shared cursor stays where others left it.
  try {
    std::unique_ptr<jet::Recordset> rs = db.MainDb->OpenRecordset(db.WaypointSql);
    for (; rs && !rs->Eof(); rs->MoveNext()) {
      const jet::Value lat = rs->Field(QStringLiteral("latitude"));
      const jet::Value lon = rs->Field(QStringLiteral("longitude"));
      Waypoint w;
      w.description = rs->Field(QStringLiteral("description")).toString();
      w.key = rs->Field(QStringLiteral("Waypoint")).toLong();
      // NAN marks a missing coordinate. A 0 would pass for a real place, while PickWaypoint
      // refuses NAN.
      w.lat = lat.isNull() ? NAN : lat.toDouble();
      w.lon = lon.isNull() ? NAN : lon.toDouble();
      waypoints_.push_back(w);
    }
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  // Sorts pointers into waypoints_, so that vector must not grow while they are in use. Case is
  // ignored, and entries with equal descriptions keep the order of the query.
  std::vector<const Waypoint*> sorted;
  for (const Waypoint& w : waypoints_) sorted.push_back(&w);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Waypoint* a, const Waypoint* b) {
    return QString::compare(a->description, b->description, Qt::CaseInsensitive) < 0;
  });
  for (const Waypoint* w : sorted) {
    wplist1_->addItem(w->description, w->key);
    wplist2_->addItem(w->description, w->key);
  }
  // A combo box selects its first entry when filled; -1 takes that back, so neither list names a
  // waypoint that was not chosen.
  wplist1_->setCurrentIndex(-1);
  wplist2_->setCurrentIndex(-1);
}

void gpsgcalc::PickWaypoint(QComboBox* list, position* target) {
  if (list->currentIndex() < 0) return;
  const long long key = list->currentData().toLongLong();
  // The list is sorted and waypoints_ is not, so a row number would find the wrong entry; the key
  // stored with the item links the two.
  for (const Waypoint& w : waypoints_) {
    if (w.key != key) continue;
    // A row without a usable position leaves the control as it was.
    if (!std::isfinite(w.lat) || !std::isfinite(w.lon) || std::fabs(w.lat) > 90 || std::fabs(w.lon) > 180) return;
    target->setLatitude(w.lat);
    target->setLongitude(w.lon);
    target->InitGrid();
    return;
  }
}

void gpsgcalc::wplist1_Click() { PickWaypoint(wplist1_, position1_); }
void gpsgcalc::wplist2_Click() { PickWaypoint(wplist2_, position2_); }

// The hidden control turns the coordinates into the text of the line. List and arrays grow
// together, so a row and its coordinates share an index.
void gpsgcalc::AddPoint(float lat, float lon) {
  position3_->setLatitude(lat);
  position3_->setLongitude(lon);
  position3_->InitGrid();
  list1_->addItem(position3_->positionText());
  pointLat_.push_back(lat);
  pointLon_.push_back(lon);
}

// Every check that fails returns before a result is touched, so the previous course, distance and
// points stay on show and can still be saved.
void gpsgcalc::Command1_Click() {
  const auto& t = shared().texts;
  // 0 would give points without end, and is said in the window's own words; a slip, a
  // negative interval or one beyond a distance is named with the range, which is above 0.
  if (TypedNumberIsZero(dr_->text())) {
    ui::ShowMessage(t.MsgIntervalCannotBeZero, ui::Icon::Exclamation);
    dr_->setFocus();
    dr_->selectAll();
    return;
  }
  // The label's text is passed along so that a refusal can name the field as the user sees it.
  const auto typed =
      AcceptTypedNumber(dr_, findChild<QLabel*>(QStringLiteral("Label13"))->text(), kPositiveDistanceRange);
  if (!typed) return;
  const double interval = *typed;
  if (!AcceptPositionFields({position1_, position2_})) return;
  // Display units per nautical mile. Zero, a negative value, NaN or infinity falls back to 1,
  // which means plain nautical miles.
  float factor = shared().settings.UnitFactor;
  if (!(factor > 0) || !std::isfinite(factor)) factor = 1;
  const GreatCircleRoute r = PlanGreatCircleRoute(position1_->latitude(), position1_->longitude(),
                                                  position2_->latitude(), position2_->longitude(), interval, factor);
  if (r.status == GreatCircleRoute::Status::TooManyPoints) {
    ui::ShowMessage(TextTooManyRoutePoints(kMaxGreatCirclePoints), ui::Icon::Exclamation);
    dr_->setFocus();
    return;
  }
  if (r.status != GreatCircleRoute::Status::Ok) {
    ui::Beep();
    return;
  }
  // From a place to itself (or within the noise of a fix) there is no course.
  const bool course = CourseExists(r.distance);
  course_->setText(course ? FixedNumberText(r.course, 1) : QStringLiteral("--"));
  courseM_->setText(course ? FixedNumberText(TrueToCompass(static_cast<float>(r.course)), 1) : QStringLiteral("--"));
  // The planned distance is in nautical miles: with a factor of 1.852, 100 becomes 185.2.
  dist_->setText(FixedNumberText(r.distance * factor, 1));
  // The list and both arrays are emptied together, or old points would precede the new ones.
  list1_->clear();
  pointLat_.clear();
  pointLon_.clear();
  for (const GreatCirclePoint& p : r.points) AddPoint(p.lat, p.lon);
  // Five points give 4; no points give -1, which Command3_Click takes as nothing to save.
  lastPoint_ = static_cast<int>(pointLat_.size()) - 1;
}

void gpsgcalc::Command3_Click() {
  if (lastPoint_ < 0) {
    ui::ShowMessage(shared().texts.MsgNoWaypoints, ui::Icon::Exclamation);
    return;
  }
  ChartState& c = shared().chart;
  // The route-saving dialog reads the chart's clicked-point arrays: lend them, and give the
  // user's own clicked route or zone points back afterwards.
  const auto kept = std::make_tuple(c.ClickX, c.ClickY, c.ClickLat, c.ClickLon, c.ClickTag, c.ClickCount);
  // From last index to count: 4 means five points.
  const auto n = static_cast<size_t>(lastPoint_) + 1;
  // Only latitude and longitude carry the route; the other arrays are filled with zeros to the
  // same length, so that an index below the count is valid in each.
  c.ClickX.assign(n, 0);
  c.ClickY.assign(n, 0);
  c.ClickTag.assign(n, 0);
  c.ClickLat.assign(pointLat_.begin(), pointLat_.begin() + static_cast<long>(n));
  c.ClickLon.assign(pointLon_.begin(), pointLon_.begin() + static_cast<long>(n));
  c.ClickCount = static_cast<int16_t>(n);
  // The call has to last until the dialog is finished, because the next line takes the lent points
  // away again.
  if (showRouteSaver) showRouteSaver();
  std::tie(c.ClickX, c.ClickY, c.ClickLat, c.ClickLon, c.ClickTag, c.ClickCount) = kept;
}

}  // namespace bw
