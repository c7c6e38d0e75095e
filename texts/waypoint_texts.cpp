// English texts of the waypoint windows: the list windows of groups, types and waypoints
// with their dialogs, the waypoint editors, the mark window and the table of waypoints
// seen from the vessel.
#include <QWidget>

#include "navobjects/gpsewp.h"
#include "navobjects/gpsmark.h"
#include "navobjects/gpstype.h"
#include "navobjects/gpswps.h"
#include "navobjects/gpswshow.h"
#include "navobjects/tablelist.h"
#include "store/state.h"
#include "texts/textbinding.h"
#include "texts/textwindows.h"

namespace bw::navobjects {

namespace {

void listTexts(QWidget* window, const QString& caption, const QString& fourth) {
  const auto& t = shared().texts;
  std::vector<texts::TextItem> items{
      texts::Caption(caption),
      texts::Text(QStringLiteral("Command1"), t.WordNew),
      texts::Text(QStringLiteral("Command2"), t.WordEdit),
      texts::Text(QStringLiteral("Command3"), t.WordDelete),
  };
  if (!fourth.isEmpty()) items.push_back(texts::Text(QStringLiteral("Command4"), fourth));
  texts::ApplyTexts(window, items);
}

}  // namespace

void SetTexts_gpswps(QWidget* window) { listTexts(window, QStringLiteral("Update waypoints"), QString()); }

void SetTexts_gpsgrp(QWidget* window) {
  listTexts(window, QStringLiteral("Update waypoint groups"), QStringLiteral("&Waypoints"));
}

void SetTexts_gpstype(QWidget* window) {
  listTexts(window, QStringLiteral("Update waypoint types"), QStringLiteral("&Waypoints"));
}

void SetTexts_gpsegrp(QWidget* window) {
  const auto& t = shared().texts;
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Enter waypoint group")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Description")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

void SetTexts_gpsetype(QWidget* window) {
  const auto& t = shared().texts;
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Enter waypoint type")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Description")),
                                texts::Text(QStringLiteral("Frame1"), QStringLiteral("Icon")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                                texts::Text(QStringLiteral("Command3"), QStringLiteral("&Browse")),
                            });
}

void SetTexts_gpsewps(QWidget* window) {
  const auto& t = shared().texts;
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Waypoint")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Description")),
                                texts::Text(QStringLiteral("Label2"), QStringLiteral("Datum")),
                                texts::Text(QStringLiteral("Label4"), QStringLiteral("Proximity")),
                                texts::Text(QStringLiteral("Label5"), QStringLiteral("Type")),
                                texts::Text(QStringLiteral("Label6"), QStringLiteral("Group")),
                                texts::Text(QStringLiteral("approachable"), QStringLiteral("Approachable")),
                                texts::Text(QStringLiteral("c_ok"), t.WordOk),
                                texts::Text(QStringLiteral("c_cancel"), t.WordCancel),
                            });
}

void SetTexts_gpsewp(QWidget* window) {
  const auto& t = shared().texts;
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Waypoint")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Description")),
                                texts::Text(QStringLiteral("Label4"), QStringLiteral("Proximity")),
                                texts::Text(QStringLiteral("Label5"), QStringLiteral("Type")),
                                texts::Text(QStringLiteral("Label6"), QStringLiteral("Group")),
                                texts::Text(QStringLiteral("approachable"), QStringLiteral("Approachable")),
                                texts::Text(QStringLiteral("c_ok"), t.WordOk),
                                texts::Text(QStringLiteral("c_delete"), t.WordDelete),
                                texts::Text(QStringLiteral("c_cancel"), t.WordCancel),
                                texts::Text(QStringLiteral("c_move"), QStringLiteral("&Move")),
                            });
}

void SetTexts_gpsmark(QWidget* window) {
  const auto& t = shared().texts;
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Mark waypoint")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Description")),
                                texts::Text(QStringLiteral("Label3"), QStringLiteral("Position")),
                                texts::Text(QStringLiteral("Label4"), QStringLiteral("Proximity")),
                                texts::Text(QStringLiteral("Label5"), QStringLiteral("Type")),
                                texts::Text(QStringLiteral("Label6"), QStringLiteral("Group")),
                                texts::Text(QStringLiteral("approachable"), QStringLiteral("Approachable")),
                                texts::Text(QStringLiteral("c_ok"), t.WordOk),
                                texts::Text(QStringLiteral("c_cancel"), t.WordCancel),
                                texts::Text(QStringLiteral("Command1"), QStringLiteral("&Average")),
                            });
}

void SetTexts_gpswshow(QWidget* window) {
  texts::ApplyTexts(window, {texts::Caption(QStringLiteral("Waypoints from current position"))});
}

QString CurrentPositionRowText() { return QStringLiteral("Current position"); }

namespace {

WaypointResult& scratchResult() {
  static WaypointResult r;
  return r;
}
DescriptionResult& scratchDescription() {
  static DescriptionResult r;
  return r;
}

[[maybe_unused]] const bool registered[] = {
    texts::RegisterTextWindow(
        QStringLiteral("gpswps"), [] { return std::unique_ptr<QWidget>(new gpswps); }, &SetTexts_gpswps),
    texts::RegisterTextWindow(
        QStringLiteral("gpsgrp"), [] { return std::unique_ptr<QWidget>(new gpsgrp); }, &SetTexts_gpsgrp),
    texts::RegisterTextWindow(
        QStringLiteral("gpsegrp"), [] { return std::unique_ptr<QWidget>(new gpsegrp(scratchDescription())); },
        &SetTexts_gpsegrp),
    texts::RegisterTextWindow(
        QStringLiteral("gpsewps"), [] { return std::unique_ptr<QWidget>(new gpsewps(scratchResult())); },
        &SetTexts_gpsewps),
    texts::RegisterTextWindow(
        QStringLiteral("gpstype"), [] { return std::unique_ptr<QWidget>(new gpstype); }, &SetTexts_gpstype),
    texts::RegisterTextWindow(
        QStringLiteral("gpsetype"), [] { return std::unique_ptr<QWidget>(new gpsetype(scratchDescription())); },
        &SetTexts_gpsetype),
    texts::RegisterTextWindow(
        QStringLiteral("gpsewp"), [] { return std::unique_ptr<QWidget>(new gpsewp(0)); }, &SetTexts_gpsewp),
    texts::RegisterTextWindow(
        QStringLiteral("gpsmark"), [] { return std::unique_ptr<QWidget>(new gpsmark); }, &SetTexts_gpsmark),
    texts::RegisterTextWindow(
        QStringLiteral("gpswshow"), [] { return std::unique_ptr<QWidget>(new gpswshow); }, &SetTexts_gpswshow),
};

}  // namespace

}  // namespace bw::navobjects
