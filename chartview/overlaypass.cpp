// The overlay pass of the chart window: it throws away everything drawn over the chart
// and builds it again, layer by layer, from the database and the shared state; and the
// line pen, the waypoint layer and the active-route layer it draws with.
#include <QApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QHash>
#include <QImageReader>
#include <QTimer>
#include <cmath>
#include <exception>

#include "chartview/chartpicture.h"
#include "chartview/gpschart.h"
#include "chartview/overlaylogic.h"
#include "chartview/screenconvert.h"
#include "geodesy/datum.h"
#include "platform/jet/database.h"
#include "platform/jet/error.h"
#include "platform/jet/recordset.h"
#include "platform/paths/winpath.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/yield.h"
#include "store/numbers.h"
#include "store/setup/setuplink.h"
#include "store/state.h"
#include "texts/commontexts.h"

namespace bw {

namespace {

// The template icon's size as designed, twips: icons without a picture keep it, and an
// icon is left out where it would reach above the chart's top edge.
constexpr double kIconWidth = 432, kIconHeight = 348;

// Whether a position's elements are drawn: within 60 twips of the picture (the absolute
// value is compared, so a small negative place passes).
bool OnPicture(float x, float y, double width, double height) {
  return std::abs(y) + 60.0f <= static_cast<float>(height) && std::abs(x) + 60.0f <= static_cast<float>(width);
}

// A waypoint type's icon picture, each file read once per pass; a file that cannot be
// read gives a null picture.
class IconPictures {
 public:
  QImage get(const QString& icon) {
    const auto it = cache_.constFind(icon);
    if (it != cache_.constEnd()) return *it;
    QImage picture;
    const QString path = paths::resolveExisting(icon.trimmed());
    if (!path.isEmpty()) {
      QImageReader reader(path);
      reader.setAutoTransform(true);
      // Icons are small; a huge picture is not worth holding for every mark.
      if (reader.size().isValid() && reader.size().width() <= 1024 && reader.size().height() <= 1024)
        picture = reader.read();
    }
    cache_.insert(icon, picture);
    return picture;
  }

