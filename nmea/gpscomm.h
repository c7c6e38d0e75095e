#pragma once
// The communication set-up `gpscomm`: the number of serial channels (one to four), the
// line settings of each, which channel carries the NMEA output and which the autopilot
// sentences, and which device each COM port number opens. Ok changes the settings in
// memory (and the port map); Cancel leaves everything, channels added or deleted
// included, as it was.
#include <QDialog>
#include <QString>
#include <array>

#include "nmea/commsetup.h"
#include "texts/comm_texts.h"

class QCheckBox;
class QComboBox;
class QRadioButton;
class QStackedWidget;
class QTabBar;

namespace bw {

class gpscomm : public QDialog {
  Q_OBJECT
 public:
  explicit gpscomm(QWidget* parent = nullptr);
  ~gpscomm() override;

  void Command1_Click();  // Ok: validates and stores
  void Command2_Click();  // Cancel
  void Command3_Click();  // Add a channel
  void Command4_Click();  // Delete the last channel
  void TabStrip1_Click();

  int channelCount() const;
  // What the pages show now.
  nmea::CommSetup pages() const;

  void reject() override;

 private:
  struct Page {
    QComboBox* baudrate;
    QRadioButton *parityno, *parityeven, *parityodd, *bits7, *bits8, *stopbits1, *stopbits2;
    std::array<QRadioButton*, 4> port;
    std::array<QRadioButton*, 3> hand;
    QCheckBox *nmeaoutput, *autopilot;
    QComboBox* device;
  };
  QWidget* buildPage(int i);
  void Load();
  void outputBox_Click(QCheckBox* clicked, bool nmeaOutput);
  void showDeviceOf(int page);
  void deviceEdited(int page, const QString& text);
  void finish(int result);

  QTabBar* tabs_;
  QStackedWidget* stack_;
  std::array<Page, 4> pages_{};
  // The device of each COM port number as edited here; written to the port map on Ok.
  std::array<QString, 4> devices_;
  bool finished_ = false;
};

}  // namespace bw
