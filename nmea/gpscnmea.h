#pragma once
// The sentence filter set-up `gpscnmea`: six talker ids, and for each talker which of
// the 23 known sentences are taken as input and which are repeated to the NMEA output
// channel, with an "All NMEA" switch per talker. Ok changes the filter tables in memory,
// which the dispatcher reads for its next line.
#include <QDialog>
#include <array>

#include "texts/comm_texts.h"

class QCheckBox;
class QLineEdit;
class QStackedWidget;
class QTabBar;

namespace bw {

class gpscnmea : public QDialog {
  Q_OBJECT
 public:
  static constexpr int kSlotsPerPage = 22;  // the 22 sentence boxes; DPT has its own box

  explicit gpscnmea(QWidget* parent = nullptr);

  void Command1_Click();  // Ok: checks the ids, stores and closes
  void Command2_Click();  // Cancel
  void allnmea_Click(int talker);
  void TabStrip1_Click();

  void reject() override;

 private:
  QWidget* buildPage(int t);
  void Load();

  QTabBar* tabs_;
  QStackedWidget* stack_;
  std::array<QLineEdit*, 6> idin_{};
  std::array<QCheckBox*, 6> allnmea_{};
  std::array<QCheckBox*, 6> dptIn_{}, dptOut_{};
  std::array<QCheckBox*, 6 * kSlotsPerPage> nmeain_{}, nmeaout_{};
};

}  // namespace bw
