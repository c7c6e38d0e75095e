#pragma once
// The on-screen pads and slider windows. A field opens a pad on its double-click with
// OpenNumberPad or OpenKeyboard: the field becomes KeyboardTarget and the pad runs modally,
// centred on the opener; when it closes, however it closes, the field holds the edited text.
//
// gpskey: Text1 (at most 50 characters, and no more than the field holds) and the keys
//         Command1(0)..Command1(38): "A".."Z", "0".."9", "-", "_" and a blank key without caption.
// gpsnum: Text1, digit keys Command1(26)..Command1(35), the decimal key Command1(36) and
//         the sign key Command2.
// gpsslidm / gpsslidd: a slider Slider1 setting the minutes (0.00..59.99) or the degrees
//         (0..89 for a latitude field, else 0..179) of the text box in slcontrol.
#include <QDialog>
#include <QPointer>
#include <functional>

class QLineEdit;
class QPushButton;
class QSlider;

namespace bw {

// A pad working on a copy of KeyboardTarget's text; writes it back when it closes.
class KeypadWindow : public QDialog {
  Q_OBJECT

 public:
  void done(int r) override;

 protected:
  KeypadWindow(QWidget* parent, bool numeric);
  void showEvent(QShowEvent* e) override;
  QPushButton* addKey(int index, const QString& caption, QChar typed);
  void typeKey(QChar c);

  QLineEdit* text_ = nullptr;
  QPointer<QLineEdit> target_;
  bool numeric_ = false;
  bool loaded_ = false;
  bool written_ = false;

 private:
  void load();
};

class gpskey : public KeypadWindow {
  Q_OBJECT

 public:
  explicit gpskey(QWidget* parent = nullptr);
};

class gpsnum : public KeypadWindow {
  Q_OBJECT

 public:
  explicit gpsnum(QWidget* parent = nullptr);
  void changeSign();
};

// Sets KeyboardTarget to the field and shows the pad modally over the field's window.
void OpenNumberPad(QLineEdit* field);
void OpenKeyboard(QLineEdit* field);
// Shows the calendar for a date field, which writes the chosen day into it. The calendar
// belongs to the logbook, above the windows that use it: the program installs it at
// start-up; without it nothing opens.
std::function<void(QLineEdit* field)>& CalendarOpener();
void OpenCalendar(QLineEdit* field);

// The two slider windows; slcontrol must be set before the window is shown.
class SliderWindow : public QDialog {
  Q_OBJECT

 public:
  QPointer<QLineEdit> slcontrol;

 protected:
  explicit SliderWindow(QWidget* parent);
  void showEvent(QShowEvent* e) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  virtual void load() = 0;
  virtual void write(int value) = 0;
  virtual void restore() = 0;
  QSlider* slider_ = nullptr;
  bool loaded_ = false;
};

class gpsslidm : public SliderWindow {
  Q_OBJECT

 public:
  explicit gpsslidm(QWidget* parent = nullptr);

 protected:
  void load() override;
  void write(int value) override;
  void restore() override;

 private:
  float start_ = 0;  // hundredths of a minute
};

class gpsslidd : public SliderWindow {
  Q_OBJECT

 public:
  explicit gpsslidd(QWidget* parent = nullptr);

 protected:
  void load() override;
  void write(int value) override;
  void restore() override;

 private:
  int16_t start_ = 0;  // whole degrees
};

}  // namespace bw
