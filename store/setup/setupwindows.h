#pragma once
// The setup windows of the settings:
//   gpssetup  navigation set-up on three tabs (modal from s_navigation)
//   gpsdev    the compass deviation table (a child window of the main frame)
//   gpscolor  the colours and widths of the chart's nine pens (modeless)
//   gpsstool  the toolbar's buttons (modal)
//   gpsstat   the status bar's panels (modal)
//   gpsgset   the three history graphs (modal)
// Each loads the current mirrors when it is built and stores nothing until its OK has
// passed every check; Cancel stores nothing.
#include <QColor>
#include <QDialog>
#include <QWidget>
#include <array>
#include <vector>

#include "store/setup/setuplogic.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QTabWidget;

namespace bw {

class gpssetup : public QDialog {
  Q_OBJECT
 public:
  explicit gpssetup(QWidget* parent = nullptr);
  ~gpssetup() override;

  void Command1_Click();  // Ok: checks, then stores everything at once and closes
  void Command2_Click();  // Cancel
  void Command3_Click();  // the icon file dialog
  void EditCrosshairColor_Click();
  void scalemin_Click();
  void scaleplus_Click();
  void Check1_Click();
  void oldcursor_Click();
  void grid_Click(int index);
  void units_Click(int option);  // 0 nm, 1 sm, 2 km
  void EditMargin_Validate();
  void EditAutoScroll_Validate();
  int SelectedGrid = 0;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Load();
  QString fieldLabel(setup::NavField f) const;  // a field as the refusal names it

  QTabWidget* tabs_;
  QLineEdit *interval_, *griddist_, *testrate_, *vspeed_, *cursor_, *loginterval_, *decimals_, *accuracy_, *variation_,
      *offset_, *margin_, *autoscroll_;
  QLabel *gridlabel_, *speedlabel_, *crosshairColor_;
  QRadioButton *posAut_, *posMan_, *fsNormal_, *fsScale_, *nm_, *sm_, *km_, *varE_, *varW_;
  std::array<QRadioButton*, 5> grid_{};
  std::array<QRadioButton*, 2> chartView_{};
  std::array<QRadioButton*, 3> zoom_{};
  QCheckBox *oldcursor_, *check1_, *startlog_, *inverse_, *autoScrollOn_;
  QComboBox *folder_, *datum1_, *datum_;
  QWidget* command3_;
  QColor crosshairColour_;
};

class gpsdev : public QWidget {
  Q_OBJECT
 public:
  explicit gpsdev(QWidget* parent = nullptr);
  void Command1_Click();  // Ok
  void Command2_Click();  // Cancel

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void closeWindow();
  std::array<QLineEdit*, 16> text1_{};
};

class gpscolor : public QDialog {
  Q_OBJECT
 public:
  explicit gpscolor(QWidget* parent = nullptr);
  ~gpscolor() override;
  void Command1_Click();  // Ok
  void Command2_Click();  // Cancel
  void ChooseColor(QLabel* box);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void closeWindow();
  std::array<QLabel*, 9> colour_{};
  std::array<QLineEdit*, 9> width_{};
};

class gpsstool : public QDialog {
  Q_OBJECT
 public:
  explicit gpsstool(QWidget* parent = nullptr);
  ~gpsstool() override;
  void Command1_Click();  // ">>"
  void Command2_Click();  // "<<"
  void Command3_Click();  // Ok
  void Command4_Click();  // Cancel
  void Command5_Click();  // Default

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showLists();
  QListWidget *list1_, *list2_;
  QStringList choices_;
  std::vector<setup::ListEntry> available_, toolbar_;
};

class gpsstat : public QDialog {
  Q_OBJECT
 public:
  explicit gpsstat(QWidget* parent = nullptr);
  void Command1_Click();  // Ok: applies the choice, writes section "StatusBar" and closes
  void Command2_Click();  // Cancel

 private:
  std::array<QCheckBox*, 15> check1_{};
};

class gpsgset : public QDialog {
  Q_OBJECT
 public:
  explicit gpsgset(QWidget* parent = nullptr);
  ~gpsgset() override;
  void c_ok_Click();
  void c_cancel_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QTabWidget* tabs_;
  // interval, min, max, period of each graph
  std::array<std::array<QLineEdit*, 4>, 3> fields_{};
};

}  // namespace bw
