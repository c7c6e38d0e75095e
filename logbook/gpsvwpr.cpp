/*
 * Shows a spooled print job on screen one page at a time and can send a range of its pages to the
 * printer. Loading reopens the spool; each page is then drawn into pageImage_, which the real-size
 * view scrolls and the whole-page view shrinks into wholeImage_. The flags whole_ and loaded_
 * decide which view is laid out and which commands act. Slow steps let waiting events run, so page
 * changes and printing disable the controls first. Closing by whichever route closes the spool,
 * saves the window's place and deletes the spool file, once.
 */
#include "logbook/gpsvwpr.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPrinter>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

#include "logbook/gpsprpr.h"
#include "logbook/printmetrics.h"
#include "logbook/printspool.h"
#include "logbook/spoolrender.h"
#include "platform/print/printers.h"
#include "platform/settings/settingsstore.h"
#include "platform/ui/messagebox.h"
#include "platform/ui/windowkeys.h"
#include "store/numbers.h"
#include "store/state.h"
#include "store/typednumber.h"
#include "texts/printing_texts.h"

namespace bw {

namespace {

const QString kApp = QStringLiteral("GPS");
const QString kSection = QStringLiteral("Print");
// The window's place is stored in twips: 1440 to the inch, which at 96 dots to the inch makes 15
// to a pixel.
constexpr int kTwipsPerPixel = 15;

// Handlers of waiting events run inside this call, in the middle of the caller's work. A step that
// must not be entered again disables its controls before calling it.
void yieldOnce() { QCoreApplication::processEvents(); }

// The hourglass for the length of a busy step.
class BusyCursor {
 public:
  // Qt keeps override cursors on a stack, so each one set must be restored once. Tying the two
  // calls to a scope keeps them paired on early returns and exceptions, and lets busy steps nest.
  BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
  ~BusyCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

gpsvwpr::gpsvwpr(QWidget* parent) : QDialog(parent) {
  setObjectName(QStringLiteral("gpsvwpr"));
  setWindowTitle(QStringLiteral("View Print"));

  panel1_ = new QWidget(this);
  panel1_->setObjectName(QStringLiteral("Panel1"));
  auto* rows = new QVBoxLayout(panel1_);
  rows->setContentsMargins(4, 4, 4, 4);
  auto* bar = new QHBoxLayout;
  bar->setContentsMargins(0, 0, 0, 0);
  rows->addLayout(bar);
  auto button = [this, bar](const char* name, const char* text) {
    auto* b = new QPushButton(QLatin1String(text), panel1_);
    b->setObjectName(QLatin1String(name));
    bar->addWidget(b);
    return b;
  };
  print_ = button("CommandPrint", "&Print");
  setup_ = button("CommandSetup", "&Setup");
  zoom_ = button("CommandZoom", "&Zoom");
  copy_ = button("CommandCopy", "&Copy");
  exit_ = button("CommandExit", "E&xit");
  const char* pageTexts[4] = {"|<", "<", ">", ">|"};
  for (int i = 0; i < 4; ++i) {
    pageButtons_[i] = new QPushButton(QLatin1String(pageTexts[i]), panel1_);
    pageButtons_[i]->setObjectName(QStringLiteral("PageButton(%1)").arg(i));
    // Disabled until EnableControls finds a loaded job of at least two pages.
    pageButtons_[i]->setEnabled(false);
    bar->addWidget(pageButtons_[i]);
    connect(pageButtons_[i], &QPushButton::clicked, this, [this, i] { PageButton_Click(i); });
  }
  lp_ = new QLabel(QStringLiteral("Pages"), panel1_);
  lp_->setObjectName(QStringLiteral("LP"));
  lp_->setMinimumWidth(90);
  // A label has no click signal; eventFilter() turns a press on the page number into LP_Click().
  lp_->installEventFilter(this);
  bar->addWidget(lp_);
  bar->addStretch(1);
  // Without a printer the Print button stays disabled; this says why, on a line of its own
  // under the buttons: at the end of their row a window of half the screen cut it off.
  noPrinter_ = new QLabel(panel1_);
  noPrinter_->setObjectName(QStringLiteral("NoPrinter"));
  noPrinter_->hide();
  rows->addWidget(noPrinter_);
  // A list that could not be laid out on its paper says so before it is printed.
  tooWide_ = new QLabel(panel1_);
  tooWide_->setObjectName(QStringLiteral("TooWide"));
  tooWide_->setWordWrap(true);
  tooWide_->hide();
  rows->addWidget(tooWide_);
  // Idle sits in no layout: place() moves it just past the left edge, out of view. The click
  // handlers give it the focus so that it does not stay on the button just used.
  idle_ = new QPushButton(QStringLiteral("Idle"), this);
  idle_->setObjectName(QStringLiteral("Idle"));

  picParent_ = new QWidget(this);
  picParent_->setObjectName(QStringLiteral("PicParent"));
  picParent_->setAutoFillBackground(true);
  QPalette white = picParent_->palette();
  white.setColor(QPalette::Window, Qt::white);
  picParent_->setPalette(white);
  picVP_ = new QLabel(picParent_);
  picVP_->setObjectName(QStringLiteral("PicVP"));
  picVP_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  picS_ = new QLabel(picParent_);
  picS_->setObjectName(QStringLiteral("PicS"));
  picS_->hide();
  // The filter catches the double click on the shrunk page that leads back to real size.
  picS_->installEventFilter(this);
  picS_->setFrameShape(QFrame::Box);
  vscroll_ = new QScrollBar(Qt::Vertical, this);
  vscroll_->setObjectName(QStringLiteral("VScroll1"));
  hscroll_ = new QScrollBar(Qt::Horizontal, this);
  hscroll_->setObjectName(QStringLiteral("HScroll1"));
  // The bars count millimetres of paper, not pixels. Their range stays empty until SetPageLabel()
  // knows how much of the page is hidden.
  for (QScrollBar* s : {vscroll_, hscroll_}) {
    s->setSingleStep(100);
    s->setRange(0, 0);
  }
  connect(vscroll_, &QScrollBar::valueChanged, this, [this](int v) { VScroll1_Change(v); });
  connect(hscroll_, &QScrollBar::valueChanged, this, [this](int v) { HScroll1_Change(v); });

  connect(print_, &QPushButton::clicked, this, [this] { CommandPrint_Click(); });
  connect(setup_, &QPushButton::clicked, this, [this] { CommandSetup_Click(); });
  connect(zoom_, &QPushButton::clicked, this, [this] { CommandZoom_Click(); });
  connect(copy_, &QPushButton::clicked, this, [this] { CommandCopy_Click(); });
  connect(exit_, &QPushButton::clicked, this, [this] { CommandExit_Click(); });
  Load();
}

// Covers a window that is destroyed without having been closed: the spool is closed, but its file
// is left and no place is saved. After finish() there is nothing more to do.
gpsvwpr::~gpsvwpr() {
  if (loaded_ && !finished_) printing::SpoolClose();
}

// Screen pixels to a millimetre of paper, for showing the page at its real size. 96 dots to the
// inch give 96 / 25.4 = 3.78, which is also the fallback when the screen reports no resolution.
double gpsvwpr::pxPerMmX() const { return (logicalDpiX() > 0 ? logicalDpiX() : 96) / 25.4; }
double gpsvwpr::pxPerMmY() const { return (logicalDpiY() > 0 ? logicalDpiY() : 96) / 25.4; }

// Runs at the end of the constructor, when every widget it touches exists. When the spool cannot
// be reopened loaded_ stays false, and the page, zoom, copy and print commands then return early.
void gpsvwpr::Load() {
  SetTexts_gpsvwpr(this);
  ui::SetWindowButtons(this, nullptr, nullptr);
  place();
  // An empty sheet of the printer's page size, shown until DrawPage() gives the label a page and
  // that page's size.
  picVP_->resize(int(std::lround(printing::PrintPageWidthMm() * pxPerMmX())),
                 int(std::lround(printing::PrintPageHeightMm() * pxPerMmY())));
  BusyCursor busy;
  if (!printing::SpoolReopen()) {
    EnableControls(true);  // no job: no page is shown and nothing can be printed
    return;
  }
  loaded_ = true;
  setWindowTitle(printing::Spool().SpoolPages.Title.trimmed());
  const QString tooWide = printing::ListTooWideNote();
  tooWide_->setText(tooWide);
  tooWide_->setVisible(!tooWide.isEmpty());
  DrawPage(1);
  SetPageLabel();
  EnableControls(true);
}

// Restores the saved place, kept inside the free area of the primary screen. The size is bounded
// first, since the position is then corrected with it.
void gpsvwpr::place() {
  idle_->move(-idle_->width(), 0);
  const QScreen* screen = QGuiApplication::primaryScreen();
  const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
  auto twips = [](const QString& key, double fallback) {
    bool ok = false;
    const double v =
        settings::readNumber(settings::GetSetting(kApp, kSection, key, settings::formatNumber(fallback)), &ok);
    // A saved text that is no number, is not finite or is too large to be a position gives the
    // fallback; 1000 twips become 66 pixels.
    return ok && std::isfinite(v) && std::fabs(v) < 1e7 ? int(v / kTwipsPerPixel) : int(fallback / kTwipsPerPixel);
  };
  int top = twips(QStringLiteral("Top"), 1000), left = twips(QStringLiteral("Left"), 1000);
  // The inner max keeps the upper bound from falling below the lower one on a very small screen,
  // which std::clamp does not allow.
  const int height = std::clamp(twips(QStringLiteral("Height"), area.height() / 2.0 * kTwipsPerPixel), 200,
                                std::max(200, area.height()));
  const int width =
      std::clamp(twips(QStringLiteral("Width"), area.width() / 2.0 * kTwipsPerPixel), 300, std::max(300, area.width()));
  top = std::max(top, 0);
  left = std::max(left, 0);
  // QRect::bottom() is the last row inside the area, hence the + 1. On an area 768 high, a window
  // 384 high saved at 800 would end at 1184, so it moves up to 768 - 384 = 384.
  if (top + height > area.bottom() + 1) top = std::max(0, area.bottom() + 1 - height);
  if (left + width > area.right() + 1) left = std::max(0, area.right() + 1 - width);
  move(left, top);
  resize(width, height);
}

// Draws page n, counted from 1, into a new image and makes it the current page; a number outside
// the job changes nothing. The callers update the label and choose the view.
void gpsvwpr::DrawPage(int n) {
  const printing::SpoolPageTable& t = printing::Spool().SpoolPages;
  if (n < 1 || n > t.PageCount()) return;
  const double px = pxPerMmX(), py = pxPerMmY();
  // The width is shared by the job while each page has its own height. At 96 dots to the inch a
  // page of 210 by 297 mm becomes 794 by 1123 pixels.
  QImage image(std::max(1, int(std::lround(t.PageWidth * px))),
               std::max(1, int(std::lround(t.Pages[size_t(n - 1)].Height * py))), QImage::Format_RGB32);
  // The image's own resolution must match the screen's scale, because fonts given in points are
  // sized by it; without it text and positions would disagree.
  image.setDotsPerMeterX(int(std::lround(px * 1000)));
  image.setDotsPerMeterY(int(std::lround(py * 1000)));
  image.fill(Qt::white);
  page_ = n;
  yieldOnce();
  {
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // Lets the window repaint after every tenth drawn item, so a full page does not freeze it.
    printing::DrawSpoolPage(painter, n, [](int drawn) {
      if (drawn % 10 == 0) yieldOnce();
    });
  }
  // The painter has ended with its scope, so the image is finished before it is kept and shown.
  pageImage_ = image;
  picVP_->setPixmap(QPixmap::fromImage(pageImage_));
  picVP_->resize(pageImage_.size());
}

void gpsvwpr::SetPageLabel() {
  const int count = printing::Spool().SpoolPages.PageCount();
  lp_->setText(shared().texts.WordPage + QString::number(page_) + QStringLiteral(" of ") + QString::number(count));
  lp_->show();
  // The whole-page view has no scroll bars, so their ranges wait until layoutRealSize() calls this
  // again.
  if (whole_) return;
  const double px = pxPerMmX(), py = pxPerMmY();
  // The range is the hidden part in millimetres: a page of 1123 pixels in a view of 400 hides 723,
  // which is 191 mm. If the current value lies beyond a new maximum, the bar lowers it and its
  // signal moves the page along.
  vscroll_->setMaximum(std::max(0, int((picVP_->height() - picParent_->height()) / py)));
  hscroll_->setMaximum(std::max(0, int((picVP_->width() - picParent_->width()) / px)));
  QFont font = printing::PageFont();
  const double letter = QFontMetricsF(font, picVP_).height() / py;
  // A page step is the visible height less one line of text, so the last line read stays in view
  // after the jump.
  vscroll_->setPageStep(std::max(1, int(vscroll_->height() / py - letter)));
  hscroll_->setPageStep(std::max(1, int(hscroll_->width() / px)));
}

// Being enabled is the least each control needs: printing also needs a printer and a loaded job,
// and the page buttons need two pages or more. The note about the missing printer depends on the
// printer alone.
void gpsvwpr::EnableControls(bool on) {
  const bool pages = loaded_ && printing::Spool().SpoolPages.PageCount() >= 2;
  const bool printer = shared().mainwin.PrinterOk;
  for (QPushButton* b : {setup_, zoom_, copy_, exit_}) b->setEnabled(on);
  print_->setEnabled(on && printer && loaded_);
  lp_->setEnabled(on);
  for (QPushButton* b : pageButtons_) b->setEnabled(on && pages);
  noPrinter_->setVisible(!printer);
}

// Every change of page after the first goes through here. The controls are off while the page is
// drawn, because DrawPage() lets events run and a second click could otherwise start another page
// inside this one.
void gpsvwpr::ShowPage(int n) {
  const int count = printing::Spool().SpoolPages.PageCount();
  if (!loaded_ || n < 1 || n > count) return;
  BusyCursor busy;
  lp_->hide();
  EnableControls(false);
  yieldOnce();
  picVP_->hide();
  picS_->hide();
  if (!whole_) {
    vscroll_->show();
    hscroll_->show();
  }
  DrawPage(n);
  SetPageLabel();
  // The shrunk view is made from pageImage_, so it has to be built again after each DrawPage().
  if (whole_)
    buildWholePage();
  else
    picVP_->show();
  EnableControls(true);
}

void gpsvwpr::PageButton_Click(int index) {
  idle_->setFocus();
  const int count = printing::Spool().SpoolPages.PageCount();
  switch (index) {
    case 0:
      // On the first page the two backward buttons do nothing, and on the last page the two
      // forward ones, so the page shown is never drawn again needlessly.
      if (page_ >= 2) ShowPage(1);
      break;
    case 1:
      if (page_ >= 2) ShowPage(page_ - 1);
      break;
    case 2:
      if (page_ < count) ShowPage(page_ + 1);
      break;
    case 3:
      if (page_ < count) ShowPage(count);
      break;
    default:
      break;
  }
}

void gpsvwpr::LP_Click() {
  idle_->setFocus();
  const int count = printing::Spool().SpoolPages.PageCount();
  // The filter hears presses before the label could drop them for being disabled, so the enabled
  // state is checked here too; this keeps the box away while a page is being drawn.
  if (!loaded_ || count < 2 || !lp_->isEnabled()) return;
  const QString prompt = printtexts::PageBoxPrompt(count);
  QString answer;
  if (auto& box = printing::Hooks().inputBox) {
    answer = box(printtexts::PageBoxTitle(), prompt, QString::number(page_));
  } else {
    bool ok = false;
    answer =
        QInputDialog::getText(this, printtexts::PageBoxTitle(), prompt, QLineEdit::Normal, QString::number(page_), &ok);
    if (!ok) answer.clear();
  }
  // An empty answer is the box cancelled; any other text is a page of the job or is named.
  if (answer.trimmed().isEmpty()) return;
  const NumberRange pages{1, double(count), true};
  const auto n = TypedNumberIn(answer, pages);
  if (!n) {
    ui::ShowMessage(TypedNumberRefusalText(printtexts::PageBoxTitle(), pages), ui::Icon::Exclamation);
    return;
  }
  if (int(*n) != page_) ShowPage(int(*n));
}

// Places the button panel on top, the bars at the right and bottom edges and the page view in the
// rest. The page goes back to where the bars stand, and SetPageLabel() comes last because it
// measures the sizes set here.
void gpsvwpr::layoutRealSize() {
  const int top = panel1_->sizeHint().height();
  panel1_->setGeometry(0, 0, width(), top);
  const int vw = vscroll_->sizeHint().width(), hh = hscroll_->sizeHint().height();
  picParent_->setGeometry(0, top, std::max(1, width() - vw), std::max(1, height() - top - hh));
  vscroll_->setGeometry(width() - vw, top, vw, std::max(1, height() - top - hh));
  hscroll_->setGeometry(0, height() - hh, std::max(1, width() - vw), hh);
  picVP_->move(-int(hscroll_->value() * pxPerMmX()), -int(vscroll_->value() * pxPerMmY()));
  if (loaded_) SetPageLabel();
}

// Fits the page to the window's height, with 2 mm free above and below, and centres it. Only the
// height is fitted, the width follows from the page's proportions.
void gpsvwpr::buildWholePage() {
  const int top = panel1_->sizeHint().height();
  picParent_->setGeometry(0, top, width(), std::max(1, height() - top));
  const int margin = int(std::lround(2 * pxPerMmY()));
  const int h = std::max(1, picParent_->height() - 2 * margin);
  const int sourceH = std::max(1, pageImage_.height());
  // For a page of 794 by 1123 pixels and a height of 500 this gives 397000 / 1123 = 353 pixels.
  // The max calls keep both sides at one pixel or more in a tiny window.
  const int w = std::max(1, int(std::lround(double(h) * pageImage_.width())) / sourceH);
  wholeImage_ = pageImage_.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  picS_->setPixmap(QPixmap::fromImage(wholeImage_));
  picS_->setGeometry((picParent_->width() - w) / 2, margin, w, h);
  picS_->show();
  picS_->raise();
}

// Switches between real size and the whole page. The shrunk page is scaled from pageImage_, so
// neither direction draws the page again.
void gpsvwpr::CommandZoom_Click() {
  idle_->setFocus();
  if (!loaded_) return;
  BusyCursor busy;
  zoom_->setEnabled(false);
  yieldOnce();
  vscroll_->setValue(1);
  hscroll_->setValue(1);
  if (!whole_) {
    picVP_->hide();
    vscroll_->hide();
    hscroll_->hide();
    buildWholePage();
    whole_ = true;
  } else {
    // The flag must be cleared before the layout: SetPageLabel(), called from there, sets the
    // scroll ranges only outside the whole-page view.
    whole_ = false;
    layoutRealSize();
    vscroll_->show();
    hscroll_->show();
    yieldOnce();
    picS_->hide();
    picVP_->show();
  }
  zoom_->setEnabled(true);
}

QImage gpsvwpr::shownImage() const { return whole_ ? wholeImage_ : pageImage_; }

// Copies what is on view: the page at real size, or the shrunk image in the whole-page view.
void gpsvwpr::CommandCopy_Click() {
  idle_->setFocus();
  if (!loaded_) return;
  BusyCursor busy;
  yieldOnce();
  QApplication::clipboard()->setImage(shownImage());
}

void gpsvwpr::CommandSetup_Click() {
  idle_->setFocus();
  // A cancelled or failed set-up ends here, without a note about the paper.
  if (!printing::ShowPrinterSetup(this)) return;
  // The pages stay as they were laid out, and are shown and printed so; the user learns
  // when the paper set up is another one.
  if (const QString note = printing::OtherPaperNote(); !note.isEmpty()) ui::ShowMessage(note, ui::Icon::Information);
}

void gpsvwpr::CommandPrint_Click() {
  idle_->setFocus();
  if (!loaded_ || !shared().mainwin.PrinterOk) return;
  const int count = printing::Spool().SpoolPages.PageCount();
  QPrinter& printer = printing::JobPrinter();
  bool accepted = false;
  try {
    // The dialog starts at the default printer, and its choice becomes the default.
    print::SelectPrinter(printer, print::DefaultPrinterName());
    // The printer object is shared by the jobs, so a range left from an earlier one is cleared
    // before the dialog opens.
    printer.setFromTo(0, 0);
    printer.setPrintRange(QPrinter::AllPages);
    accepted = print::PrintDialog(printer, this, 1, std::max(1, count));
    if (accepted) print::SetDefaultPrinterName(print::PrinterNameOf(printer));
  } catch (...) {
    accepted = false;
  }
  if (!accepted) return;
  int first = 1, last = count;
  if (printer.printRange() == QPrinter::PageRange || printer.fromPage() > 0) {
    first = printer.fromPage();
    // An end page of 0 means up to the last one.
    last = printer.toPage() > 0 ? printer.toPage() : count;
  }
  // With 5 pages, 3 to 9 becomes 3 to 5, and 4 to 2 becomes page 4 alone, as the end is never
  // placed before the start.
  first = std::clamp(first, 1, count);
  last = std::clamp(last, first, count);
  // The page range is ours to print; the driver only makes the copies.
  printer.setFromTo(0, 0);
  printer.setPrintRange(QPrinter::AllPages);

  BusyCursor busy;
  EnableControls(false);
  yieldOnce();
  printing::SpoolJob& s = printing::Spool();
  // The run takes its copies and page range from the job, so they are set before it is created.
  s.SpoolCopies = std::max(1, printer.copyCount());
  s.SpoolFirstPage = first;
  s.SpoolLastPage = last;
  {
    gpsprpr run(this);
    if (run.jobLoaded())
      run.exec();
    else
      ui::ShowMessage(printtexts::SpoolMissing(), ui::Icon::Exclamation);
  }
  // The run left the job open for reading; should it not have, the pages are read again.
  if (!printing::SpoolFileOpen() && !printing::SpoolReopen()) loaded_ = false;
  EnableControls(true);
  idle_->setFocus();
}

void gpsvwpr::CommandExit_Click() {
  idle_->setFocus();
  close();
}

void gpsvwpr::VScroll1_Change(int value) { picVP_->move(picVP_->x(), -int(value * pxPerMmY())); }
void gpsvwpr::HScroll1_Change(int value) { picVP_->move(-int(value * pxPerMmX()), picVP_->y()); }

// Reached from both closeEvent() and done(), which can follow one another in a single close; the
// flag makes the second call do nothing. The spool is closed before its file is deleted.
void gpsvwpr::finish() {
  if (finished_) return;
  finished_ = true;
  printing::SpoolClose();
  // A minimised or maximised window has no size worth restoring, so the place saved earlier stays.
  if (!isMinimized() && !isMaximized()) {
    settings::SaveSetting(kApp, kSection, QStringLiteral("Top"), QString::number(y() * kTwipsPerPixel));
    settings::SaveSetting(kApp, kSection, QStringLiteral("Left"), QString::number(x() * kTwipsPerPixel));
    settings::SaveSetting(kApp, kSection, QStringLiteral("Height"), QString::number(height() * kTwipsPerPixel));
    settings::SaveSetting(kApp, kSection, QStringLiteral("Width"), QString::number(width() * kTwipsPerPixel));
  }
  printing::SpoolDeleteFile();
}

void gpsvwpr::closeEvent(QCloseEvent* e) {
  finish();
  QDialog::closeEvent(e);
}

// Escape ends a dialog through here without a close event, so the clean-up is needed in both
// places.
void gpsvwpr::done(int r) {
  finish();
  QDialog::done(r);
}

void gpsvwpr::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  if (whole_)
    buildWholePage();
  else
    layoutRealSize();
}

// True ends the handling of an event used here; everything else goes on to QDialog.
bool gpsvwpr::eventFilter(QObject* watched, QEvent* event) {
  if (watched == lp_ && event->type() == QEvent::MouseButtonPress) {
    LP_Click();
    return true;
  }
  if (watched == picS_ && event->type() == QEvent::MouseButtonDblClick) {
    CommandZoom_Click();
    return true;
  }
  return QDialog::eventFilter(watched, event);
}

}  // namespace bw

namespace bw::printing {

// A hook, when set, takes the place of the window. Without a readable job the window is never run,
// so its own clean-up does not happen and the spool file is deleted here.
void SpoolShowPreview() {
  if (auto& hook = Hooks().showPreview) {
    hook();
    return;
  }
  gpsvwpr preview(QApplication::activeWindow());
  if (!preview.jobLoaded()) {
    ui::ShowMessage(printtexts::SpoolMissing(), ui::Icon::Exclamation);
    SpoolDeleteFile();
    return;
  }
  preview.exec();
}

}  // namespace bw::printing
