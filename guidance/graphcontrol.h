#pragma once
// The graph control of the history windows: one value per row, given as text, drawn as a
// line over a value axis with fixed limits and divisions.
#include <QStringList>
#include <QWidget>

namespace bw {

class GraphControl : public QWidget {
  Q_OBJECT
 public:
  explicit GraphControl(QWidget* parent = nullptr);

  int RowCount() const { return int(rows_.size()); }
  void setRowCount(int rows);
  // Row r counted from 1, as the windows fill it.
  void setRowText(int row, const QString& text);
  QString rowText(int row) const;
  void setRows(const QStringList& texts);

  // The value axis: no automatic scaling, limits, major divisions, minor per major.
  void setAxis(double minimum, double maximum, int majorDivisions, int minorDivisions);
  double axisMinimum() const { return min_; }
  double axisMaximum() const { return max_; }
  int majorDivisions() const { return major_; }
  int minorDivisions() const { return minor_; }

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  QStringList rows_;
  double min_ = 0, max_ = 100;
  int major_ = 10, minor_ = 1;
};

}  // namespace bw
