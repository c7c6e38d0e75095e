// The deviation table editor `gpsdev`.
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/setup/setupwidgets.h"
#include "store/setup/setupwindows.h"
#include "store/state.h"
#include "texts/setup_texts.h"

namespace bw {

using namespace setup;

// Edits the sixteen entries of the compass deviation table, one for each 22.5 degrees of heading,
// with west negative and east positive. The constructor builds the fields in two columns and fills
// them from the shared settings. Ok gathers all the texts, has them checked together and stores
// the table only when none is refused; Cancel closes without storing. Both end in closeWindow,
// which also copes with the window sitting in an MDI frame.
gpsdev::gpsdev(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("gpsdev"));
  setWindowTitle(QStringLiteral("Edit deviation table"));
  auto* g = new QGridLayout;
  for (int i = 0; i < 16; ++i) {
    // Entries 0..7 in the left column, 8..15 in the right one.
    const int row = i % 8, col = (i / 8) * 2;
    // Entry 12, for example, is headed 270 degrees and lands in row 4 of the right half: caption
    // in column 2, field in column 3. 0xB0 is the degree sign.
    g->addWidget(MakeLabel(this, QStringLiteral("Label1(%1)").arg(i), QString::number(i * 22.5) + QChar(0xB0)), row,
                 col);
    text1_[size_t(i)] = MakeField(this, QStringLiteral("Text1(%1)").arg(i), this);
    g->addWidget(text1_[size_t(i)], row, col + 1);
  }
  auto* ok = MakeButton(this, QStringLiteral("Command1"), QStringLiteral("&Ok"));
  auto* cancel = MakeButton(this, QStringLiteral("Command2"), QStringLiteral("&Cancel"));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addWidget(cancel);
  auto* main = new QVBoxLayout(this);
  main->addLayout(g);
  main->addWidget(MakeLabel(this, QStringLiteral("Label2"), QStringLiteral("(West = negative, East = positive)")));
  main->addLayout(buttons);
  main->setSizeConstraint(QLayout::SetFixedSize);
  ui::SetWindowButtons(this, ok, cancel);
  connect(ok, &QPushButton::clicked, this, [this] { Command1_Click(); });
  connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });

  SetWindowHelp(this, 1041);
  SetTexts_gpsdev(this);
  const auto& table = shared().settings.DeviationTable;
  for (int i = 0; i < 16; ++i) text1_[size_t(i)]->setText(FixedText(table[size_t(i)], 1));
}

// Works on local copies, so a refusal leaves the table in use as it was.
void gpsdev::Command1_Click() {
  std::array<QString, 16> texts;
  for (int i = 0; i < 16; ++i) texts[size_t(i)] = text1_[size_t(i)]->text();
  std::array<float, 16> values{};
  // The result is the index of the refused entry, or negative when all sixteen are good; the same
  // index finds the heading and the field to point at.
  const int refused = CheckDeviation(texts, values);
  if (refused >= 0) {
    const auto* heading = findChild<QLabel*>(QStringLiteral("Label1(%1)").arg(refused));
    RefuseField(text1_[size_t(refused)],
                TypedNumberRefusalText(DeviationFieldLabel(heading ? heading->text() : QString()), kDeviationRange));
    return;
  }
  // The compass conversions read the table from here on.
  for (int i = 0; i < 16; ++i) shared().settings.DeviationTable[size_t(i)] = values[size_t(i)];
  closeWindow();
}

void gpsdev::Command2_Click() { closeWindow(); }

// In an MDI area the surrounding frame is closed, and the editor with it.
void gpsdev::closeWindow() {
  if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
    sub->close();
  else
    close();
}

bool gpsdev::eventFilter(QObject* watched, QEvent* event) {
  if (auto* e = qobject_cast<QLineEdit*>(watched))
    if (NumberFieldEvent(e, event)) return true;
  return QWidget::eventFilter(watched, event);
}

}  // namespace bw
