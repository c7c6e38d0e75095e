#pragma once
// The datum conversion `gpsdconv` ("Datum conversion"): a position and a height from one
// datum of table Datums to another. A child of the main window, one instance.
#include <QWidget>

#include "texts/geodesy_texts.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace bw {

class position;
class EntryFieldAids;

class gpsdconv : public QWidget {
  Q_OBJECT
 public:
  explicit gpsdconv(QWidget* parent = nullptr);
  ~gpsdconv() override;

  void Command1_Click();  // "&Convert"

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void Unload();

  position* position1_;
  position* position2_;
  QLineEdit* height1_;
  QLabel* height2_;
  QComboBox* datum1_;
  QComboBox* datum2_;
  EntryFieldAids* aids_;
  bool unloaded_ = false;
};

}  // namespace bw
