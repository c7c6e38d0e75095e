/*
 * Takes one chart from opening to its Charts row, in an order where each check can turn it away
 * before the row is written. The header supplies size and texts, the bridge's pixel positions
 * supply corners, scales and border bounds, and StoreChart comes last. The caller owns the datum
 * answers, so one answer can serve later charts of the run.
 */
#include "chartimport/bsbfolderimport.h"

#include "chartimport/bsbimport.h"
#include "platform/ui/messagebox.h"
#include "store/files.h"
#include "store/state.h"
#include "texts/bsbimport_texts.h"

namespace bw::bsbimport {

namespace {

void cannotLoad(const QString& path) {
  ui::ShowMessage(shared().texts.MsgCannotLoadBSBChart + QStringLiteral(" (") + path + QLatin1Char(')'),
                  ui::Icon::Exclamation);
}

}  // namespace

bool ImportFolderChart(jet::Database& db, const QString& path, const FolderImportRun& run, DatumAnswers& answers,
                       const std::function<void()>& ask, CataloguedChart* there) {
  const auto& t = shared().texts;
  BridgeChart chart;
  const auto opened = chart.open(path);
  // No value means the bridge call could not be made, a negative one is the SDK's error code.
  if (!opened || *opened < 0) {
    cannotLoad(path);
    return false;
  }
  const ChartHeader& h = chart.header();

  int datum = run.chosenDatum;
  if (DatumUndefined(h)) {
    if (!answers.ApplyAll) {
      answers.BSBName = ReplaceQuotes(FolderImporterName(h).trimmed()) + QStringLiteral(" [") + h.fileName +
                        QLatin1Char('.') + h.fileExt + QLatin1Char(']');
      if (ask) ask();
      // Cancelling the question stops the run before this chart.
      if (answers.AbortImport) return false;
    }
    // Tested outside the ApplyAll branch, so an ignore given for all charts skips later ones
    // without asking.
    if (answers.IgnoreChart) return false;
    datum = answers.NewDatum;
  }

  ChartRow row;
  row.description = FolderImporterDescription(h);
  const int32_t w = h.width, hh = h.height;
  if (w <= 0 || hh <= 0 || !chart.position(0, 0, row.latitude1, row.longitude1) ||
      !chart.position(w, hh, row.latitude2, row.longitude2)) {
    ui::ShowMessage(BsbBadPositionsText(path), ui::Icon::Exclamation);
    return false;
  }
  // x1 and y1 stay 0, matching position (0, 0); 1000 pixels at 15 twips give 15000.
  row.maxx = row.x2 = run.twipsX * w;
  row.maxy = row.y2 = run.twipsY * hh;
  // Pixels per minute, as the wizard and every reader of the catalogue take the scale.
  if (!CentreScales(w, hh, chart.positions(), row.milelat, row.milelon)) {
    ui::ShowMessage(t.MsgIsNotSuitableForNavigation, ui::Icon::Exclamation);
    return false;
  }

  int32_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  chart.border(minX, minY, maxX, maxY);
  if (chart.borderBounds(minX, minY, maxX, maxY, row.latmin, row.latmax, row.lonmin, row.lonmax) != 0) {
    ui::ShowMessage(BsbBadPositionsText(path), ui::Icon::Exclamation);
    return false;
  }
  row.topMargin = run.twipsY * minY;
  row.leftMargin = run.twipsX * minX;
  // Measured from the far edge: height 800, maxY 780 and 15 twips give 300.
  row.bottomMargin = run.twipsY * (hh - maxY);
  row.rightMargin = run.twipsX * (w - maxX);
  row.scale = ScaleText(h.scale);
  row.depth = ShortText(h.depth);
  row.revised = ShortText(h.editionDate);
  row.datum = datum;

  const QString fileName = GetFileNamePart(path);
  // Installing waits until the position checks have passed, so a chart rejected there leaves no
  // installed files.
  if (GetExtensionPart(path).toUpper() == QLatin1String(".HDR")) {
    // Tile charts live under the charts folder.
    const auto installed = InstallPcx(path, run.chartDir);
    if (!installed || *installed != 0) {
      cannotLoad(path);
      return false;
    }
    row.bitmap = run.chartDir + RemoveExtension(fileName) + QStringLiteral("/CHARTHDR/") + fileName;
  } else {
    row.bitmap = path;
  }
  const auto describe = [&h](int n) { return FolderImporterDescription(h, n); };
  // Passing path as well lets a tile chart be recognised by its source header, not just its
  // installed one.
  const StoredChart stored = StoreChart(db, row, run.folder, describe, path);
  if (stored.wasThere && there) *there = {stored.chart, stored.description};
  return true;
}

}  // namespace bw::bsbimport
