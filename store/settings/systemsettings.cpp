#include "store/settings/loadsettings.h"
#include "store/state.h"

namespace bw::settings {

namespace {

// Exact match only: a unit text of another case leaves the factor as it was.
void applyUnits(SettingsMirrors& s) {
  if (s.Units == QLatin1String("Nm")) s.UnitFactor = 1.0f;
  else if (s.Units == QLatin1String("M")) s.UnitFactor = 1.15078f;
  else if (s.Units == QLatin1String("Km")) s.UnitFactor = 1.852f;
}

}  // namespace

void LoadSystemSettings() {
  SettingsMirrors& s = shared().settings;
  applyUnits(s);
}

}  // namespace bw::settings
