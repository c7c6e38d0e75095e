/*
 * Builds a fixed-size window of seven caption and value rows and fills the values from the shared
 * chart state during construction. The widgets get object names first, and SetTexts_gpschinf runs
 * once they all exist. Because the values are copied into labels, a chart change while the window
 * is open does not show.
 */
#include "catalogue/gpschinf.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

#include "platform/ui/windowkeys.h"
#include "store/fieldtext.h"
#include "store/state.h"
#include "texts/textbinding.h"

namespace bw {

namespace {
// Doubles as the grid row of the button, directly below rows 0 to 6. The constructor's end sets
// each value by index, so a change here needs a matching change there.
constexpr int kRows = 7;
}  // namespace

QString SkewText(float degrees) { return nmea::FixedFieldText(degrees, 1) + QChar(0x00B0); }

gpschinf::gpschinf(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpschinf"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* grid = new QGridLayout(this);
  QLabel* values[kRows] = {};
  for (int i = 0; i < kRows; ++i) {
    auto* caption = new QLabel(this);
    caption->setObjectName(texts::ElementName(QStringLiteral("Label1"), i));
    values[i] = new QLabel(this);
    values[i]->setObjectName(texts::ElementName(QStringLiteral("Label2"), i));
    values[i]->setFrameShape(QFrame::Panel);
    values[i]->setFrameShadow(QFrame::Sunken);
    values[i]->setMinimumWidth(260);
    grid->addWidget(caption, i, 0);
    grid->addWidget(values[i], i, 1);
  }
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("Command1"));
  grid->addWidget(ok, kRows, 1, Qt::AlignRight);
  // Ties the window to its layout's size hint, so a long chart name widens it.
  grid->setSizeConstraint(QLayout::SetFixedSize);
  connect(ok, &QPushButton::clicked, this, &gpschinf::Command1_Click);
  ui::SetWindowButtons(this, ok, nullptr);

  // Load.
  SetTexts_gpschinf(this);
  const auto& c = shared().chart;
  const auto& t = shared().texts;
  values[0]->setText(c.ChartName);
  values[1]->setText(c.ChartScale);
  values[2]->setText(c.ChartDepth);
  values[3]->setText(c.ChartRevised);
  values[4]->setText(c.ChartDatumName);
  // Any nonzero value counts as Mercator.
  values[5]->setText(c.ChartCal.mercator != 0 ? t.WordYes : t.WordNo);
  values[6]->setText(SkewText(c.ChartCal.Angle));
}

}  // namespace bw
