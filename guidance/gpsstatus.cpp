#include "guidance/gpsstatus.h"

#include <QCloseEvent>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QTimer>

#include "geodesy/windowfields.h"
#include "guidance/instrumentvalues.h"
#include "nmea/readings.h"
#include "platform/ui/windowkeys.h"
#include "store/nightcues.h"
#include "store/setup/setupwidgets.h"
#include "store/state.h"
#include "texts/instrumenttexts.h"

namespace bw {

namespace {
constexpr double kTwips = 15;
constexpr int kPlotSide = 3040;                             // twips: the horizon circle and a margin round it
constexpr int kBarLeft = 8, kBarStep = 22, kBarWidth = 16;  // pixels
}  // namespace

SkyPlot::SkyPlot(QWidget* parent) : QWidget(parent) {
  setObjectName(QStringLiteral("Picture1"));
  setAutoFillBackground(true);
  // By role, not a copy of the colour, so that it follows the night screen.
  setBackgroundRole(QPalette::ToolTipBase);
}

void SkyPlot::setMarkers(std::vector<Marker> markers) {
  markers_ = std::move(markers);
  update();
}

void SkyPlot::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  const QColor ink = palette().color(QPalette::ToolTipText);
  p.scale(1 / kTwips, 1 / kTwips);
  p.setPen(QPen(ink, kTwips));
  p.setBrush(Qt::NoBrush);
  p.drawEllipse(QPointF(SkyCentreX, SkyCentreY), SkyRadius, SkyRadius);
  p.setPen(QPen(ink, kTwips, Qt::DotLine));
  p.drawEllipse(QPointF(SkyCentreX, SkyCentreY), SkyRadius / 2, SkyRadius / 2);
  p.setPen(QPen(ink, kTwips));
  for (const Marker& m : markers_) {
    p.setBrush(m.tracked ? QBrush(Qt::black) : QBrush(Qt::NoBrush));
    p.drawEllipse(QPointF(m.x, m.y), 50, 50);
  }
  p.resetTransform();
  QFont f = font();
  f.setPixelSize(10);
  p.setFont(f);
  p.setPen(ink);
  for (const Marker& m : markers_) {
    // The number with a blank where a minus sign would stand.
    const QString text = (m.prn < 0 ? QString() : QStringLiteral(" ")) + QString::number(m.prn);
    p.drawText(QRectF((m.x + 50) / kTwips, (m.y + 50) / kTwips, 30, 12), Qt::AlignLeft | Qt::AlignTop, text);
  }
}

gpsstatus::gpsstatus(QWidget* parent)
    : QWidget(parent),
      fixstatus_(new QLabel(this)),
      pdop_(new QLabel(this)),
      hdop_(new QLabel(this)),
      vdop_(new QLabel(this)),
      sky_(new SkyPlot(this)),
      timer1_(new QTimer(this)) {
  setObjectName(QStringLiteral("gpsstatus"));
  setup::SetWindowHelp(this, 1109);
  SetMainMenuEnabled(QStringLiteral("w_status"), false);

  sky_->setGeometry(6, 6, int(kPlotSide / kTwips), int(kPlotSide / kTwips));
  const int right = 6 + int(kPlotSide / kTwips) + 10;
  const char* captions[4][2] = {{"Label1", "Fix"}, {"Label2", "PDOP"}, {"Label3", "HDOP"}, {"Label4", "VDOP"}};
  QLabel* values[4] = {fixstatus_, pdop_, hdop_, vdop_};
  const char* valueNames[4] = {"fixstatus", "pdop", "hdop", "vdop"};
  for (int r = 0; r < 4; ++r) {
    auto* c = new QLabel(QLatin1String(captions[r][1]), this);
    c->setObjectName(QLatin1String(captions[r][0]));
    c->setGeometry(right, 10 + r * 24, 40, 20);
    values[r]->setObjectName(QLatin1String(valueNames[r]));
    values[r]->setGeometry(right + 42, 10 + r * 24, 96, 20);
  }
  // The bar area: six white guide lines 120 twips apart above the common base line.
  const int base = int(kBarBase / kTwips);
  const int areaWidth = kBarLeft + kBars * kBarStep;
  for (int k = 1; k <= 6; ++k) {
    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("Line%1").arg(k));
    line->setAutoFillBackground(true);
    KeepShownColour(line, Qt::white);
    line->setGeometry(kBarLeft - 2, int((kBarBase - k * 120) / kTwips), areaWidth - kBarLeft, 1);
  }
  for (int i = 0; i < kBars; ++i) {
    auto* bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("svbar(%1)").arg(i));
    bar->setFrameShape(QFrame::Box);
    bar->setAutoFillBackground(true);
    KeepShownColour(bar, QColor(0, 0, 160));
    bar->setGeometry(kBarLeft + i * kBarStep, base, kBarWidth, 0);
    bar->hide();
    bars_[size_t(i)] = bar;
    auto* nr = new QLabel(this);
    nr->setObjectName(QStringLiteral("svnr(%1)").arg(i));
    nr->setFrameShape(QFrame::Box);
    nr->setAlignment(Qt::AlignCenter);
    QFont f = nr->font();
    f.setPixelSize(9);
    nr->setFont(f);
    nr->setGeometry(kBarLeft + i * kBarStep - 2, base + 2, kBarWidth + 4, 14);
    numbers_[size_t(i)] = nr;
  }
  SetTexts_gpsstatus(this);
  ui::SetWindowButtons(this, nullptr, nullptr);
  setFixedSize(std::max(right + 142, areaWidth + 8), base + 22);

  timer1_->setObjectName(QStringLiteral("Timer1"));
  timer1_->setInterval(1000);
  connect(timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  timer1_->start();
}

