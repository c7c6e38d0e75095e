/*
 * Builds the tip dialog and, when it closes, saves the check box to the shared settings. The
 * widgets are created without text, and SetTexts_FormTip is called once they exist and have their
 * names. Ok goes through accept(), which ends in done(), where the setting is written.
 */
#include "app/formtip.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/gps.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"

namespace bw {

FormTip::FormTip(QWidget* parent) : QDialog(parent), check_(new QCheckBox(this)) {
  setObjectName(QStringLiteral("FormTip"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* layout = new QVBoxLayout(this);
  auto* tip = new QLabel(this);
  tip->setObjectName(QStringLiteral("LabelTip"));
  tip->setWordWrap(true);
  tip->setMinimumWidth(360);
  check_->setObjectName(QStringLiteral("CheckShowTip"));
  // Starts ticked, so closing the tip without touching the box keeps it on.
  check_->setChecked(true);
  auto* ok = new QPushButton(this);
  ok->setObjectName(QStringLiteral("ButtonOk"));
  layout->addWidget(tip);
  layout->addWidget(check_);
  layout->addWidget(ok, 0, Qt::AlignRight);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(ok, &QPushButton::clicked, this, &FormTip::ButtonOk_Click);
  ui::SetWindowButtons(this, nullptr, nullptr);
  SetTexts_FormTip(this);
}

void FormTip::ButtonOk_Click() { accept(); }

void FormTip::done(int result) {
  // Stored before the base class hides the dialog and signals its end, so whoever reacts to that
  // reads the new value.
  shared().settings.ShowTip = check_->isChecked();
  QDialog::done(result);
}

}  // namespace bw
