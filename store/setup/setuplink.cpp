/*
 * Keeps the one set of callbacks through which the set-up windows reach the rest of the program,
 * and converts colours to and from their settings form. The set is built on first use with the
 * file dialog, the colour dialog and the menu state filled in; its other functions stay empty
 * until someone installs them, so callers test before calling. A reset replaces the whole set,
 * installed functions included.
 */
#include "store/setup/setuplink.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>

#include "store/state.h"

namespace bw {

namespace {

// "Icons|*.ICO" -> "Icons (*.ico *.ICO)": names match whatever their case.
QString QtFilter(const QString& filter) {
  // Parts are taken in pairs of name and patterns; a last name without patterns is dropped.
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'))) patterns << p.toLower() << p.toUpper();
    // A pattern without letters, such as "*.*", is the same in both cases and would otherwise
    // stand twice.
    patterns.removeDuplicates();
    out << QStringLiteral("%1 (%2)").arg(parts[i], patterns.join(QLatin1Char(' ')));
  }
  return out.join(QLatin1String(";;"));
}

SetupLink Defaults() {
  SetupLink l;
  l.chooseFile = [](const QString& dir, const QString& name, const QString& filter) -> std::optional<QString> {
    QFileDialog dialog(QApplication::activeWindow(), QString(), dir, QtFilter(filter));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!name.trimmed().isEmpty()) dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    return dialog.selectedFiles().first();
  };
  l.chooseColor = [](const QColor& start) -> std::optional<QColor> {
    const QColor c = QColorDialog::getColor(start, QApplication::activeWindow());
    // An invalid colour is how QColorDialog reports a cancel.
    if (!c.isValid()) return std::nullopt;
    return c;
  };
  l.setMenuEnabled = [](const QString& item, bool enabled) { shared().mainwin.menu(item).enabled = enabled; };
  return l;
}

}  // namespace

SetupLink& setupLink() {
  static SetupLink link = Defaults();
  return link;
}

void resetSetupLink() { setupLink() = Defaults(); }

// Bits above the lowest 24 are ignored: 255 is pure red, 16711680 pure blue.
QColor ColorFromSetting(int32_t value) { return QColor(value & 0xff, (value >> 8) & 0xff, (value >> 16) & 0xff); }

// Alpha is lost. Red 255 with green 128 gives 255 + 128 * 256 = 33023.
int32_t ColorToSetting(const QColor& colour) {
  return int32_t(colour.red() | (colour.green() << 8) | (colour.blue() << 16));
}

}  // namespace bw