gpsstatus::~gpsstatus() {
  if (!unloaded_) Unload();
}

void gpsstatus::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  UseFixedDialogFrame(this);
}

void gpsstatus::Timer1_Timer() {
  // The receiver's report of now, the fix by its GSA and the sky by its GSV: once one stops
  // (a GPS cut, the input stopped, a source that sends the other alone) its part of the
  // window empties rather than show the last report as the present one.
  const Readings now;
  const std::optional<SatelliteFixStatus> fix = now.SatelliteFix();
  fixstatus_->setText(fix ? FixStatusText(fix->fixMode, fix->fixType) : QString());
  hdop_->setText(fix ? InvariantText(fix->hdop) : QString());
  pdop_->setText(fix ? InvariantText(fix->pdop) : QString());
  vdop_->setText(fix ? InvariantText(fix->vdop) : QString());

  const std::optional<SatelliteSky> current = now.Sky();
  const SatelliteSky sky = current.value_or(SatelliteSky{});
  // Without a sky of now no satellite of an earlier one is numbered either.
  if (!current)
    for (QLabel* number : numbers_) number->clear();
  std::vector<SkyPlot::Marker> markers;
  const int shown = VisibleSatelliteSlots(sky);
  for (int i = 0; i < shown; ++i) {
    const SatelliteRecord& s = sky.satellites[size_t(i)];
    QFrame* bar = bars_[size_t(i)];
    if (s.Prn == 0) {
      bar->hide();  // its number box keeps its text
      continue;
    }
    numbers_[size_t(i)]->setText(QString::number(s.Prn));
    const DialPoint at = SkyPoint(float(s.Elevation), s.Azimuth, sky_->SkyCentreX, sky_->SkyCentreY, sky_->SkyRadius);
    markers.push_back({at.x, at.y, int(s.Prn), s.Snr >= 1});
    // Every bar stands on the same base line; SNR x 6 twips high.
    const int height = int(std::max(0, int(s.Snr)) * 6 / kTwips);
    const int base = int(kBarBase / kTwips);
    bar->setGeometry(bar->x(), base - height, bar->width(), height);
    bar->show();
  }
  for (int i = shown; i < kBars; ++i) bars_[size_t(i)]->hide();
  sky_->setMarkers(std::move(markers));
}

void gpsstatus::closeEvent(QCloseEvent* event) {
  if (!unloaded_) Unload();
  QWidget::closeEvent(event);
}

void gpsstatus::Unload() {
  unloaded_ = true;
  timer1_->stop();
  SetMainMenuEnabled(QStringLiteral("w_status"), true);
}

}  // namespace bw