 private:
  QHash<QString, QImage> cache_;
};

// Twips per nautical mile on a library chart, or where the calibration gives no scale: the
// picture distance of one minute of latitude northwards. None near the poles or where the
// chart places nothing.
std::optional<double> MeasuredMileScale(double lat, double lon) {
  if (!(std::abs(lat) < 89)) return std::nullopt;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  LatLonToPicture(static_cast<float>(lat), static_cast<float>(lon), x1, y1);
  LatLonToPicture(static_cast<float>(lat + 1 / 60.0), static_cast<float>(lon), x2, y2);
  const double s = std::hypot(double(x2) - x1, double(y2) - y1);
  if (!std::isfinite(s) || s <= 0) return std::nullopt;
  return s;
}

}  // namespace

OverlayItemList& gpschart::overlays() const { return chart_->items; }

// ---------------------------------------------------------------------------------------
// The pass

void gpschart::RedrawOverlays() {
  // An event handled during one of the pass's yields may ask for the pass again (a pan of
  // a library chart ends in one): it then runs once more when this one ends.
  if (passRunning_) {
    passRerun_ = true;
    return;
  }
  passRunning_ = true;
  for (int run = 0; run < 4; ++run) {
    passRerun_ = false;
    overlayPass();
    if (!passRerun_ || unloaded_) break;
  }
  passRunning_ = false;
}

void gpschart::overlayYield() {
  // The message loop runs between rows, but not more often than every few milliseconds:
  // a pass over thousands of rows stays quick and the window stays live.
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  const qint64 now = clock.elapsed();
  if (now - lastYield_ < 8) return;
  lastYield_ = now;
  // Held while it yields: a close of the main window meanwhile unloads this window (the
  // pass sees unloaded_ and ends) and deletes it only once the pass has returned.
  ui::YieldFor(this);
}

void gpschart::runLayer(const char* name, const std::function<void()>& layer) {
  // A layer that fails stops alone: the others are still drawn and the failure is told
  // once when the pass ends.
  try {
    layer();
  } catch (const jet::Error& e) {
    if (passFailure_.isEmpty()) passFailure_ = ErrorMessageText(e.number, e.description);
  } catch (const std::exception& e) {
    if (passFailure_.isEmpty()) passFailure_ = ErrorMessageText(5, QString::fromUtf8(e.what()));
  } catch (...) {
    if (passFailure_.isEmpty()) passFailure_ = ErrorMessageText(5, QString::fromLatin1(name));
  }
}

void gpschart::overlayPass() {
  auto& c = shared().chart;
  const auto& s = shared().settings;
  auto& items = chart_->items;
  passFailure_.clear();

  // The timers rest during the pass and run again after it as they did before (a test
  // or a benchmark that drives the ticks itself keeps them stopped).
  const bool timer1Was = timer1_->isActive(), timer2Was = timer2_->isActive();
  timer1_->stop();
  timer2_->stop();
  c.RequestDrawTrack = false;
  c.RequestRedraw = false;
  c.MovingWaypoint = false;
  lastYield_ = -1000;
  overlayYield();
  showBusy(true);

  chart_->d_line.visible = false;
  chart_->ole_line.visible = false;
  zoneRegions_.clear();
  items.unload(OverlayArray::Image1);
  items.unload(OverlayArray::tracks);
  items.unload(OverlayArray::marks);
  items.unload(OverlayArray::descr);

  // A database without the table (built before zones existed) has no zones to draw.
  if (shared().db.MainDb && shared().db.MainDb->TableExists(QStringLiteral("Zones")))
    runLayer("zones", [this] { zoneLayer(); });
  if (!shared().db.WaypointSql.isEmpty() && !unloaded_) runLayer("waypoints", [this] { waypointLayer(); });
  if (!shared().db.RouteSql.isEmpty() && !unloaded_) runLayer("route", [this] { routeLayer(); });
  if (!unloaded_) runLayer("track", [this] { trackLayer(); });
  if (tools.ToolActive && !unloaded_) runLayer("drawing", [this] { redrawDrawing(); });

  // The night shade over what was drawn so far; what follows lies over it.
  chart_->dark.rect = QRectF(0, 0, chart_->widthTwips() + 15, chart_->heightTwips() + 15);
  items.bringShadeToFront();

  if ((c.RequestPlotLog || heldPlotLog_) && !unloaded_) runLayer("log", [this] { DrawLogEntries(); });
  if ((c.RequestPlotShips || heldPlotShips_) && !unloaded_) runLayer("ships", [this] { plotships(); });
  if (shared().db.ShowInfoPoints && !unloaded_) runLayer("info", [this] { plotinfo(); });
  // The radar's items are placed by the calibration too: after a new chart, a zoom or the
  // sheet following the vessel they move with the chart instead of staying at their old
  // points of the picture.
  if (!unloaded_) {
    runLayer("radar cursor", [this] { drawradarcursor(); });
    if (items.count(OverlayArray::rmarks) > 0 || items.count(OverlayArray::rdescr) > 0 ||
        RadarTargetsHeld(shared().nav))
      c.RequestPlotRadar = true;
  }

  QString unit;
  if (s.Units == QLatin1String("Nm")) {
    unit = shared().texts.WordNm;
  } else if (s.Units == QLatin1String("M")) {
    unit = shared().texts.WordM;
  } else if (s.Units == QLatin1String("Km")) {
    unit = shared().texts.WordKm;
  }
  setWindowTitle(
      OverlayCaption(c.ChartName, c.ZoomFactor, static_cast<double>(shared().nav.LogDistance) * s.UnitFactor, unit));

  if (!unloaded_) {
    if (timer1Was) timer1_->start();
    if (timer2Was) timer2_->start();
  }
  showBusy(false);
  chart_->update();

  if (passFailure_.isEmpty()) {
    reportedFailure_.clear();
  } else if (passFailure_ != reportedFailure_ && !unloaded_) {
    // A layer cut short by the window closing (its database gone) is no failure to tell.
    // The same failure at every redraw is told only once.
    reportedFailure_ = passFailure_;
    ui::ShowMessage(passFailure_, ui::Icon::Exclamation, ui::Buttons::Ok);
  }
}

void gpschart::toChartDatum(double& lat, double& lon, int32_t datum) const {
  const int32_t chartDatum = shared().chart.ChartDatum;
  if (datum <= 0 || datum == chartDatum) return;
  auto& nc = shared().navcalc;
  nc.FromLat = lat;
  nc.FromLon = lon;
  nc.FromDatum = datum;
  nc.ToDatum = chartDatum;
  ConvertDatum(nc);
  lat = nc.ToLat;
  lon = nc.ToLon;
}

// ---------------------------------------------------------------------------------------
// The line pen

void gpschart::DrawTracks(const QColor& color, int width, bool visible) {
  if (minimized()) return;
  LatLonToPicture(static_cast<float>(TrackLat), static_cast<float>(TrackLon), ScreenPointX, ScreenPointY);
  const float dx = ScreenPointX - TrackLastX, dy = ScreenPointY - TrackLastY;
  const float d = std::sqrt(dy * dy + dx * dx);
  // Not a number (a position the chart cannot place) is never longer than the accuracy.
  if (!(d > static_cast<float>(shared().settings.ChartAccuracy))) return;
  if (visible) {
    OverlayItem line;
    line.array = OverlayArray::tracks;
    line.kind = OverlayKind::Line;
    line.line = QLineF(TrackLastX, TrackLastY, ScreenPointX, ScreenPointY);
    line.color = color;
    line.width = width;
    chart_->items.add(std::move(line));
    if (!passRunning_)
      chart_->updateTwips(QRectF(QPointF(TrackLastX, TrackLastY), QPointF(ScreenPointX, ScreenPointY)).normalized());
  }
  TrackLastX = ScreenPointX;
  TrackLastY = ScreenPointY;
}

// ---------------------------------------------------------------------------------------
// Waypoints of the selection

void gpschart::waypointLayer() {
  const auto& s = shared().settings;
  const auto& c = shared().chart;
  auto& items = chart_->items;
  auto db = shared().db.MainDb;
  // Held for the layer: a window that replaces the selection during a yield leaves this
  // one to finish on the recordset it started with.
  std::shared_ptr<jet::Recordset> rs = shared().db.WaypointRs;
  if (!db || !rs || !rs->IsOpen()) return;

  // The type icons by type number; the first row of a number counts, as a search would.
  QHash<long long, QString> icons;
  {
    auto types = db->OpenRecordset(QStringLiteral("Waypoint types"));
    for (; !types->Eof(); types->MoveNext()) {
      const long long type = types->Field(QStringLiteral("Type")).toLong();
      if (!icons.contains(type)) icons.insert(type, types->Field(QStringLiteral("Icon")).toString());
    }
    types->Close();
  }
  IconPictures pictures;
  const QColor markColour = ColorFromSetting(s.ColorWaypoints), proxColour = ColorFromSetting(s.ColorProximity);
  const double W = chart_->widthTwips(), H = chart_->heightTwips();
  const int fLat = rs->FieldIndex(QStringLiteral("latitude")), fLon = rs->FieldIndex(QStringLiteral("longitude"));
  const int fDatum = rs->FieldIndex(QStringLiteral("datum")), fProx = rs->FieldIndex(QStringLiteral("proximity"));
  const int fDescr = rs->FieldIndex(QStringLiteral("description")), fType = rs->FieldIndex(QStringLiteral("Type"));
  const int fKey = rs->FieldIndex(QStringLiteral("Waypoint"));

  if (!rs->Bof()) rs->MoveFirst();
  while (rs->IsOpen() && !rs->Eof() && !rs->Bof() && !unloaded_) {
    overlayYield();
    if (!rs->IsOpen() || rs->Eof()) break;
    double lat = rs->Field(fLat).toDouble(), lon = rs->Field(fLon).toDouble();
    toChartDatum(lat, lon, fDatum >= 0 ? static_cast<int32_t>(rs->Field(fDatum).toLong()) : 0);
    float x = 0, y = 0;
    LatLonToPicture(static_cast<float>(lat), static_cast<float>(lon), x, y);
    ScreenPointX = x;
    ScreenPointY = y;
    if (!OnPicture(x, y, W, H)) {
      rs->MoveNext();
      continue;
    }
    const QString key = QString::number(rs->Field(fKey).toLong());

    OverlayItem mark;
    mark.array = OverlayArray::marks;
    mark.kind = OverlayKind::Circle;
    mark.rect = QRectF(x - 50, y - 50, 100, 100);
    mark.color = markColour;
    mark.width = s.WidthWaypoints;
    items.add(std::move(mark));

    const double proximity = fProx >= 0 ? rs->Field(fProx).toDouble() : 0;
    if (proximity != 0 && std::isfinite(proximity)) {
      // Near the poles there is no scale: no circle and no region rather than a huge one.
      // A library chart is drawn by its own geo-reference at the zoom shown, not by the
      // scale its catalogue row keeps (at actual size, and per twip from some importers).
      const bool rowScale = !c.ChartBySdk && c.ChartCal.milelat > 0;
      if (const auto scale =
              rowScale ? ProximityScale(static_cast<float>(lat), c.ChartCal.milelat) : MeasuredMileScale(lat, lon)) {
        const double r = proximity * *scale;
        if (DrawableRadius(std::abs(r))) {
          OverlayItem circle;
          circle.array = OverlayArray::marks;
          circle.kind = OverlayKind::Circle;
          circle.rect = QRectF(x - r, y - r, 2 * proximity * *scale, 2 * proximity * *scale);
          circle.color = proxColour;
          circle.width = s.WidthProximity;
          items.add(std::move(circle));
          const int left = static_cast<int>(RoundToWhole(x - r)), top = static_cast<int>(RoundToWhole(y - r));
          const int right = static_cast<int>(RoundToWhole(x + r)), bottom = static_cast<int>(RoundToWhole(y + r));
          zoneRegions_.addEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)), 0);
        }
      }
    }

    OverlayItem label;
    label.array = OverlayArray::descr;
    label.kind = OverlayKind::Label;
    label.text = rs->Field(fDescr).toString();
    label.rect = QRectF(QPointF(x, y + 100), items.labelSize(label.text));
    label.tag = key;
    label.tagKind = OverlayTagKind::Waypoint;
    items.add(std::move(label));

    if ((s.Maxicons == 0 || items.count(OverlayArray::Image1) < s.Maxicons) && y - kIconHeight > 0) {
      // A type that no row has shows no icon.
      const auto it = icons.constFind(rs->Field(fType).toLong());
      if (it != icons.constEnd() && !it->trimmed().isEmpty()) {
        OverlayItem icon;
        icon.array = OverlayArray::Image1;
        icon.kind = OverlayKind::Symbol;
        icon.picture = pictures.get(*it);
        const QSizeF size = icon.picture.isNull()
                                ? QSizeF(kIconWidth, kIconHeight)
                                : QSizeF(icon.picture.width() * kTwipsPerPixel, icon.picture.height() * kTwipsPerPixel);
        icon.rect = QRectF(QPointF(x - size.width() / 2, y - size.height()), size);
        icon.tag = key;
        icon.tagKind = OverlayTagKind::Waypoint;
        items.add(std::move(icon));
      }
    }
    rs->MoveNext();
  }
}

