#pragma once
// `gpsuwps` ("Upload waypoints"): sends the waypoints of the chosen groups and types out of
// the NMEA output port as waypoint sentences (the layouts of section "GPWPL", set up in
// `gpswpl`), one sentence per waypoint with a pause after each, and closes when done.
// Modal; it speaks no protocol and waits for no answer.
#include <QDialog>
#include <functional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace bw {

class gpsuwps : public QDialog {
  Q_OBJECT
 public:
  explicit gpsuwps(QWidget* parent = nullptr);
  ~gpsuwps() override;

  void Command1_Click();  // Setup
  void Command2_Click();  // Cancel
  void Command3_Click();  // OK: send

  int UploadChannel() const { return uploadChannel_; }
  const QString& UploadSql() const { return uploadSql_; }
  bool sending() const { return sending_; }

  void reject() override;

  // The pause after a sentence blocks the thread; tests record it instead.
  using Pause = std::function<void(int ms)>;
  static void setPause(Pause pause);

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void Form_Unload();

  QListWidget* List1;
  QListWidget* List2;
  QLabel* Label1;
  QLabel* Label2;
  QProgressBar* ProgressBar1;
  QPushButton* Command1;
  QPushButton* Command2;
  QPushButton* Command3;
  int uploadChannel_ = 0;
  QString uploadSql_;
  bool sending_ = false;
  bool unloaded_ = false;
};

}  // namespace bw
