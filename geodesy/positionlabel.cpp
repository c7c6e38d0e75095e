#include "geodesy/positionlabel.h"

#include <QLabel>
#include <algorithm>

#include "geodesy/position.h"
#include "store/state.h"

namespace bw {

int LabelTextRoom(const QLabel& label) {
  int room = label.contentsRect().width() - 2 * label.margin();
  int indent = label.indent();
  if (indent < 0 && label.frameWidth() > 0)
    indent = label.fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2 - label.margin();
  if (indent > 0 && (label.alignment() & (Qt::AlignLeft | Qt::AlignRight))) room -= indent;
  return room;
}

QString PositionTextForLabel(const QLabel& label, const QString& text) {
  if (label.fontMetrics().boundingRect(text).width() < LabelTextRoom(label)) return text;
  QString lines = text;
  // Degrees part latitude from longitude with " / ", the metric grids their two numbers with " x ".
  if (lines.contains(QLatin1String(" / ")))
    lines.replace(QLatin1String(" / "), QLatin1String("\n"));
  else
    lines.replace(QLatin1String(" x "), QLatin1String(" x\n"));
  return lines;
}

int PositionLabelShortfall(const QLabel& label, position& formatter) {
  const int room = LabelTextRoom(label);
  const QFontMetrics metrics = label.fontMetrics();
  // Every grid's text is longest somewhere among these: the letters and the digit counts
  // of degrees, zones, eastings and northings differ between them.
  const auto& nav = shared().nav;
  const double lats[] = {83.99999, -79.99999, 52.70353, -0.00001, nav.CurrentLat};
  const double lons[] = {178.99999, -178.99999, -105.295, 5.2952, nav.CurrentLon};
  int widest = 0;
  for (const double lat : lats) {
    for (const double lon : lons) {
      formatter.setLatitude(lat);
      formatter.setLongitude(lon);
      formatter.InitGrid();
      widest = std::max(widest, metrics.boundingRect(formatter.positionText()).width());
    }
  }
  return std::max(0, widest + 1 - room);
}

}  // namespace bw
