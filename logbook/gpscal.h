#pragma once
// The month calendar `gpscal`: picks a date for the date field named by CalendarTarget.
// It opens on the field's date (today when the field holds none), moves by month and
// year, and a double-click on a day writes that day as a short date into the field.
#include <QDate>
#include <QDialog>
#include <QPointer>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace bw::logbook {

// The field the calendar reads when it opens and writes when a day is chosen; set by the
// opener just before the modal show, never cleared by the calendar.
QPointer<QLineEdit>& CalendarTarget();

// Sets CalendarTarget to `field` and shows the calendar modally (or through the hook).
void ShowCalendar(QLineEdit* field, QWidget* parent = nullptr);
// What ShowCalendar shows, replaceable by tests; empty: the real calendar.
std::function<void(QWidget* parent)>& CalendarShower();

class gpscal : public QDialog {
  Q_OBJECT
 public:
  explicit gpscal(QWidget* parent = nullptr);

  QDate chosen() const { return chosen_; }
  void dag_Click(int cell);
  void dag_DblClick(int cell);
  void vorigjaar_Click();
  void vorigemaand_Click();
  void volgendemaand_Click();
  void volgendjaar_Click();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void Redraw();
  QDate chosen_;
  QLabel* dag_[42] = {};
  QLabel* week_[6] = {};
  QLabel* maand_ = nullptr;
  QLabel* datum_ = nullptr;
  bool wasActive_ = false;
};

}  // namespace bw::logbook

namespace bw {
using logbook::gpscal;
}
