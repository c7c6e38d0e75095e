// The graph set-up `gpsgset`.
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/setup/setuplink.h"
#include "store/setup/setupwidgets.h"
#include "store/setup/setupwindows.h"
#include "store/state.h"
#include "texts/setup_texts.h"

namespace bw {

using namespace setup;

namespace {

// Sets the sampling interval, the lowest and highest value and the period of the temperature,
// pressure and depth graphs, one tab page for each. The constructor builds the pages in a loop and
// fills them from the settings mirrors. Ok checks the three graphs together, stores them, and then
// resizes the sample histories with the sampler stopped, provided no graph window is open. Cancel
// leaves settings and histories alone. The window's menu item stays disabled until the dialog
// finishes.
const QString kMenuItem = QStringLiteral("s_graph");

}  // namespace

gpsgset::gpsgset(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpsgset"));
  setWindowTitle(QStringLiteral("Setup graph"));
  tabs_ = new QTabWidget(this);
  tabs_->setObjectName(QStringLiteral("TabStrip1"));
  // The window is as wide as the three graph names need, none shortened or scrolled away.
  tabs_->tabBar()->setElideMode(Qt::ElideNone);
  tabs_->tabBar()->setUsesScrollButtons(false);
  // This order is the second index of fields_: 0 interval, 1 min, 2 max, 3 period. The filling
  // below, the texts gathered at Ok and the caption names there all depend on it.
  static const char* const kFields[4] = {"interval", "min", "max", "period"};
  for (int g = 0; g < kGraphs; ++g) {
    auto* frame = new QWidget(tabs_);
    frame->setObjectName(QStringLiteral("Frame1(%1)").arg(g));
    auto* grid = new QGridLayout(frame);
    // Captions get only their object name here, such as "Label2(1)" for the min field of the
    // second graph.
    auto label = [&](const char* name, int row, int col) {
      grid->addWidget(MakeLabel(frame, QStringLiteral("%1(%2)").arg(QLatin1String(name)).arg(g)), row, col);
    };
    for (int f = 0; f < 4; ++f) {
      fields_[size_t(g)][size_t(f)] =
          MakeField(frame, QStringLiteral("%1(%2)").arg(QLatin1String(kFields[f])).arg(g), this);
      grid->addWidget(fields_[size_t(g)][size_t(f)], f, 1);
    }
    label("Label1", 0, 0);
    label("Label5", 0, 2);
    label("Label2", 1, 0);
    label("Label6", 1, 2);
    label("Label3", 2, 0);
    label("Label7", 2, 2);
    label("Label4", 3, 0);
    label("Label8", 3, 2);
    // The empty row under the four fields takes the spare height, so the fields stay together at
    // the top of the page.
    grid->setRowStretch(4, 1);
    tabs_->addTab(frame, QString());
  }
  auto* ok = MakeButton(this, QStringLiteral("c_ok"), QStringLiteral("&Ok"));
  auto* cancel = MakeButton(this, QStringLiteral("c_cancel"), QStringLiteral("&Cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* main = new QVBoxLayout(this);
  main->addWidget(tabs_);
  main->addLayout(buttons);
  ui::SetWindowButtons(this, ok, cancel);
  connect(ok, &QPushButton::clicked, this, [this] { c_ok_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { c_cancel_Click(); });

  SetWindowHelp(this, 1050);
  if (setupLink().setMenuEnabled) setupLink().setMenuEnabled(kMenuItem, false);
  // Enabled again as the window closes, not in its destructor, when the main window may
  // already be taking its children apart.
  connect(this, &QDialog::finished, this, [] {
    if (setupLink().setMenuEnabled) setupLink().setMenuEnabled(kMenuItem, true);
  });
  SetTexts_gpsgset(this);
  tabs_->setCurrentIndex(0);
  const auto& s = shared().settings;
  for (int g = 0; g < kGraphs; ++g) {
    const size_t i = size_t(g);
    fields_[i][0]->setText(QString::number(s.GraphInterval[i]));
    fields_[i][1]->setText(QString::number(s.GraphMin[i]));
    fields_[i][2]->setText(QString::number(s.GraphMax[i]));
    fields_[i][3]->setText(QString::number(s.GraphLength[i]));
  }
}

gpsgset::~gpsgset() = default;

// The order matters: check, store the mirrors, stop the sampler, resize, restart. The history
// sizes are worked out from the intervals and periods just stored.
void gpsgset::c_ok_Click() {
  std::array<std::array<QString, 4>, 3> texts;
  for (size_t g = 0; g < 3; ++g)
    for (size_t f = 0; f < 4; ++f) texts[g][f] = fields_[g][f]->text();
  // All three graphs are checked before any is stored, so a refusal changes nothing.
  static const char* const kLabels[4] = {"Label1", "Label2", "Label3", "Label4"};
  // The callback is asked for the name of a field and answers with its caption and the title of
  // its tab.
  const GraphCheck check = CheckGraphs(texts, [this](int g, int f) {
    const auto* l = findChild<QLabel*>(QStringLiteral("%1(%2)").arg(QLatin1String(kLabels[f])).arg(g));
    // An ampersand in a tab title marks the shortcut letter and would show up as a stray character
    // in the message.
    QString graph = tabs_->tabText(g);
    graph.remove(QLatin1Char('&'));
    return FieldInGroupLabel(l ? l->text() : QString(), graph);
  });
  // A negative graph index means that nothing was refused.
  if (check.graph >= 0) {
    RefuseField(fields_[size_t(check.graph)][size_t(check.field)], check.message);
    return;
  }
  auto& s = shared().settings;
  for (size_t g = 0; g < 3; ++g) {
    s.GraphInterval[g] = check.values[g].interval;
    s.GraphMin[g] = check.values[g].min;
    s.GraphMax[g] = check.values[g].max;
    s.GraphLength[g] = check.values[g].period;
  }
  // The sampler must not add to a history while it is resized.
  const SetupLink& link = setupLink();
  if (link.graphSampler) link.graphSampler(false);
  auto& w = shared().mainwin;
  // Same order as the tabs and as the Graph arrays of the settings, so one index serves all of
  // them.
  std::vector<float>* histories[3] = {&w.GraphTemperature, &w.GraphPressure, &w.GraphDepth};
  // An open graph reads its history by index: the last graph window to close resizes them.
  if (w.OpenGraphWindows == 0)
    for (size_t g = 0; g < 3; ++g)
      ResizeHistory(*histories[g], size_t(GraphPoints(s.GraphInterval[g], s.GraphLength[g])) + 1);
  // Started again whether or not the histories were resized, to match the stop above.
  if (link.graphSampler) link.graphSampler(true);
  // accept() emits finished, which enables the menu item again.
  accept();
}

void gpsgset::c_cancel_Click() { reject(); }

// Returning true keeps a handled event from the field itself; the rest take the normal route
// through QDialog.
bool gpsgset::eventFilter(QObject* watched, QEvent* event) {
  if (auto* e = qobject_cast<QLineEdit*>(watched))
    if (NumberFieldEvent(e, event)) return true;
  return QDialog::eventFilter(watched, event);
}

}  // namespace bw
