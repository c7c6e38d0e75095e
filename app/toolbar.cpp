// The toolbar: its buttons built from the configured list, and their commands.
#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QSet>
#include <QStatusBar>
#include <QToolBar>
#include <QWidgetAction>

#include "app/commands.h"
#include "app/gps.h"
#include "app/toolbarpictures.h"
#include "store/state.h"

namespace bw {

namespace {

constexpr int kTwipsPerPixel = 15;
constexpr int kPositioningButton = 28;  // "but29", a check button

QString buttonKey(int id) { return QStringLiteral("but") + QString::number(id + 1); }

}  // namespace

void gps::RebuildToolbar() {
  const auto& s = shared().settings;
  const QStringList texts = ToolbarTexts();
  for (QAction* a : toolbar_->actions()) {
    toolbar_->removeAction(a);
    if (a != chartsAction_) delete a;
  }
  chartslist_->hide();
  QSet<int> placed;
  for (int p = 0; p < s.ToolbarButtons && p < s.ToolbarButtonIds.size(); ++p) {
    const int id = s.ToolbarButtonIds[p];
    if (id == -3 || id < -3 || id > 29) continue;  // nothing at this place
    // A command or the chart list stands once: button keys must be unique.
    if (id >= -1 && placed.contains(id)) continue;
    if (id >= -1) placed.insert(id);
    if (id == -2) {
      toolbar_->addSeparator();
      continue;
    }
    if (id == -1) {
      chartslist_->setToolTip(shared().texts.WordSelectChart);
      toolbar_->addAction(chartsAction_);
      chartslist_->show();
      continue;
    }
    const QString key = buttonKey(id);
    auto* a = new QAction(ToolbarPicture(key), texts.value(id), toolbar_);
    a->setObjectName(key);
    a->setToolTip(texts.value(id));
    a->setStatusTip(texts.value(id));
    if (id == kPositioningButton) {
      a->setCheckable(true);
      a->setChecked(s.Positioning != 0);
    }
    a->setEnabled(menuAvailable(key));
    connect(a, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    toolbar_->addAction(a);
  }
  if (menuChecked(QStringLiteral("e_toolbar"))) toolbar_->show();
}

void gps::ApplyStatusbar() {
  const auto& flags = shared().settings.StatusbarShow;
  statusbar_->hide();
  for (int n = 1; n <= panels_.size() && n <= kStatusPanels; ++n) {
    if (flags[size_t(n)] != 0) {
      panel(n)->show();
      if (statusbar_->isHidden()) statusbar_->show();
    } else {
      panel(n)->hide();
    }
  }
}

void gps::defaultToolbar() {
  // Until the configured buttons are built, the toolbar holds the chart list.
  if (!toolbar_->actions().isEmpty()) return;
  toolbar_->addAction(chartsAction_);
  chartslist_->show();
  toolbar_->setVisible(menuChecked(QStringLiteral("e_toolbar")));
}

void gps::buildChartsPlace() {
  // The chart list sits on a place as wide as the list plus 100 twips, 50 twips from its
  // left and 15 twips from its top.
  auto* holder = new QWidget(this);
  holder->setObjectName(QStringLiteral("charts"));
  auto* layout = new QHBoxLayout(holder);
  layout->setContentsMargins(50 / kTwipsPerPixel, 15 / kTwipsPerPixel, 50 / kTwipsPerPixel, 0);
  layout->addWidget(chartslist_);
  holder->setFixedWidth(chartslist_->width() + 100 / kTwipsPerPixel);
  chartsAction_ = new QWidgetAction(this);
  chartsAction_->setObjectName(QStringLiteral("charts"));
  chartsAction_->setDefaultWidget(holder);
  holder->hide();
}

void gps::Toolbar1_ButtonClick(const QString& key) {
  const auto it = commands_.find(key);
  if (it == commands_.end() || !menuAvailable(key)) return;
  runCommand(key, it->second.run);
}

}  // namespace bw
