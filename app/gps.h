#pragma once
// The main frame window: every child window lives in its MDI area.
#include <QMainWindow>

class QMdiArea;

namespace bw {

class gps : public QMainWindow {
  Q_OBJECT
 public:
  explicit gps(QWidget* parent = nullptr);
  QMdiArea* mdiArea() const { return mdi_; }

 private:
  QMdiArea* mdi_;
};

}  // namespace bw
