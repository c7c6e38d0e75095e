#pragma once
// The period selection shared by the log selection (`gpspllog`), deletion (`gpsldel`) and
// printing (`gpsplog`) windows: two date fields with calendar buttons, two time fields, a
// multi-select list of entry types in table order, OK and Cancel.
#include <QDialog>
#include <QList>
#include <functional>

#include "logbook/logselection.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace bw::logbook {

class LogPeriodWindow : public QDialog {
  Q_OBJECT
 public:
  QLineEdit* from() const { return from_; }
  QLineEdit* fromh() const { return fromh_; }
  QLineEdit* tod() const { return tod_; }
  QLineEdit* toh() const { return toh_; }
  QListWidget* List1() const { return list_; }

  // The calendar buttons: the calendar for `from` and for `tod`.
  void Command3_Click();
  void Command4_Click();

 protected:
  LogPeriodWindow(const QString& name, int helpTopic, bool dateTips, QWidget* parent);
  // Every row of Log entry types for which `offered` is true, in table order.
  void fillTypes(const std::function<bool(const QString&)>& offered = {});
  // Today 00:00 to today 23:59.
  void startValues();
  // The first steps of OK: the types and the period, with the message when they cannot
  // be read. False: the window stays open.
  bool readPeriod(QString* typesText, Period* period);
  QList<int> selectedTypes() const;

  QLineEdit* from_ = nullptr;
  QLineEdit* fromh_ = nullptr;
  QLineEdit* tod_ = nullptr;
  QLineEdit* toh_ = nullptr;
  QListWidget* list_ = nullptr;
  QPushButton* Command1_ = nullptr;
  QPushButton* Command2_ = nullptr;
  QPushButton* Command3_ = nullptr;
  QPushButton* Command4_ = nullptr;
};

}  // namespace bw::logbook
