#pragma once
// Answers the print and printer set-up dialogs as a user would (the printer, the page
// range, the copies, the paper) and the PDF printer's save dialog, so no test blocks.
// While it lives the machine has no system printer unless `systemPrinters` says so.
#include <QComboBox>
#include <QDialog>
#include <QPageSize>
#include <QRadioButton>
#include <QSpinBox>
#include <QStringList>

#include "platform/print/printers.h"

namespace bw::test {

struct PrintAnswers {
  QString printer = bw::print::PdfPrinterName();
  QString file;  // the save dialog's answer; empty cancels it
  int copies = 1;
  int from = 0, to = 0;  // a page range when from > 0
  QString paper;         // set-up: a paper name such as "Letter"; empty keeps it
  int orientation = -1;  // set-up: 0 portrait, 1 landscape; -1 keeps it
  bool accept = true;
  // What the dialogs showed and were asked.
  int dialogs = 0, filesAsked = 0;
  QStringList printersOffered;
  QString lastDialog, suggestedFile;
};

class ScopedPrintAnswers {
 public:
  explicit ScopedPrintAnswers(PrintAnswers& a, QStringList systemPrinters = {}) : previous_(bw::print::TestSeams()) {
    auto& seams = bw::print::TestSeams();
    seams.systemPrinters = systemPrinters;
    seams.chooseFile = [&a](const QString& suggested) {
      ++a.filesAsked;
      a.suggestedFile = suggested;
      return a.file;
    };
    seams.runDialog = [&a](QDialog& d) {
      ++a.dialogs;
      a.lastDialog = d.objectName();
      if (auto* name = d.findChild<QComboBox*>(QStringLiteral("printerName"))) {
        a.printersOffered.clear();
        for (int i = 0; i < name->count(); ++i) a.printersOffered << name->itemText(i);
        name->setCurrentIndex(name->findText(a.printer));
      }
      if (auto* copies = d.findChild<QSpinBox*>(QStringLiteral("copies"))) copies->setValue(a.copies);
      if (a.from > 0) {
        if (auto* range = d.findChild<QRadioButton*>(QStringLiteral("pageRange"))) range->setChecked(true);
        if (auto* from = d.findChild<QSpinBox*>(QStringLiteral("fromPage"))) from->setValue(a.from);
        if (auto* to = d.findChild<QSpinBox*>(QStringLiteral("toPage"))) to->setValue(a.to);
      }
      if (auto* paper = d.findChild<QComboBox*>(QStringLiteral("paperSize")); paper && !a.paper.isEmpty())
        paper->setCurrentIndex(paper->findText(a.paper));
      if (auto* o = d.findChild<QComboBox*>(QStringLiteral("orientation")); o && a.orientation >= 0)
        o->setCurrentIndex(a.orientation);
      return a.accept ? int(QDialog::Accepted) : int(QDialog::Rejected);
    };
  }
  ~ScopedPrintAnswers() { bw::print::TestSeams() = previous_; }
  ScopedPrintAnswers(const ScopedPrintAnswers&) = delete;
  ScopedPrintAnswers& operator=(const ScopedPrintAnswers&) = delete;

 private:
  bw::print::Seams previous_;
};

}  // namespace bw::test
