// English texts of the waypoint windows: the list windows of groups, types and waypoints
// with their dialogs, the waypoint editors, the mark window and the table of waypoints
// seen from the vessel.
#include "texts/waypoint_texts.h"

#include <QWidget>

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw::navobjects {

namespace {

void listTexts(QWidget* window, const QString& caption, const QString& fourth) {
  const auto& t = texts::Tables();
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
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Enter waypoint group")),
                                texts::Text(QStringLiteral("Label1"), QStringLiteral("Description")),
                                texts::Text(QStringLiteral("Command1"), t.WordOk),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                            });
}

void SetTexts_gpsetype(QWidget* window) {
  const auto& t = texts::Tables();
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
  const auto& t = texts::Tables();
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
  const auto& t = texts::Tables();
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
  const auto& t = texts::Tables();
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
QString NoPositionYetText() { return QStringLiteral("No position yet: wait for the first fix"); }

}  // namespace bw::navobjects
