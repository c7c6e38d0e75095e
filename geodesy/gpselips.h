#pragma once
// The ellipsoid editor: the list `gpselips` ("Update elipsoids") and its dialog
// `gpseelips` ("Enter ellips") with an ellipsoid's description and axes, and the entry aids
// DA and DF (its differences from WGS-84), which are never stored.
#include <QDialog>

#include "geodesy/referencelist.h"
#include "texts/geodesy_texts.h"

class QLineEdit;

namespace bw {

class EntryFieldAids;

class gpselips : public ReferenceListWindow {
  Q_OBJECT
 public:
  explicit gpselips(QWidget* parent = nullptr);

 protected:
  ReferenceValues NewValues() const override;
  bool RunDialog(ReferenceValues& values) override;
};

class gpseelips : public QDialog {
  Q_OBJECT
 public:
  // `values` holds description, majoraxis, minoraxis; on OK it receives the entered ones.
  gpseelips(QWidget* parent, ReferenceValues& values);

  void Command1_Click();  // "&Ok"
  void Command2_Click() { reject(); }

 private:
  void PartnerChanged(QLineEdit* field);

  ReferenceValues& values_;
  QLineEdit *description_, *majoraxis_, *minoraxis_, *da_, *df_;
  QLineEdit* remembered_ = nullptr;  // the aid field that last got the focus
  EntryFieldAids* aids_;
};

}  // namespace bw
