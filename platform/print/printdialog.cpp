// The print and printer set-up dialogs: one window that lists every installed printer,
// the PDF printer included, with the page range and copies (print) or the paper and its
// orientation (set-up).
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <algorithm>

#include "platform/print/printers.h"

namespace bw::print {

namespace {

// The set-up dialog adds the printer's current paper when it is not one of these.
const QPageSize::PageSizeId kPapers[] = {QPageSize::A4, QPageSize::Letter, QPageSize::Legal, QPageSize::A3,
                                         QPageSize::A5};

// Runs after the dialog is fully built and connected, so a test's replacement can find the
// controls by object name and set them as a user would.
int runModal(QDialog& dialog) {
  if (const auto& run = TestSeams().runDialog) return run(dialog);
  return dialog.exec();
}

// The box belongs to the dialog. Both callers read it after the modal run, which works because
// their dialog lives on the stack until they return.
QComboBox* printerChoice(QDialog& dialog, QFormLayout* form, const QPrinter& printer) {
  auto* box = new QComboBox(&dialog);
  box->setObjectName(QStringLiteral("printerName"));
  box->addItems(PrinterNames());
  const int at = box->findText(PrinterNameOf(printer));
  // A printer that is no longer listed falls back to the default one. The list always holds the
  // PDF printer, so index 0 exists as the last resort.
  box->setCurrentIndex(at >= 0 ? at : std::max(0, box->findText(DefaultPrinterName())));
  form->addRow(QStringLiteral("&Printer:"), box);
  return box;
}

QDialogButtonBox* okCancel(QDialog& dialog) {
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  buttons->setObjectName(QStringLiteral("buttons"));
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  return buttons;
}

}  // namespace

// Fills the controls from the printer, runs the dialog and writes to the printer only after OK, so
// a cancel leaves it as it was.
bool PrintDialog(QPrinter& printer, QWidget* parent, int minPage, int maxPage) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("PrintDialog"));
  dialog.setWindowTitle(QStringLiteral("Print"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  QComboBox* name = printerChoice(dialog, form, printer);

  // With the default arguments 0 and 0 this is false: the range controls are greyed out and the
  // print covers all pages.
  const bool ranged = minPage >= 1 && maxPage >= minPage;
  auto* all = new QRadioButton(QStringLiteral("&All pages"), &dialog);
  all->setObjectName(QStringLiteral("allPages"));
  all->setChecked(true);
  // The two radio buttons exclude each other because they share the dialog as parent, though they
  // sit in different rows.
  auto* range = new QRadioButton(QStringLiteral("Pa&ges"), &dialog);
  range->setObjectName(QStringLiteral("pageRange"));
  auto* from = new QSpinBox(&dialog);
  from->setObjectName(QStringLiteral("fromPage"));
  auto* to = new QSpinBox(&dialog);
  to->setObjectName(QStringLiteral("toPage"));
  // The inner maximum keeps the bounds in order for all arguments: 0 and 0 give 1 to 1, 3 and 12
  // give 3 to 12.
  for (QSpinBox* s : {from, to}) s->setRange(std::max(1, minPage), std::max({1, minPage, maxPage}));
  from->setValue(from->minimum());
  to->setValue(to->maximum());
  // Connected only after the starting values are set; setValue would otherwise raise valueChanged
  // and tick "Pages" before the user touched anything.
  QObject::connect(from, &QSpinBox::valueChanged, &dialog, [range] { range->setChecked(true); });
  QObject::connect(to, &QSpinBox::valueChanged, &dialog, [range] { range->setChecked(true); });
  auto* rangeRow = new QHBoxLayout;
  rangeRow->addWidget(range);
  rangeRow->addWidget(from);
  rangeRow->addWidget(new QLabel(QStringLiteral("to"), &dialog));
  rangeRow->addWidget(to);
  for (QWidget* w : {static_cast<QWidget*>(range), static_cast<QWidget*>(from), static_cast<QWidget*>(to)})
    w->setEnabled(ranged);
  form->addRow(QStringLiteral("Print range:"), all);
  form->addRow(QString(), rangeRow);

  auto* copies = new QSpinBox(&dialog);
  copies->setObjectName(QStringLiteral("copies"));
  copies->setRange(1, 999);
  copies->setValue(std::clamp(printer.copyCount(), 1, 999));
  form->addRow(QStringLiteral("&Copies:"), copies);
  layout->addWidget(okCancel(dialog));

  if (runModal(dialog) != QDialog::Accepted) return false;
  // The printer is switched first, so that copies and range are then applied to the chosen one.
  SelectPrinter(printer, name->currentText());
  printer.setCopyCount(copies->value());
  // The ranged test holds even if a test's replacement checks the disabled button.
  if (ranged && range->isChecked()) {
    // A reversed entry shrinks to one page: from 7 to 3 prints 7 to 7.
    const int first = from->value(), last = std::max(from->value(), to->value());
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(first, last);
  } else {
    printer.setPrintRange(QPrinter::AllPages);
    // Clears the range an earlier print may have left in this printer object.
    printer.setFromTo(0, 0);
  }
  return true;
}

bool SetupDialog(QPrinter& printer, QWidget* parent) {
  QDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("PrintSetupDialog"));
  dialog.setWindowTitle(QStringLiteral("Print Setup"));
  auto* layout = new QVBoxLayout(&dialog);
  auto* form = new QFormLayout;
  layout->addLayout(form);
  QComboBox* name = printerChoice(dialog, form, printer);

  auto* paper = new QComboBox(&dialog);
  paper->setObjectName(QStringLiteral("paperSize"));
  const QPageSize current = printer.pageLayout().pageSize();
  for (QPageSize::PageSizeId id : kPapers) paper->addItem(QPageSize::name(id), int(id));
  // A printer set to B5, for example, gets an extra entry, so that the box shows it and OK does
  // not change it to another size.
  if (paper->findData(int(current.id())) < 0) paper->addItem(current.name(), int(current.id()));
  paper->setCurrentIndex(paper->findData(int(current.id())));
  form->addRow(QStringLiteral("Pape&r:"), paper);

  auto* orientation = new QComboBox(&dialog);
  orientation->setObjectName(QStringLiteral("orientation"));
  orientation->addItem(QStringLiteral("Portrait"), int(QPageLayout::Portrait));
  orientation->addItem(QStringLiteral("Landscape"), int(QPageLayout::Landscape));
  orientation->setCurrentIndex(printer.pageLayout().orientation() == QPageLayout::Landscape ? 1 : 0);
  form->addRow(QStringLiteral("&Orientation:"), orientation);
  layout->addWidget(okCancel(dialog));

  if (runModal(dialog) != QDialog::Accepted) return false;
  SelectPrinter(printer, name->currentText());
  // Paper and orientation must follow SelectPrinter, which puts the old page layout back after a
  // change of printer and would undo them.
  printer.setPageSize(QPageSize(QPageSize::PageSizeId(paper->currentData().toInt())));
  printer.setPageOrientation(QPageLayout::Orientation(orientation->currentData().toInt()));
  // Only the set-up changes the default; a printer picked in the print dialog leaves it alone.
  SetDefaultPrinterName(name->currentText());
  return true;
}

}  // namespace bw::print
