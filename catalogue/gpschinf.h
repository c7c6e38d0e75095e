#pragma once
// The chart information window `gpschinf`: the properties of the chart on screen as the
// chart window keeps them (name, scale, depth unit, revision, datum, Mercator, skew). It
// reads them once when it opens and changes nothing.
#include <QDialog>

#include "texts/catalogue_texts.h"

namespace bw {

class gpschinf : public QDialog {
  Q_OBJECT
 public:
  explicit gpschinf(QWidget* parent = nullptr);
  void Command1_Click() { accept(); }
};

// The skew as the window shows it: one decimal with the locale's separator, then "°".
QString SkewText(float degrees);

}  // namespace bw
