/*
 * Shows the received and discarded counts of 22 sentence slots and refreshes them every second
 * from the shared navigation state. It only reads the counts. The window disables the `c_show`
 * menu entry while it is open; Unload enables it again and stops the timer, once, whether the
 * window is closed or destroyed first.
 */
#include "nmea/gpsnmea.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QTimer>

#include "platform/ui/windowkeys.h"
#include "store/state.h"

namespace bw {

namespace {

// Row k shows the counts of slot k, so the order here must be that of the slots in SentenceCount
// and SentenceErrors.
const char* const kRowNames[gpsnmea::kRows] = {"DBS", "DBT", "GGA", "GLL", "GSA", "GSV", "HDM", "HDT",
                                               "HSC", "MMB", "MTW", "RMA", "RMB", "RMC", "RSD", "TLL",
                                               "TTM", "VHW", "VLW", "VTG", "VWR", "ZDA"};

QLabel* label(QWidget* parent, const QString& name, const QString& text, Qt::Alignment align = Qt::AlignLeft) {
  auto* l = new QLabel(text, parent);
  l->setObjectName(name);
  l->setAlignment(align | Qt::AlignVCenter);
  return l;
}

}  // namespace

gpsnmea::gpsnmea(QWidget* parent) : QWidget(parent), timer1_(new QTimer(this)) {
  setObjectName(QStringLiteral("gpsnmea"));
  ui::SetWindowButtons(this, nullptr, nullptr);
  setWindowTitle(QStringLiteral("NMEA status"));
  auto* g = new QGridLayout(this);
  g->setHorizontalSpacing(14);
  g->setVerticalSpacing(2);
  constexpr int kPerColumn = kRows / 2;
  // Two columns of eleven rows, each headed by its own three captions.
  const char* headers[2][3] = {{"Label4", "Label5", "Label6"}, {"Label7", "Label8", "Label9"}};
  const char* headerTexts[3] = {"Sentence", "Received", "Discarded"};
  for (int c = 0; c < 2; ++c)
    for (int h = 0; h < 3; ++h)
      g->addWidget(label(this, QLatin1String(headers[c][h]), QLatin1String(headerTexts[h]),
                         h == 0 ? Qt::AlignLeft : Qt::AlignRight),
                   0, c * 4 + h);
  // Grid column 3 lies empty between the two halves, which use columns 0 to 2 and 4 to 6.
  g->setColumnMinimumWidth(3, 20);
  for (int k = 0; k < kRows; ++k) {
    // For k = 13, RMC, the division by 11 gives 1 and so grid column 4, and the remainder 2 gives
    // row 3, below the header in row 0.
    const int column = (k / kPerColumn) * 4;
    const int row = 1 + k % kPerColumn;
    g->addWidget(label(this, QStringLiteral("Label1(%1)").arg(k), QLatin1String(kRowNames[k])), row, column);
    received_[size_t(k)] = label(this, QStringLiteral("Label2(%1)").arg(k), QStringLiteral("0"), Qt::AlignRight);
    discarded_[size_t(k)] = label(this, QStringLiteral("Label3(%1)").arg(k), QStringLiteral("0"), Qt::AlignRight);
    g->addWidget(received_[size_t(k)], row, column + 1);
    g->addWidget(discarded_[size_t(k)], row, column + 2);
  }

  shared().mainwin.menu(QStringLiteral("c_show")).enabled = false;
  SetTexts_gpsnmea(this);
  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  timer1_->start();
  // Fills the rows at once; otherwise they would show 0 until the first tick.
  Timer1_Timer();
}

gpsnmea::~gpsnmea() {
  if (!unloaded_) Unload();
}

void gpsnmea::Timer1_Timer() {
  const NavigationState& n = shared().nav;
  // Row k is sentence slot k; the slot of DBS also counts DBK.
  for (int k = 0; k < kRows; ++k) {
    received_[size_t(k)]->setText(QString::number(n.SentenceCount[size_t(k)]));
    discarded_[size_t(k)]->setText(QString::number(n.SentenceErrors[size_t(k)]));
  }
}

void gpsnmea::closeEvent(QCloseEvent* event) {
  // Closing a widget does not by itself destroy it, so the timer is stopped here and not left to
  // the destructor.
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

void gpsnmea::Unload() {
  unloaded_ = true;
  timer1_->stop();
  shared().mainwin.menu(QStringLiteral("c_show")).enabled = true;
}

}  // namespace bw
