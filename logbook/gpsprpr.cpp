#include "logbook/gpsprpr.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

#include "logbook/printspool.h"
#include "logbook/spoolrender.h"
#include "platform/print/printers.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/state.h"

namespace bw {

gpsprpr::gpsprpr(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName(QStringLiteral("gpsprpr"));
  setWindowTitle(QStringLiteral("Printing"));
  auto* layout = new QVBoxLayout(this);
  panel_ = new QLabel(QStringLiteral("Printing ... wait"), this);
  panel_->setObjectName(QStringLiteral("Panel"));
  panel_->setAlignment(Qt::AlignCenter);
  QFont big = panel_->font();
  big.setPointSize(12);
  panel_->setFont(big);
  label1_ = new QLabel(this);
  label1_->setObjectName(QStringLiteral("Label1"));
  label1_->setAlignment(Qt::AlignCenter);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("CommandCancel"));
  picVP_ = new QLabel(this);
  picVP_->setObjectName(QStringLiteral("PicVP"));
  picVP_->hide();
  layout->addWidget(panel_);
  layout->addWidget(label1_);
  layout->addWidget(cancel_, 0, Qt::AlignHCenter);
  connect(cancel_, &QPushButton::clicked, this, [this] { CommandCancel_Click(); });
  setFixedSize(300, 130);
  Load();
}

void gpsprpr::Load() {
  SetTexts_gpsprpr(this);
  // Cancel is pressed, not keyed: neither Enter nor Esc stops a run by itself.
  ui::SetWindowButtons(this, nullptr, nullptr);
  if (const QScreen* s = QGuiApplication::primaryScreen())
    move(s->geometry().center() - QPoint(width() / 2, height() / 2));
  const printing::SpoolJob& s = printing::Spool();
  first_ = s.SpoolFirstPage;
  last_ = s.SpoolLastPage;
  if (!printing::SpoolReopen()) return;  // the opener reports it
  const int count = s.SpoolPages.PageCount();
  if (first_ < 1 || first_ > count || last_ < first_ || last_ > count) {
    first_ = 1;
    last_ = count;
  }
  loaded_ = true;
  setWindowTitle(s.SpoolPages.Title.trimmed());
  // The window's own choice, made before it shows: the keyboard on Cancel.
  cancel_->setFocus();
  startPending_ = true;
  QCoreApplication::processEvents();
}

void gpsprpr::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  cancel_->setFocus();
  if (startPending_) QTimer::singleShot(0, this, [this] { Run(); });
}

void gpsprpr::NextPage() {
  ++counter_;
  label1_->setText(shared().texts.WordPage + QStringLiteral(" ") + QString::number(counter_));
  label1_->repaint();
  QCoreApplication::processEvents();
}

void gpsprpr::fail() {
  printerFailed_ = true;
  printing::ReportPrintFailure();
}

void gpsprpr::Run() {
  if (!startPending_) return;
  startPending_ = false;
  printing::SpoolJob& s = printing::Spool();
  s.SpoolCancel = false;
  printerFailed_ = false;
  counter_ = first_ - 1;
  QPrinter& printer = printing::JobPrinter();
  const QString title = s.SpoolPages.Title.trimmed();
  printer.setDocName(title);
  // The pages print on the paper they were laid out for, whatever was set up since.
  const printing::JobPaper paper(printer);
  // The PDF printer asks for its file first; a cancelled save dialog prints nothing.
  if (!print::ChooseOutputFile(printer, title, this)) {
    accept();
    return;
  }
  // The run prints on a printer of its own; a PDF file replaces the chosen one only whole.
  print::PrintRun run(printer);
  QPainter painter;
  if (!run.begin(painter)) {
    fail();
    accept();
    return;
  }
  QPrinter& out = run.printer();
  // A printer that makes no copies itself (the PDF file) gets each copy from here.
  const int copies = out.supportsMultipleCopies() ? 1 : std::clamp(s.SpoolCopies, 1, 999);
  // A new page is started only when a record follows the break, so a break at the end
  // of the range leaves no empty page behind.
  auto surface = std::make_unique<printing::SpoolSurface>(painter);
  bool newPagePending = false;
  const int from = s.SpoolPages.Pages[size_t(first_ - 1)].FirstRecord;
  const int to = s.SpoolPages.Pages[size_t(last_ - 1)].LastRecord;
  for (int copy = 0; copy < copies && !s.SpoolCancel && !printerFailed_; ++copy) {
    counter_ = first_ - 1;
    NextPage();
    if (copy > 0) newPagePending = true;
    for (int n = from; n <= to; ++n) {
      if (auto& hook = printing::Hooks().beforePrintRecord) hook(n);
      if (printing::SpoolReadLine(n) && s.SpoolLine.CurrentY >= 0) {
        if (newPagePending) {
          if (!out.newPage()) {
            printerFailed_ = true;
            break;
          }
          surface = std::make_unique<printing::SpoolSurface>(painter);
          newPagePending = false;
        }
        surface->draw(s.SpoolLine);
        if (out.printerState() == QPrinter::Error) {
          printerFailed_ = true;
          break;
        }
        if (s.SpoolLine.PageBreak) {
          newPagePending = true;
          if (counter_ < last_) NextPage();
        }
      }
      QCoreApplication::processEvents();
      if (s.SpoolCancel) break;
    }
  }
  const bool cancelled = s.SpoolCancel;
  // A cancelled or failed run leaves no cut file, and a file it was to replace as it was.
  if (printerFailed_) {
    run.abandon(painter);
    printing::ReportPrintFailure();
  } else if (cancelled) {
    run.cancel(painter);
  } else if (!run.end(painter)) {
    fail();
  }
  if (cancelled) {
    panel_->setText(printtexts::PrintCancelled());
    ui::ShowMessage(printtexts::PrintCancelled(), ui::Icon::Information);
  }
  // The preview goes on reading the job.
  if (!printing::SpoolFileOpen()) printing::SpoolReopen();
  accept();
}

void gpsprpr::CommandCancel_Click() { printing::Spool().SpoolCancel = true; }

}  // namespace bw
