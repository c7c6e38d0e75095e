#pragma once
// "Show log" (`gpslshow`): the rows of the log selection LogSql as a table, taken once
// when the window opens; at most 1988 log rows below the heading and an empty row, the
// newest of the selection, and a word on what was left out.
#include "navobjects/snapshottable.h"

namespace bw::logbook {

inline constexpr int kLogShowMaxRows = 1988;

class gpslshow : public navobjects::SnapshotTableWindow {
  Q_OBJECT
 public:
  explicit gpslshow(QWidget* parent = nullptr);

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void fill() override;
  QString leftOut_;  // the message still to be shown
};

}  // namespace bw::logbook

namespace bw {
using logbook::gpslshow;
}
