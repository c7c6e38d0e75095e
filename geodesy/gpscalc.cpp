/*
 * Works the rhumb-line calculator on the shared navcalc record: a button handler checks its input
 * boxes, fills the record, calls the sailing function and shows the answer. The waypoint lists
 * load stored positions into the two controls, and the end position can go on to the gpsmark
 * window through shared().mainwin. The true and compass course boxes convert into each other from
 * their textChanged signals, where editingField_ tells which box leads and echoing_ marks a write
 * that must not be converted back. The menu item w_calc is disabled from construction until
 * Unload.
 */
#include "geodesy/gpscalc.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cmath>

#include "geodesy/compass.h"
#include "geodesy/position.h"
#include "geodesy/positionsetup.h"
#include "geodesy/sailing.h"
#include "geodesy/windowfields.h"
#include "platform/help/help.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/ui/formcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/keypads/keypadlogic.h"
#include "store/mainwinservices.h"
#include "store/state.h"
#include "store/typednumber.h"
#include "texts/commontexts.h"

namespace bw {

using ui::makeButton;
using ui::makeField;
using ui::makeList;

namespace {

constexpr int kHelpTopic = 1094;

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(QLatin1String(name));
  return l;
}

// A stored number that is safe to use as a position.
bool finiteValue(const jet::Value& v, double& out) {
  // A null leaves `out` untouched, but a NaN or an infinity is written to it before the test
  // fails, so `out` may be used only after a true result.
  if (v.isNull()) return false;
  out = v.toDouble();
  return std::isfinite(out);
}

}  // namespace

gpscalc::gpscalc(QWidget* parent)
    : QWidget(parent),
      wplist1_(makeList(this, "wplist1")),
      wplist2_(makeList(this, "wplist2")),
      position1_(new position(this)),
      position2_(new position(this)),
      course_(makeField(this, "course")),
      courseM_(makeField(this, "course_m")),
      dist_(makeField(this, "dist")),
      measure_(makeLabel(this, "measure", QStringLiteral("miles"))),
      aids_(new EntryFieldAids(this)) {
  setObjectName(QStringLiteral("gpscalc"));
  position1_->setObjectName(QStringLiteral("Position1"));
  position2_->setObjectName(QStringLiteral("Position2"));

  auto* g = new QGridLayout(this);
  g->addWidget(wplist1_, 0, 0, 1, 4);
  g->addWidget(position1_, 1, 0, 1, 4);
  g->addWidget(makeLabel(this, "Label5", QStringLiteral("Course")), 2, 0);
  g->addWidget(course_, 2, 1);
  g->addWidget(makeLabel(this, "Label8", QStringLiteral("T")), 2, 2);
  g->addWidget(courseM_, 3, 1);
  g->addWidget(makeLabel(this, "Label7", QStringLiteral("M")), 3, 2);
  g->addWidget(makeLabel(this, "Label6", QStringLiteral("Distance")), 4, 0);
  g->addWidget(dist_, 4, 1);
  g->addWidget(measure_, 4, 2);
  g->addWidget(wplist2_, 5, 0, 1, 4);
  g->addWidget(position2_, 6, 0, 1, 4);
  auto* buttons = new QHBoxLayout;
  for (const char* name : {"Command1", "Command2", "Command3"}) buttons->addWidget(makeButton(this, name));
  g->addLayout(buttons, 7, 0, 1, 4);

  for (QLineEdit* f : {course_, courseM_, dist_}) aids_->attach(f, EntryFieldAids::Kind::Number);
  // Focus on the distance box leaves editingField_ alone, so after a compass course and then a
  // distance have been typed, Command2_Click still knows that course_m was edited last. While the
  // name is still empty, a change in either course box converts into the other.
  connect(aids_, &EntryFieldAids::focused, this, [this](QLineEdit* f) {
    if (f == course_) editingField_ = QStringLiteral("course");
    if (f == courseM_) editingField_ = QStringLiteral("course_m");
  });
  connect(course_, &QLineEdit::textChanged, this, [this] { course_Change(); });
  connect(courseM_, &QLineEdit::textChanged, this, [this] { course_m_Change(); });
  connect(findChild<QPushButton*>(QStringLiteral("Command1")), &QPushButton::clicked, this, &gpscalc::Command1_Click);
  connect(findChild<QPushButton*>(QStringLiteral("Command2")), &QPushButton::clicked, this, &gpscalc::Command2_Click);
  connect(findChild<QPushButton*>(QStringLiteral("Command3")), &QPushButton::clicked, this, &gpscalc::Command3_Click);
  connect(wplist1_, qOverload<int>(&QComboBox::activated), this, [this] { wplist1_Click(); });
  connect(wplist2_, qOverload<int>(&QComboBox::activated), this, [this] { wplist2_Click(); });
  ui::SetWindowButtons(this, nullptr, nullptr);

  // Load.
  SetHelpContext(this, kHelpTopic);
  SetMainMenuEnabled(QStringLiteral("w_calc"), false);
  SetTexts_gpscalc(this);
  SetupPositionControl(*position1_, 1);
  SetupPositionControl(*position2_, 2);
  const auto& t = shared().texts;
  findChild<QLabel*>(QStringLiteral("Label7"))->setText(t.WordM2);
  findChild<QLabel*>(QStringLiteral("Label8"))->setText(t.WordT);
  const QString& units = shared().settings.Units;
  if (units == QLatin1String("Nm"))
    measure_->setText(t.WordNm);
  else if (units == QLatin1String("M"))
    measure_->setText(t.WordM);
  else if (units == QLatin1String("Km"))
    measure_->setText(t.WordKm);
  position1_->InitGrid();
  position2_->InitGrid();
  FitPositionControl(position1_);
  FitPositionControl(position2_);
  FillWaypointLists();
}

