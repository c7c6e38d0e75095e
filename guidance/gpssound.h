#pragma once
// The sound set-up `gpssound` ("Sound setup"): sounds on or off and the five sound files.
// A child of the main window with a fixed dialog border, one instance. Ok stores what is
// shown; every player reads the new values the next time it plays. The window plays
// nothing itself.
#include <QWidget>
#include <array>
#include <functional>

#include "texts/alarm_texts.h"

class QCheckBox;
class QLineEdit;

namespace bw {

class gpssound : public QWidget {
  Q_OBJECT
 public:
  explicit gpssound(QWidget* parent = nullptr);
  ~gpssound() override;

  void Command1_Click();  // Ok
  void Command2_Click();  // Cancel
  // The browse button of field i (0 welcome .. 4 proximity): the chosen file, or empty
  // when cancelled.
  void browse(int field);

  // The file dialog: returns the chosen file's full path, or an empty text on Cancel.
  // Tests replace it.
  using FileChooser = std::function<QString(QWidget* parent)>;
  static void setFileChooser(FileChooser chooser);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QString ChooseSoundFile();
  void Unload();

  QCheckBox* sound_;
  std::array<QLineEdit*, 5> fields_{};
  bool unloaded_ = false;
};

}  // namespace bw
