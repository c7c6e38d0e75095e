// The status-bar set-up `gpsstat`.
#include <QCheckBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/settings/settingsstore.h"
#include "platform/ui/windowkeys.h"
#include "store/settings/loadsettings.h"
#include "store/setup/setuplink.h"
#include "store/setup/setupwidgets.h"
#include "store/setup/setupwindows.h"
#include "store/state.h"
#include "texts/setup_texts.h"

namespace bw {

using namespace setup;

// Builds one check box per panel in code order, then loads the ticks from the shared settings at
// the end. Nothing is stored while the window is open: the boxes themselves hold the edits until
// Command1_Click reads them.
gpsstat::gpsstat(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpsstat"));
  setWindowTitle(QStringLiteral("Setup statusbar"));
  auto* main = new QVBoxLayout(this);
  for (int i = 0; i < kStatusPanels; ++i) {
    check1_[size_t(i)] = MakeCheck(this, QStringLiteral("Check1(%1)").arg(i));
    main->addWidget(check1_[size_t(i)]);
  }
  auto* ok = MakeButton(this, QStringLiteral("Command1"), QStringLiteral("&Ok"));
  auto* cancel = MakeButton(this, QStringLiteral("Command2"), QStringLiteral("&Cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  main->addLayout(buttons);
  ui::SetWindowButtons(this, ok, cancel);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });

  SetWindowHelp(this, 1049);
  SetTexts_gpsstat(this);
  // Box i belongs to flag i + 1, so the first box shows flags[1] and flags[0] is not used here.
  // Any nonzero flag counts as ticked.
  const auto& flags = shared().settings.StatusbarShow;
  for (int i = 0; i < kStatusPanels; ++i) check1_[size_t(i)]->setChecked(flags[size_t(i + 1)] != 0);
}

// Copies each tick to the shared flags and to the store under the same number: a ticked box 0
// becomes flags[1] = -1 and key "1" with the text "-1". The flags must be set before
// applyStatusbar is called, since that takes no arguments and works from them.
void gpsstat::Command1_Click() {
  auto& flags = shared().settings.StatusbarShow;
  // The section is written at once, in one go; SaveSettings leaves it alone.
  settings::Batch batch;
  for (int i = 0; i < kStatusPanels; ++i) {
    const int n = i + 1;
    flags[size_t(n)] = check1_[size_t(i)]->isChecked() ? -1 : 0;
    settings::SaveSetting(settings::kSettingsApp, QStringLiteral("StatusBar"), QString::number(n),
                          QString::number(flags[size_t(n)]));
  }
  batch.commit();
  if (setupLink().applyStatusbar) setupLink().applyStatusbar();
  shared().chart.RequestLayout = true;
  accept();
}

// No undoing is needed, because the settings are touched only by Command1_Click.
void gpsstat::Command2_Click() { reject(); }

}  // namespace bw