// ---------------------------------------------------------------------------------------
// The active route

void gpschart::routeLayer() {
  const auto& s = shared().settings;
  auto& items = chart_->items;
  std::shared_ptr<jet::Recordset> rs = shared().db.RoutePointRs;
  if (!rs || !rs->IsOpen()) return;
  const QColor colour = ColorFromSetting(s.ColorRoutes);
  const double W = chart_->widthTwips(), H = chart_->heightTwips();
  const int fLat = rs->FieldIndex(QStringLiteral("latitude")), fLon = rs->FieldIndex(QStringLiteral("longitude"));
  const int fDatum = rs->FieldIndex(QStringLiteral("datum"));
  const auto position = [&](double& lat, double& lon) {
    lat = rs->Field(fLat).toDouble();
    lon = rs->Field(fLon).toDouble();
    toChartDatum(lat, lon, fDatum >= 0 ? static_cast<int32_t>(rs->Field(fDatum).toLong()) : 0);
  };

  if (!rs->Bof()) rs->MoveFirst();
  if (!rs->Eof() && !rs->Bof()) {
    // The route's line starts at its first point.
    double lat = 0, lon = 0;
    position(lat, lon);
    LatLonToPicture(static_cast<float>(lat), static_cast<float>(lon), TrackLastX, TrackLastY);
  }
  int i = 0;
  while (rs->IsOpen() && !rs->Eof() && !rs->Bof() && !unloaded_) {
    ++i;
    overlayYield();
    if (!rs->IsOpen() || rs->Eof()) break;
    position(TrackLat, TrackLon);
    DrawTracks(colour, s.WidthRoutes, true);
    // Marked at the pen: a point too close to the last one is marked where the line is.
    if (std::abs(TrackLastY) <= static_cast<float>(H) && std::abs(TrackLastX) - 200.0f <= static_cast<float>(W)) {
      OverlayItem mark;
      mark.array = OverlayArray::marks;
      mark.kind = OverlayKind::Circle;
      mark.rect = QRectF(TrackLastX - 100, TrackLastY - 100, 200, 200);
      mark.color = colour;
      mark.width = s.WidthRoutes;
      items.add(std::move(mark));
      OverlayItem label;
      label.array = OverlayArray::descr;
      label.kind = OverlayKind::Label;
      label.text = QString::number(i);
      label.rect = QRectF(QPointF(ScreenPointX + 200, TrackLastY - 100), items.labelSize(label.text));
      items.add(std::move(label));
    }
    rs->MoveNext();
  }
}

}  // namespace bw
