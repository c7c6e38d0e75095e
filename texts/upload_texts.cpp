// English texts of the upload windows.
#include "texts/upload_texts.h"

#include <QWidget>

#include "texts/tables.h"
#include "texts/textbinding.h"

namespace bw {

namespace uploadtexts {

QString FrameGpsInfo() { return QStringLiteral("GPS Info:"); }
QString LabelGroups() { return QStringLiteral("Groups"); }
QString LabelTypes() { return QStringLiteral("Types"); }
QString DefaultBase() { return QStringLiteral("WAYPT"); }
QString WaypointsDone() { return QStringLiteral(" - Transfers completed"); }
QString RouteDone() { return QStringLiteral(" - Transfer completed"); }

}  // namespace uploadtexts

// The receiver's name comes from the window (its TransferDevice property).
void SetTexts_gpsgrts(QWidget* window) {
  texts::ApplyTexts(
      window, {
                  texts::Caption(QStringLiteral("Upload routes - ") + window->property("TransferDevice").toString()),
                  texts::Text(QStringLiteral("Label1"), QStringLiteral("Routes:")),
                  texts::Text(QStringLiteral("Label2"), QStringLiteral("Route no:")),
                  texts::Text(QStringLiteral("Label3"), QStringLiteral("Route description")),
                  texts::Text(QStringLiteral("CheckDescription"), QStringLiteral("Use custom waypoint description:")),
                  texts::Text(QStringLiteral("CheckBoxAutoNumber"), QStringLiteral("Automatic waypoint numbering")),
                  texts::Text(QStringLiteral("Command2"), QStringLiteral("Close")),
                  texts::Text(QStringLiteral("Command3"), QStringLiteral("Export")),
              });
}

void SetTexts_gpsgwps(QWidget* window) {
  texts::ApplyTexts(window,
                    {
                        texts::Caption(QStringLiteral("Upload waypoints")),
                        texts::Text(QStringLiteral("Label1"), QStringLiteral("Groups")),
                        texts::Text(QStringLiteral("Label2"), QStringLiteral("Types")),
                        texts::Text(QStringLiteral("Command2"), QStringLiteral("Close")),
                        texts::Text(QStringLiteral("Command3"), QStringLiteral("Export")),
                        texts::Text(QStringLiteral("CheckDescription"), QStringLiteral("Use custom description")),
                        texts::Text(QStringLiteral("CheckAuto"), QStringLiteral("Use automatic numbering")),
                    });
}

void SetTexts_gpsuwps(QWidget* window) {
  const auto& t = texts::Tables();
  texts::ApplyTexts(window, {
                                texts::Caption(QStringLiteral("Upload waypoints")),
                                texts::Text(QStringLiteral("Command1"), QStringLiteral("&Setup")),
                                texts::Text(QStringLiteral("Command2"), t.WordCancel),
                                texts::Text(QStringLiteral("Command3"), t.WordOk),
                            });
}


}  // namespace bw
