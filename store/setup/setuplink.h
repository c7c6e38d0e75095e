#pragma once
// What the setup windows ask of the rest of the program: the common file and colour
// dialogs, the main window's menu items, toolbar, status bar and graph sampler, the chart
// window's vessel symbol and crosshair, and help. The main window installs its own when it
// is built; a test replaces any of them. An empty function skips its step.
#include <QColor>
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

namespace bw {

struct SetupLink {
  // The open-file dialog: empty when cancelled.
  std::function<std::optional<QString>(const QString& initialDir, const QString& fileName, const QString& filter)>
      chooseFile;
  // The colour dialog, started on `start`: empty when cancelled.
  std::function<std::optional<QColor>(const QColor& start)> chooseColor;
  std::function<void(const QString& item, bool enabled)> setMenuEnabled;
  std::function<void(const QString& item, const QString& caption)> setMenuCaption;
  std::function<void()> rebuildToolbar;
  // Shows the status-bar panels whose StatusbarShow flag is set, the bar only when one is.
  std::function<void()> applyStatusbar;
  // Stops (false) or restarts (true) the 60-second sampler of the history graphs.
  std::function<void(bool running)> graphSampler;
  // The vessel symbol: a picture (null for none) and whether the seven lines are drawn.
  std::function<void(const QImage& picture, bool linesVisible)> vesselSymbol;
  // The chart window redraws the vessel at its position.
  std::function<void(bool forceCenter)> currentposition;
  std::function<void(const QColor& colour, bool inverse)> crosshair;
};

SetupLink& setupLink();
// Puts the program's defaults back: the Qt dialogs, menu states in the shared state only.
void resetSetupLink();

// Colours as settings hold them (red in the lowest byte) and as Qt shows them.
QColor ColorFromSetting(int32_t value);
int32_t ColorToSetting(const QColor& colour);

}  // namespace bw
