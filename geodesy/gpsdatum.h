#pragma once
// The datum editor: the list `gpsdatum` ("Update datums") and its dialog `gpsedatum`
// ("Enter datum") with a datum's description, shift X, Y, Z (metres) and ellipsoid.
#include <QDialog>

#include "geodesy/referencelist.h"
#include "texts/geodesy_texts.h"

class QComboBox;
class QLineEdit;

namespace bw {

class EntryFieldAids;

class gpsdatum : public ReferenceListWindow {
  Q_OBJECT
 public:
  explicit gpsdatum(QWidget* parent = nullptr);

 protected:
  ReferenceValues NewValues() const override;
  bool RunDialog(ReferenceValues& values) override;
};

class gpsedatum : public QDialog {
  Q_OBJECT
 public:
  // `values` holds description, ellipse, x, y, z; on OK it receives the entered ones.
  gpsedatum(QWidget* parent, ReferenceValues& values);

  void c_ok_Click();
  void c_cancel_Click() { reject(); }

 private:
  void desc_GotFocus();

  ReferenceValues& values_;
  QLineEdit* desc_;
  QLineEdit *x_, *y_, *z_;
  QComboBox* ellipse_;
  EntryFieldAids* aids_;
  bool closing_ = false;
};

}  // namespace bw
