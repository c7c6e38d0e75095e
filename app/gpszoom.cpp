/*
 * Lets the user edit a zoom percentage as text and turns it into a request in the shared chart
 * state. The field starts from the current zoom factor, and the step buttons and typing change
 * only its text. Ok hands that text to AcceptZoomText, and only an accepted value is stored and
 * closes the dialog. Each way of cancelling ends in cancel_Click, which stores 0 instead.
 */
#include "app/gpszoom.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "app/gps.h"
#include "app/zoomfactor.h"
#include "chartview/zoomsteps.h"
#include "platform/help/help.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/numbers.h"
#include "store/state.h"

namespace bw {

namespace {
constexpr int kHelpTopic = 1055;
}

gpszoom::gpszoom(QWidget* parent) : QDialog(parent), factor_(new QComboBox(this)) {
  setObjectName(QStringLiteral("gpszoom"));
  setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
  auto* grid = new QGridLayout(this);
  auto* label2 = new QLabel(this);
  label2->setObjectName(QStringLiteral("Label2"));
  factor_->setObjectName(QStringLiteral("factor"));
  factor_->setEditable(true);
  // Without this, pressing Enter would add the typed text to the list of preset factors.
  factor_->setInsertPolicy(QComboBox::NoInsert);
  // A typed factor is taken as typed: "10" must not be completed to "100".
  factor_->setCompleter(nullptr);
  factor_->setMinimumWidth(80);
  auto* label3 = new QLabel(QStringLiteral("%"), this);
  label3->setObjectName(QStringLiteral("Label3"));
  auto button = [this](const char* name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(QLatin1String(name));
    return b;
  };
  QPushButton* scalemin = button("scalemin", QStringLiteral("<"));
  QPushButton* scaleplus = button("scaleplus", QStringLiteral(">"));
  scalemin->setFixedWidth(28);
  scaleplus->setFixedWidth(28);
  QPushButton* ok = button("ok", QString());
  QPushButton* cancel = button("cancel", QString());
  grid->addWidget(label2, 0, 0);
  grid->addWidget(scalemin, 0, 1);
  grid->addWidget(factor_, 0, 2);
  grid->addWidget(scaleplus, 0, 3);
  grid->addWidget(label3, 0, 4);
  grid->addWidget(ok, 1, 2);
  grid->addWidget(cancel, 1, 3, 1, 2);
  grid->setSizeConstraint(QLayout::SetFixedSize);
  connect(scalemin, &QPushButton::clicked, this, &gpszoom::scalemin_Click);
  connect(scaleplus, &QPushButton::clicked, this, &gpszoom::scaleplus_Click);
  connect(ok, &QPushButton::clicked, this, &gpszoom::ok_Click);
  connect(cancel, &QPushButton::clicked, this, &gpszoom::cancel_Click);
  ui::SetWindowButtons(this, ok, cancel);

  // Load.
  SetHelpContext(this, kHelpTopic);
  SetTexts_gpszoom(this);
  for (const char* f : {"25", "50", "75", "100", "125", "150", "175", "200", "250", "300"})
    factor_->addItem(QLatin1String(f));
  // Must follow the addItem loop: the first item added to an empty editable combo box becomes
  // current and puts "25" in the field.
  factor_->setEditText(ZoomFieldText(shared().chart.ZoomFactor));
  factor_->lineEdit()->installEventFilter(this);
  factor_->installEventFilter(this);
  factor_->setFocus();
}

// SelectAllOnEntry only looks at the event here; it still goes on to its receiver unless the base
// class filters it.
bool gpszoom::eventFilter(QObject* watched, QEvent* event) {
  if (watched == factor_ || watched == factor_->lineEdit()) SelectAllOnEntry(factor_, event);
  return QDialog::eventFilter(watched, event);
}

// Steps from the text on show, typed or stepped, so repeated clicks add up.
void gpszoom::scalemin_Click() { factor_->setEditText(ZoomStepDown(factor_->currentText())); }

void gpszoom::scaleplus_Click() { factor_->setEditText(ZoomStepUp(factor_->currentText())); }

// The field takes the text AcceptZoomText returns even when it is refused. Both refusals leave the
// dialog open with that text selected for retyping.
void gpszoom::ok_Click() {
  const ZoomAnswer a = AcceptZoomText(factor_->currentText());
  factor_->setEditText(a.text);
  switch (a.kind) {
    case ZoomAnswer::Kind::Request:
      // Stored before accept(), so code that runs when the dialog finishes already finds the
      // request.
      shared().chart.ZoomRequest = a.percent;
      accept();
      return;
    case ZoomAnswer::Kind::NoFactor:
      ui::ShowMessage(shared().texts.MsgNoFactor, ui::Icon::Information);
      break;
    case ZoomAnswer::Kind::OutOfRange:
      ui::ShowMessage(ZoomRangeText(kSmallestZoomPercent, kLargestZoomPercent), ui::Icon::Information);
      break;
  }
  factor_->setFocus();
  SelectAllText(factor_);
}

void gpszoom::cancel_Click() {
  shared().chart.ZoomRequest = 0;
  // The qualified call matters: a plain reject() would come back here through the override and
  // never end.
  QDialog::reject();
}

// Escape arrives here too.
void gpszoom::reject() { cancel_Click(); }

}  // namespace bw
