#include "store/nightcues.h"

#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <vector>

#include "store/state.h"

namespace bw {

int NightLevel(int r, int g, int b) {
  const double level = (183.0 * r + 54.0 * g + 18.0 * b) / 255.0;
  return static_cast<int>(std::floor(std::min(level, 255.0)));
}

bool NightColoursShown() { return shared().mainwin.NightColoursShown; }
void SetNightColoursShown(bool on) { shared().mainwin.NightColoursShown = on; }

QColor ShownColour(const QColor& day) {
  if (!NightColoursShown()) return day;
  QColor night(NightLevel(day), 0, 0);
  night.setAlpha(day.alpha());
  return night;
}

namespace {

double Linear(int v) {
  const double s = v / 255.0;
  return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
}

// Relative luminance of an sRGB colour (0 black, 1 white).
double Luminance(const QColor& c) {
  return 0.2126 * Linear(c.red()) + 0.7152 * Linear(c.green()) + 0.0722 * Linear(c.blue());
}

double Ratio(double la, double lb) { return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05); }

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) { return Ratio(Luminance(a), Luminance(b)); }

QColor CueColour(const QColor& day, const QColor& panel) {
  if (!NightColoursShown()) return day;
  const int own = NightLevel(day);
  const double lp = Luminance(panel);
  const auto ratio = [&](int red) { return Ratio(0.2126 * Linear(red), lp); };
  // The red nearest the cue's own level that stands out enough; between two as near, the
  // darker, which spoils night vision less.
  int best = -1;
  for (int red = 0; red <= 255; ++red)
    if (ratio(red) >= kCueContrast && (best < 0 || std::abs(red - own) < std::abs(best - own))) best = red;
  // A panel of middle brightness, where no red does: whichever end stands out more.
  if (best < 0) best = ratio(0) >= ratio(255) ? 0 : 255;
  QColor c(best, 0, 0);
  c.setAlpha(day.alpha());
  return c;
}

namespace {

// Keeps colours of a widget's palette as designed for the light of the moment; it lives as
// the widget's child and acts on each palette change, the night screen's included.
class NightColourKeeper : public QObject {
 public:
  explicit NightColourKeeper(QWidget* w) : QObject(w), widget_(w) {
    setObjectName(QStringLiteral("nightColourKeeper"));
    w->installEventFilter(this);
  }

  void keep(QPalette::ColorRole role, const QColor& day, bool cue) {
    const auto it = std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.role == role; });
    if (it != kept_.end())
      *it = {role, day, cue};
    else
      kept_.push_back({role, day, cue});
    apply();
  }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The palette change comes once the widget holds its new palette (the application's
    // own change comes before that).
    if (watched == widget_ && event->type() == QEvent::PaletteChange) apply();
    return false;
  }

 private:
  struct Kept {
    QPalette::ColorRole role;
    QColor day;
    bool cue;
  };

  void apply() {
    QPalette p = widget_->palette();
    bool changed = false;
    auto set = [&](QPalette::ColorRole role, const QColor& c) {
      if (p.color(role) == c) return;
      p.setColor(role, c);
      changed = true;
    };
    // The widget's own panel colours first: its cues stand out from them.
    for (const Kept& k : kept_)
      if (!k.cue) set(k.role, ShownColour(k.day));
    for (const Kept& k : kept_)
      if (k.cue) set(k.role, CueColour(k.day, p.color(widget_->backgroundRole())));
    if (changed) widget_->setPalette(p);  // the change event that follows finds nothing to do
  }

  QWidget* widget_;
  std::vector<Kept> kept_;
};

NightColourKeeper* KeeperOf(QWidget* w) {
  // Only this file makes children of that name.
  if (auto* k = w->findChild<QObject*>(QStringLiteral("nightColourKeeper"), Qt::FindDirectChildrenOnly))
    return static_cast<NightColourKeeper*>(k);
  return new NightColourKeeper(w);
}

}  // namespace

void KeepCueColour(QWidget* w, const QColor& day, QPalette::ColorRole role) { KeeperOf(w)->keep(role, day, true); }

void KeepShownColour(QWidget* w, const QColor& day, QPalette::ColorRole role) { KeeperOf(w)->keep(role, day, false); }

}  // namespace bw