gpscalc::~gpscalc() {
  if (!unloaded_) Unload();
}

void gpscalc::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

// Reached from closeEvent or, for a window destroyed without being closed, from the destructor.
// The flag keeps it to one run: a closed window can be destroyed later, and a second run then
// could enable the menu item while a newer window has it disabled.
void gpscalc::Unload() {
  unloaded_ = true;
  SetMainMenuEnabled(QStringLiteral("w_calc"), true);
}

// Both lists get the same entries, with the waypoint key as item data for PickWaypoint. After a
// read error the rows collected up to then are still listed.
void gpscalc::FillWaypointLists() {
  wplist1_->clear();
  wplist2_->clear();
  auto& db = shared().db;
  if (db.WaypointSql.isEmpty() || !db.WaypointRs) return;
  struct Entry {
    QString description;
    long long key;
  };
  std::vector<Entry> entries;
  try {
    jet::Recordset& rs = *db.WaypointRs;
    // WaypointRs is shared and PickWaypoint leaves it on the row it found, so without going back
    // to the first row the waypoints before that one would be missing.
    if (!rs.Bof()) rs.MoveFirst();
    for (; !rs.Eof(); rs.MoveNext())
      entries.push_back(
          {rs.Field(QStringLiteral("description")).toString(), rs.Field(QStringLiteral("Waypoint")).toLong()});
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
  // Sorted lists, as the user reads them.
  std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
    return QString::compare(a.description, b.description, Qt::CaseInsensitive) < 0;
  });
  for (const Entry& e : entries) {
    wplist1_->addItem(e.description, e.key);
    wplist2_->addItem(e.description, e.key);
  }
  // A combo box selects its first item while it is being filled; without this reset the lists
  // would name a waypoint whose position was not loaded.
  wplist1_->setCurrentIndex(-1);
  wplist2_->setCurrentIndex(-1);
}

// Reads both coordinates before touching the target, so a missing row, a read error or a null or
// non-finite coordinate leaves the old position whole and not half replaced.
void gpscalc::PickWaypoint(QComboBox* list, position* target) {
  if (list->count() == 0 || list->currentIndex() < 0) return;
  auto& db = shared().db;
  if (!db.WaypointRs) return;
  try {
    jet::Recordset& rs = *db.WaypointRs;
    rs.FindFirst(QStringLiteral("Waypoint = %1").arg(list->currentData().toLongLong()));
    if (rs.NoMatch()) return;
    double lat = 0, lon = 0;
    if (!finiteValue(rs.Field(QStringLiteral("latitude")), lat) ||
        !finiteValue(rs.Field(QStringLiteral("longitude")), lon))
      return;
    target->setLongitude(lon);
    target->setLatitude(lat);
    target->InitGrid();
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
  }
}

void gpscalc::wplist1_Click() { PickWaypoint(wplist1_, position1_); }
void gpscalc::wplist2_Click() { PickWaypoint(wplist2_, position2_); }

