// Makes the pictures and sounds the program ships: the two pictures of the start window
// (splash.jpg, logo.jpg) and the default alarm and greeting sounds. Everything is drawn or
// synthesised here, so nothing is fetched from outside. Run by the build.
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 22050;

// One tone: frequency sweep from f0 to f1 over the length, with short fades so it does not click.
struct Tone {
  double f0, f1, seconds, volume;
};

bool writeWav(const QString& path, const std::vector<Tone>& tones, double gapSeconds) {
  std::vector<int16_t> samples;
  for (const Tone& t : tones) {
    const int n = static_cast<int>(t.seconds * kRate);
    const int fade = kRate / 100;
    double phase = 0;
    for (int i = 0; i < n; ++i) {
      const double f = t.f0 + (t.f1 - t.f0) * i / n;
      phase += 2 * M_PI * f / kRate;
      double env = 1.0;
      if (i < fade) env = double(i) / fade;
      if (n - i < fade) env = double(n - i) / fade;
      samples.push_back(static_cast<int16_t>(std::lround(32767 * t.volume * env * std::sin(phase))));
    }
    samples.insert(samples.end(), static_cast<size_t>(gapSeconds * kRate), 0);
  }
  QByteArray out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.append(char((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint16_t v) {
    out.append(char(v & 0xff));
    out.append(char(v >> 8));
  };
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  out.append("RIFF");
  u32(36 + dataBytes);
  out.append("WAVEfmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.append("data");
  u32(dataBytes);
  for (int16_t s : samples) u16(static_cast<uint16_t>(s));
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(out) == out.size();
}

void drawSea(QPainter& p, const QRect& r) {
  // A pale sky, so the start window's black text reads well over it, and a dark sea below.
  QLinearGradient sky(r.topLeft(), r.bottomLeft());
  sky.setColorAt(0, QColor(236, 244, 250));
  sky.setColorAt(0.58, QColor(178, 208, 232));
  sky.setColorAt(0.6, QColor(40, 92, 140));
  sky.setColorAt(1, QColor(12, 40, 72));
  p.fillRect(r, sky);
  p.setPen(QPen(QColor(255, 255, 255, 60), 2));
  for (int k = 0; k < 6; ++k) {
    QPainterPath wave;
    const double y = r.height() * (0.62 + 0.06 * k);
    wave.moveTo(0, y);
    for (int x = 0; x <= r.width(); x += 8) wave.lineTo(x, y + 4 * std::sin((x + 37 * k) / 23.0));
    p.drawPath(wave);
  }
  // A sail on the horizon.
  QPainterPath sail;
  const double bx = r.width() * 0.72, by = r.height() * 0.6;
  sail.moveTo(bx, by);
  sail.lineTo(bx, by - r.height() * 0.22);
  sail.lineTo(bx + r.width() * 0.08, by);
  sail.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(245, 245, 240));
  p.drawPath(sail);
  p.setBrush(QColor(40, 40, 40));
  p.drawRect(QRectF(bx - r.width() * 0.03, by, r.width() * 0.14, r.height() * 0.02));
}

bool writePicture(const QString& path, const QSize& size, const QString& title) {
  QImage image(size, QImage::Format_RGB32);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing);
  drawSea(p, image.rect());
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(size.height() / 9);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(20, 50, 90));
  if (!title.isEmpty())
    p.drawText(QRect(0, size.height() / 12, size.width(), size.height() / 4), Qt::AlignHCenter | Qt::AlignVCenter,
               title);
  p.end();
  return image.save(path, "JPG", 90);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: bw_makeshare <output folder>\n");
    return 2;
  }
  const QDir out(QString::fromLocal8Bit(argv[1]));
  if (!QDir().mkpath(out.path())) return 1;
  bool ok = true;
  // The start window is 497 x 398 pixels.
  // The start window lays its own texts over the upper part: no title there.
  ok &= writePicture(out.filePath(QStringLiteral("splash.jpg")), QSize(497, 398), QString());
  ok &= writePicture(out.filePath(QStringLiteral("logo.jpg")), QSize(160, 120), QStringLiteral("Brimwave"));
  ok &= writeWav(out.filePath(QStringLiteral("WELCOME.WAV")),
                 {{523, 523, 0.15, 0.4}, {659, 659, 0.15, 0.4}, {784, 784, 0.3, 0.4}}, 0.02);
  ok &= writeWav(out.filePath(QStringLiteral("GOODBYE.WAV")),
                 {{784, 784, 0.15, 0.4}, {659, 659, 0.15, 0.4}, {523, 523, 0.3, 0.4}}, 0.02);
  // Alarms: loud, short and unlike each other, so a sailor tells them apart below deck.
  ok &= writeWav(out.filePath(QStringLiteral("ANCHOR.WAV")),
                 {{880, 880, 0.25, 0.9}, {880, 880, 0.25, 0.9}, {880, 880, 0.25, 0.9}}, 0.12);
  ok &= writeWav(out.filePath(QStringLiteral("APPROACH.WAV")), {{600, 1200, 0.4, 0.8}, {600, 1200, 0.4, 0.8}}, 0.1);
  ok &=
      writeWav(out.filePath(QStringLiteral("PROXIM.WAV")),
               {{1000, 1000, 0.12, 0.9}, {750, 750, 0.12, 0.9}, {1000, 1000, 0.12, 0.9}, {750, 750, 0.12, 0.9}}, 0.03);
  if (!ok) std::fprintf(stderr, "bw_makeshare: cannot write into %s\n", argv[1]);
  return ok ? 0 : 1;
}
