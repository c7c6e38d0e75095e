// The packet handler on a real transfer window reached by its controls' names.
#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>

#include "exchange/garminframe.h"
#include "garmin_test_support.h"

namespace bw {
namespace {

using test::Hex;

// A transfer window as the download windows build it.
class TransferWindow : public QWidget {
  Q_OBJECT
 public:
  TransferWindow() {
    gps->setObjectName(QStringLiteral("LabelGPS"));
    wp->setObjectName(QStringLiteral("LabelWP"));
    bar->setObjectName(QStringLiteral("ProgressBar1"));
    timer->setObjectName(QStringLiteral("Timer1"));
    timer->start(5000);
  }
  Q_INVOKABLE void TransferComplete() { ++completes; }

  QLabel* gps = new QLabel(this);
  QLabel* wp = new QLabel(this);
  QProgressBar* bar = new QProgressBar(this);
  QTimer* timer = new QTimer(this);
  int completes = 0;
};

void Handle(uint8_t id, const QByteArray& data) {
  QByteArray p;
  p.append(char(id));
  p.append(char(data.size()));
  p.append(data);
  exchange::GarminHandlePacket(p + char(exchange::GarminChecksum(p)));
}

TEST(GarminWindow, HandlerDrivesTheWindowByControlName) {
  test::GarminLinkFixture f;
  exchange::SetGarminTransferView(nullptr);  // the real lookup
  QWidget other;
  exchange::SetActiveChildWindowProvider([&other]() -> QWidget* { return &other; });
  auto window = std::make_unique<TransferWindow>();
  exchange::SetGarminTransferWindow(window.get());  // the window that started the transfer wins

  Handle(255, Hex("0700"
                  "2c01") +
                  QByteArray("GPS 45\0", 7));
  EXPECT_EQ(window->gps->text(), QStringLiteral("ID: 7, Ver: 3.00\r\nGPS 45\r\n"));
  EXPECT_FALSE(window->timer->isActive());
  Handle(27, Hex("0100"));
  const QByteArray d100 = QByteArray("ONE   ") + QByteArray(12, '\0') + QByteArray(40, ' ');
  Handle(35, d100);
  Handle(35, d100);  // one more than announced: the bar grows instead of stalling
  EXPECT_EQ(window->bar->value(), 2);
  EXPECT_EQ(window->wp->text(), QStringLiteral("ONE    (2/2)"));
  Handle(12, Hex("0700"));
  EXPECT_EQ(window->completes, 1);

  // Once the window is gone the handler finds the active child window, without controls.
  window.reset();
  Handle(12, Hex("0700"));
  exchange::SetActiveChildWindowProvider({});
}

}  // namespace
}  // namespace bw

#include "garmin_window_test.moc"
