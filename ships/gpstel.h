#pragma once
// The telephone book: "Update telephone numbers" (the entries with New, Edit and Delete),
// "Enter telephone number" (one entry's name, number and modem commands) and the pick
// list "Telephone number" that starting telephone input opens. All of them work over the
// shared telephone recordset, which the list opens again after every change.
#include <QDialog>
#include <functional>

#include "navobjects/tablelist.h"

class QLineEdit;
class QListWidget;

namespace bw::ships {

// The entry carried between the list and its dialog.
struct TelephoneResult {
  QString sname;
  QString telephone;
  QString init_string;
  QString dial_string;
  bool cancel = false;
};

// Opens the shared telephone recordset again over every row, by name; a failure leaves
// it closed and is reported.
void ReopenTelephoneRs();

class gpsetel : public QDialog {
  Q_OBJECT
 public:
  gpsetel(TelephoneResult& result, QWidget* parent = nullptr);
  void Command1_Click();  // OK

 private:
  TelephoneResult& result_;
  QLineEdit* sname_ = nullptr;
  QLineEdit* telephone_ = nullptr;
  QLineEdit* init_ = nullptr;
  QLineEdit* dial_ = nullptr;
};

class gpstel : public navobjects::TableListWindow {
  Q_OBJECT
 public:
  explicit gpstel(QWidget* parent = nullptr);
  ~gpstel() override;
  void Command1_Click() override;
  void Command2_Click() override;
  QString listQuery() const override;

  TelephoneResult result;
  // Shows the dialog on the result; tests replace it to answer without a dialog.
  std::function<void(TelephoneResult&)> showDialog;

 protected:
  void afterDelete() override;
  void setTexts() override;

 private:
  void store(jet::Recordset& rs);
};

// The pick list of "Start telephone": Ok sets CallName and CallTelephone and leaves the
// shared telephone recordset on the chosen row; Cancel and the close box leave both empty.
class gpsseltel : public QDialog {
  Q_OBJECT
 public:
  explicit gpsseltel(QWidget* parent = nullptr);
  void Command5_Click();  // OK
  void Command1_Click();  // Cancel
  QListWidget* List1() const { return list_; }

 private:
  QListWidget* list_ = nullptr;
};

}  // namespace bw::ships

namespace bw {
using ships::gpsetel;
using ships::gpsseltel;
using ships::gpstel;
}  // namespace bw
