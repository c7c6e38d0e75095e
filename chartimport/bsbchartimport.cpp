/*
 * Imports one BSB chart: opens it, works out its calibration, margins and scale, puts its files in
 * place and stores a row in the catalogue. The steps run from checks to changes, so a chart that
 * fails calibration is turned down before a file is copied, and the database is used only at the
 * end. Each refusal returns at once with its reason in statusText and ok still false.
 */
#include "chartimport/bsbchartimport.h"

#include <QFileInfo>

#include "chartimport/bsbimport.h"
#include "store/files.h"
#include "store/state.h"
#include "texts/bsbimport_texts.h"
#include "texts/chartinfo_texts.h"

namespace bw::bsbimport {

namespace {

// GpsDir means the charts folder; any other choice gives the user's folder.
QString destinationOf(const WizardRun& run) {
  return run.destination == Destination::GpsDir ? run.chartDir : run.destDir;
}

// Accepts either slash as an ending and adds "/" otherwise: "charts" becomes "charts/". An empty
// folder stays empty, as a lone "/" would point at the root.
QString withSeparator(const QString& folder) {
  if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\'))) return folder;
  return folder + QLatin1Char('/');
}

}  // namespace

ImportResult ImportBSBChart(jet::Database& db, const QString& fileName, int datum, WizardRun& run) {
  const auto& t = shared().texts;
  ImportResult result{fileName, QString(), false};
  // Joined without a separator, so searchFolder must already end in one.
  const QString path = run.searchFolder + fileName;

  BridgeChart chart;
  const auto opened = chart.open(path);
  // No value and a negative value are different failures: the first gets a fixed text, the second
  // the code and text of the last error.
  if (!opened) {
    result.statusText = BsbOpenErrorText();
    return result;
  }
  if (*opened < 0) {
    int32_t code = 0;
    const QString text = LastErrorText(code);
    result.statusText = BsbOpenFailedText(code, text);
    return result;
  }
  const ChartHeader& h = chart.header();

  const QString title = WizardTitle(h, run.untitledCount);
  ChartRow row;
  row.description = WizardDescription(title, fileName);
  if (row.description.trimmed().isEmpty()) {
    result.statusText = BsbDescriptionBlankText();
    return result;
  }

  // A chart of no size cannot be calibrated; nor can one whose size is beyond reason.
  const int32_t w = h.width, hh = h.height;
  if (w <= 0 || hh <= 0) {
    result.statusText = t.MsgCalibrationError;
    return result;
  }

  if (!chart.position(0, 0, row.latitude1, row.longitude1)) {
    result.statusText = t.MsgReferencePoint1Error;
    return result;
  }
  if (!chart.position(w, hh, row.latitude2, row.longitude2)) {
    result.statusText = t.MsgReferencePoint2Error;
    return result;
  }
  // Two corners on the same latitude or longitude span no area, so no scale can be derived from
  // them.
  if (row.latitude1 == row.latitude2 || row.longitude1 == row.longitude2) {
    result.statusText = t.MsgCalibrationError;
    return result;
  }

  int32_t l = 0, top = 0, r = 0, b = 0;
  chart.border(l, top, r, b);
  // A border without width or height is replaced by the whole image, which makes all four margins
  // below come out as 0.
  if (l == r || top == b) l = 0, top = 0, r = w, b = hh;
  switch (chart.borderBounds(l, top, r, b, row.latmin, row.latmax, row.lonmin, row.lonmax)) {
    case 0:
      break;
    case 1:
      result.statusText = t.MsgLeftTopMarginPointError;
      return result;
    case 2:
      result.statusText = t.MsgRightBottomMarginPointError;
      return result;
    default:
      result.statusText = t.MsgCalibrationError;
      return result;
  }

  // Fills milelat and milelon of the row from the image size and the chart's positions.
  if (!CentreScales(w, hh, chart.positions(), row.milelat, row.milelon)) {
    result.statusText = t.MsgCalibrationError;
    return result;
  }

  // Files.
  const QString ext = GetExtensionPart(fileName).toUpper();
  if (ext != QLatin1String(".HDR")) {
    // Left at its source, the chart is not copied and the row points at the original file.
    if (run.destination == Destination::Source) {
      row.bitmap = path;
    } else {
      const QString dest = withSeparator(destinationOf(run));
      if (!FileExists(path)) {
        result.statusText = path + QLatin1Char(' ') + t.MsgNotFound;
        return result;
      }
      // A fresh program folder has no chart folder yet; a failed copy says why.
      QString reason;
      if (!MakeChartFolder(dest, &reason)) {
        result.statusText = chartinfotexts::CannotCopy(path, reason);
        return result;
      }
      if (ext == QLatin1String(".KAP") || ext == QLatin1String(".CAP")) {
        const QString base = SplitBSBFileName(fileName).first;
        const QString bsb = FindFileAnyCase(run.searchFolder + base + QStringLiteral(".bsb"));
        // The companion is looked for before the first copy, so a missing one leaves no chart file
        // behind in the destination.
        if (bsb.isEmpty()) {
          result.statusText = run.searchFolder + base + QStringLiteral(".bsb ") + t.MsgIsMissing;
          return result;
        }
        // The companion keeps the name it has (charts come from systems that ignore case).
        if (!CopyChartFile(path, dest + fileName, &reason)) {
          result.statusText = chartinfotexts::CannotCopy(path, reason);
          return result;
        }
        if (!CopyChartFile(bsb, dest + QFileInfo(bsb).fileName(), &reason)) {
          result.statusText = chartinfotexts::CannotCopy(bsb, reason);
          return result;
        }
      } else if (!CopyChartFile(path, dest + fileName, &reason)) {
        result.statusText = chartinfotexts::CannotCopy(path, reason);
        return result;
      }
      row.bitmap = dest + fileName;
    }
  } else {
    // A tile chart always goes into a folder; without a choice, into the charts folder.
    QString dest = withSeparator(run.destination == Destination::User ? run.destDir : run.chartDir);
    const auto installed = InstallPcx(path, dest);
    if (!installed) {
      result.statusText = BsbOpenErrorText();
      return result;
    }
    switch (*installed) {
      case 1:
        result.statusText = path + QLatin1Char(' ') + t.MsgNotFound;
        return result;
      case 3:
      case 4:
        result.statusText = t.MsgDestinationDirectoryCouldNotBe;
        return result;
      case 5:
        result.statusText = t.MsgPCXTilesAreMissing;
        return result;
      default:
        break;
    }
    // Drops the four characters of ".HDR": a file "A1.HDR" ends up as "A1/CHARTHDR/A1.HDR" below
    // the destination.
    const QString stem = fileName.left(fileName.size() - 4);
    row.bitmap = dest + stem + QStringLiteral("/CHARTHDR/") + fileName;
  }

  row.maxx = run.twipsX * w;
  row.maxy = run.twipsY * hh;
  row.datum = datum;
  row.x2 = row.maxx;
  row.y2 = row.maxy;
  row.leftMargin = run.twipsX * l;
  row.topMargin = run.twipsY * top;
  // Right and bottom margins are measured from the far edge. In an image 1000 wide with a border
  // from 50 to 950, the left margin is 50 and the right one 1000 - 950 = 50, each times twipsX.
  row.rightMargin = (w - r) * run.twipsX;
  row.bottomMargin = (hh - b) * run.twipsY;
  row.scale = ScaleText(h.scale);
  row.depth = ShortText(h.depth);
  row.revised = ShortText(h.editionDate);

  // Lets StoreChart ask for the description with a number n, built from the same title and file
  // name.
  const auto describe = [&](int n) { return WizardDescription(title, fileName, n); };
  // Key 0 is passed when the run uses no folder.
  const StoredChart stored = StoreChart(db, row, run.noFolder ? 0 : run.targetFolder, describe, path);
  result.alreadyThere = stored.wasThere;
  result.statusText = stored.wasThere ? BsbAlreadyThereText(stored.description) : BsbImportedText();
  // A chart that was already in the catalogue counts as a success too; alreadyThere and the text
  // tell the two apart.
  result.ok = true;
  return result;
}

}  // namespace bw::bsbimport
