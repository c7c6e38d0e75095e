/*
 * Turns a stored track into a route: the fields are checked, the positions read and projected to
 * the screen coordinates of the current chart, the points thinned to a limit, and the result
 * stored and activated. The limit is a number of waypoints or a cross-track distance, as the radio
 * buttons say. Command1_Click runs these steps in order; validate gives it the track key and the
 * typed limit, and restore ends the busy state on every way out once it has begun.
 */
#include "navobjects/gpstrrt.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <cmath>

#include "chartview/screenconvert.h"
#include "geodesy/windowfields.h"
#include "navobjects/selections.h"
#include "navobjects/tablelist.h"
#include "navobjects/tracktoroute.h"
#include "platform/jet/database.h"
#include "platform/ui/formcontrols.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/numbers.h"
#include "store/state.h"
#include "store/typednumber.h"
#include "texts/commontexts.h"

namespace bw::navobjects {

namespace {

// A plain function whose address can be handed on. ProjectTrack and ScreenUnitsPerMile both get
// this one, so the points and the scale used for the limit are in the same screen units.
void ChartPosition(float lat, float lon, float& x, float& y) { LatLonToScreen(lat, lon, x, y); }

}  // namespace

gpstrrt::gpstrrt(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("gpstrrt"));
  setFixedSize(300, 170);
  ui::control<QLabel>(this, "Label1", 8, 10, 70, 22);
  tracks_ = ui::control<QComboBox>(this, "tracks", 80, 10, 210, 22);
  tracks_->setEditable(false);
  ui::control<QLabel>(this, "Label2", 8, 40, 70, 22);
  route_ = ui::control<QLineEdit>(this, "route", 80, 40, 210, 22);
  route_->setMaxLength(45);
  InstallFieldBehaviour(route_, FieldKind::Description);
  ui::control<QLabel>(this, "Label3", 8, 70, 70, 22);
  max_ = ui::control<QLineEdit>(this, "max", 80, 70, 70, 22);
  InstallFieldBehaviour(max_, FieldKind::Number);
  max_->installEventFilter(this);
  waypoints_ = ui::control<QRadioButton>(this, "waypoints", 160, 64, 130, 20);
  xte_ = ui::control<QRadioButton>(this, "xte", 160, 86, 130, 20);
  command1_ = ui::control<QPushButton>(this, "Command1", 60, 130, 90, 26);
  command2_ = ui::control<QPushButton>(this, "Command2", 160, 130, 90, 26);
  connect(command1_, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(command2_, &QPushButton::clicked, this, [this] {
    if (!busy_) CloseChildWindow(this);
  });

  SetWindowHelp(this, 1070);
  SetTexts_gpstrrt(this);
  ui::SetWindowButtons(this, command1_, command2_);
  const auto& s = shared().settings;
  const auto& t = shared().texts;
  // Any other value of Units gives an empty text, and the caption then names no unit.
  const QString unit = s.Units == QLatin1String("Nm")   ? t.WordNm
                       : s.Units == QLatin1String("M")  ? t.WordM
                       : s.Units == QLatin1String("Km") ? t.WordKm
                                                        : QString();
  // This adds to the caption already set, so it has to follow SetTexts_gpstrrt and run once.
  xte_->setText(xte_->text() + QLatin1Char(' ') + unit);

  if (const auto& db = shared().db.MainDb) {
    try {
      QList<QPair<QString, long long>> rows;
      for (const auto& row : db->QueryNative(QStringLiteral("SELECT description, track FROM Tracks")))
        rows.append({row[0].toString(), row[1].toLong()});
      // The list sorts itself, as the user reads it.
      std::stable_sort(rows.begin(), rows.end(),
                       [](const auto& a, const auto& b) { return a.first.compare(b.first, Qt::CaseInsensitive) < 0; });
      // The key travels as item data, so validate finds the track by key and not by name, wherever
      // the sort has put it.
      for (const auto& [text, key] : rows) tracks_->addItem(text, key);
    } catch (const jet::Error& e) {
      ShowErrorMessage(e);
    }
  }
  // An empty list gets index -1, which validate refuses as no track selected.
  tracks_->setCurrentIndex(tracks_->count() > 0 ? 0 : -1);
  waypoints_->setChecked(true);
}

bool gpstrrt::eventFilter(QObject* watched, QEvent* event) {
  // Leaving the field keeps what was typed, a slip included: Ok names it. Made "10" it
  // would convert the track with a maximum the user never typed.
  return QWidget::eventFilter(watched, event);
}

// Checks the fields from top to bottom and stops at the first that fails. The outputs count only
// when it returns true: limit may already be set when a later check fails.
bool gpstrrt::validate(int32_t& track, double& limit) {
  const auto& t = shared().texts;
  // Returns false itself, so a check can show its message, move the focus and leave in one
  // statement.
  const auto refuse = [](const QString& message, QWidget* focus) {
    ui::ShowMessage(message, ui::Icon::Information);
    focus->setFocus();
    return false;
  };
  if (tracks_->currentIndex() < 0) return refuse(t.MsgNoTrackfileSelected, tracks_);
  if (route_->text().trimmed().isEmpty()) return refuse(t.MsgNoDescriptionEntered, route_);
  // Nothing typed, or 0, is no maximum; a slip or a figure beyond is named with the range.
  if (max_->text().trimmed().isEmpty() || TypedNumberIsZero(max_->text())) return refuse(t.MsgNoMaximumEntered, max_);
  // A count of waypoints or a cross-track distance in the user's unit: either fits 9999.
  const auto typed =
      AcceptTypedNumber(max_, findChild<QLabel*>(QStringLiteral("Label3"))->text(), kPositiveDistanceRange);
  if (!typed) return false;
  limit = *typed;
  const auto& db = shared().db.MainDb;
  if (!db) return false;
  track = static_cast<int32_t>(tracks_->currentData().toLongLong());
  try {
    // Asked before the conversion, so a taken name costs no work. StoreTrackRoute can still meet a
    // duplicate, which Command1_Click handles.
    if (RouteExists(*db, route_->text())) return refuse(t.MsgRouteAlreadyExist, route_);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return false;
  }
  return true;
}

void gpstrrt::restore() {
  // Without the flag a call outside a conversion would take away an override cursor that this
  // window never set.
  if (!busy_) return;
  busy_ = false;
  command1_->setEnabled(true);
  command2_->setEnabled(true);
  QApplication::restoreOverrideCursor();
}

void gpstrrt::Command1_Click() {
  if (busy_) return;
  int32_t track = 0;
  double typed = 0;
  if (!validate(track, typed)) return;
  const auto& db = shared().db.MainDb;
  std::vector<TrackPosition> positions;
  try {
    // validate returns true only with an open database, so db may be dereferenced from here on.
    positions = TrackPositions(*db, track);
  } catch (const jet::Error& e) {
    ShowErrorMessage(e);
    return;
  }
  if (positions.empty()) {
    ui::ShowMessage(shared().texts.MsgNoDataInTrack, ui::Icon::Information);
    tracks_->setFocus();
    return;
  }
  const auto& c = shared().chart;
  // Positions can be placed only if one of these two flags is set. Testing before the busy state
  // begins lets this branch return without restore.
  if (!c.ChartBySdk && !c.CalibrationOk) {
    ui::ShowMessage(TrackNotPlaceableText(), ui::Icon::Exclamation);
    return;
  }

  // From here on each early return must call restore first, or the buttons stay disabled and the
  // wait cursor stays over the whole program.
  busy_ = true;
  command1_->setEnabled(false);
  command2_->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);