void gpscalc::Command1_Click() {
  if (!AcceptPositionFields({position1_, position2_})) return;
  NavCalcRecord& nc = shared().navcalc;
  nc.FromLat = position1_->latitude();
  nc.FromLon = position1_->longitude();
  nc.ToLat = position2_->latitude();
  nc.ToLon = position2_->longitude();
  RhumbLineCourseDistance(nc);
  // Makes the true course lead, so that the new course text passes the test in course_Change and
  // is converted into the compass box even if the user last edited course_m.
  editingField_ = QStringLiteral("course");
  // Two positions on one place (or within the noise of a fix) have no course between them,
  // true or compass.
  if (CourseExists(nc.Distance)) {
    course_->setText(FixedNumberText(nc.Course, 1));
  } else {
    course_->setText(QStringLiteral("--"));
    // The dashes are no number, so course_Change does not carry them over and the compass box has
    // to be written here.
    echoing_ = true;
    courseM_->setText(QStringLiteral("--"));
    echoing_ = false;
  }
  // UnitFactor turns the record's distance into the displayed unit, and Command2_Click divides by
  // it again: with a factor of 2, a Distance of 12 is shown as 24, and a typed 24 goes back as 12.
  dist_->setText(FixedNumberText(shared().settings.UnitFactor * nc.Distance, 1));
}

void gpscalc::Command2_Click() {
  if (!position1_->AcceptFields()) return;
  // Either way round the earth many times over: a figure beyond is a typing slip. The
  // magnetic box is checked too: a slip there has left the true box as it was.
  const QString courseLabel = findChild<QLabel*>(QStringLiteral("Label5"))->text();
  constexpr NumberRange kCourse{-360, 360};
  // The box edited last is checked first, so a slip is reported where it was typed and not on the
  // figure derived from it.
  QLineEdit* const courses[] = {editingField_ == QLatin1String("course_m") ? courseM_ : course_,
                                editingField_ == QLatin1String("course_m") ? course_ : courseM_};
  for (QLineEdit* f : courses) {
    const QString label =
        f == courseM_ ? courseLabel + QLatin1Char(' ') + findChild<QLabel*>(QStringLiteral("Label7"))->text()
                      : courseLabel;
    if (!AcceptTypedNumber(f, label, kCourse)) return;
  }
  const auto distance = AcceptTypedNumber(dist_, findChild<QLabel*>(QStringLiteral("Label6"))->text(), {-99999, 99999});
  if (!distance) return;
  NavCalcRecord& nc = shared().navcalc;
  nc.FromLat = position1_->latitude();
  nc.FromLon = position1_->longitude();
  // The dereference relies on the loop above, which has accepted the text of this box against the
  // same range.
  nc.Course = *TypedNumberIn(course_->text(), kCourse);
  // A unit factor that is no positive number would make every distance infinite.
  float factor = shared().settings.UnitFactor;
  if (!(factor > 0) || !std::isfinite(factor)) factor = 1;
  nc.Distance = *distance / factor;
  if (!RhumbLineDestination(nc)) {
    // A rhumb line cannot run past a pole: no end position.
    ui::Beep();
    return;
  }
  position2_->setLatitude(nc.ToLat);
  position2_->setLongitude(nc.ToLon);
  position2_->InitGrid();
  // The end position is now a calculated one, so list 2 must not go on naming a waypoint picked
  // earlier.
  wplist2_->setCurrentIndex(-1);
}

void gpscalc::Command3_Click() {
  if (!position2_->AcceptFields()) return;
  auto& w = shared().mainwin;
  // The mark takes floats, which keep about seven significant digits of the position.
  w.MarkLat = float(position2_->latitude());
  w.MarkLon = float(position2_->longitude());
  w.MarkCurrentPosition = false;
  if (MainWindowServices* main = mainWindowServices()) main->openWindow(QStringLiteral("gpsmark"), true);
  FillWaypointLists();
}

void gpscalc::course_Change() {
  if (echoing_) return;
  // A text that is no number leaves the partner as it was; Ok names the slip.
  const std::optional<double> typed = FieldNumber(course_->text());
  if (!typed || editingField_ == QLatin1String("course_m")) return;
  const double value = *typed;
  // setText runs course_m_Change before it returns. While editingField_ is empty, this flag alone
  // stops that handler from converting the compass value back and rewriting the box the user is
  // typing in.
  echoing_ = true;
  courseM_->setText(keypads::SingleToFieldText(TrueToCompass(float(value))));
  echoing_ = false;
}

void gpscalc::course_m_Change() {
  if (echoing_) return;
  const std::optional<double> typed = FieldNumber(courseM_->text());
  if (!typed || editingField_ == QLatin1String("course")) return;
  const double value = *typed;
  echoing_ = true;
  course_->setText(keypads::SingleToFieldText(CompassToTrue(float(value))));
  echoing_ = false;
}

}  // namespace bw