  const ProjectedTrack projected = ProjectTrack(positions, &ChartPosition);
  if (projected.unplaceable || projected.points.empty()) {
    restore();
    ui::ShowMessage(TrackNotPlaceableText(), ui::Icon::Exclamation);
    return;
  }
  // Only a notice: the conversion goes on with the points that were projected.
  if (projected.tooLarge) ui::ShowMessage(TrackTooLargeText());

  // A number of waypoints is used as typed. A cross-track distance is in the user's unit, while
  // the points are in screen units, so it is converted below.
  double limit = typed;
  LimitKind kind = LimitKind::Waypoints;
  if (xte_->isChecked()) {
    kind = LimitKind::CrossTrack;
    // The scale is measured on the track's own positions. Zero or less gives no usable threshold,
    // so the conversion stops as for a track that cannot be placed.
    const double perMile = ScreenUnitsPerMile(projected.positions, &ChartPosition);
    if (perMile <= 0) {
      restore();
      ui::ShowMessage(TrackNotPlaceableText(), ui::Icon::Exclamation);
      return;
    }
    limit = CrossTrackThreshold(typed, shared().settings.UnitFactor, perMile);
  }
  // The thinning works on screen points; its outcome is then combined with the same projection to
  // get the waypoints to store.
  const std::vector<RouteWaypoint> waypoints =
      RouteWaypointsOf(projected, SimplifyTrack(projected.points, kind, limit));

  int32_t routeKey = 0;
  try {
    // The name is stored as typed, outer blanks included: the same text that validate looked up.
    // Only its test for an empty name trims.
    routeKey = StoreTrackRoute(*db, route_->text(), waypoints, c.ChartDatum);
  } catch (const jet::Error& e) {
    // Rolled back: nothing of the route stays, and the window is ready to try again.
    restore();
    // A name taken since validate looked gets the same message as there, not a database error.
    if (e.number == jet::err::DuplicateKey)
      ui::ShowMessage(shared().texts.MsgRouteAlreadyExist, ui::Icon::Information);
    else
      ShowErrorMessage(e);
    return;
  }
  try {
    // This has its own handler because a failure here must not look like a failed conversion: the
    // redraw and the closing below still follow.
    ActivateRoute(routeKey, RouteDirection::None);
  } catch (const jet::Error& e) {
    // The route is stored; only showing it failed.
    ShowErrorMessage(e);
  }
  shared().chart.RequestRedraw = true;
  // The override cursor belongs to the application and would outlive the window, so it is taken
  // back before closing.
  restore();
  CloseChildWindow(this);
}

}  // namespace bw::navobjects
