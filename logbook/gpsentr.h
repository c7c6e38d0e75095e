#pragma once
// "Update log entry types" (`gpsentr`): the user's own log entry types (the program's own
// are not listed) with New, Edit and Delete. Closing it renews the main window's
// recordset of the types, so the log writers see the changes.
#include <functional>

#include "navobjects/tablelist.h"

namespace bw::logbook {

class gpsentr : public navobjects::TableListWindow {
  Q_OBJECT
 public:
  explicit gpsentr(QWidget* parent = nullptr);
  ~gpsentr() override;
  void Command1_Click() override;
  void Command2_Click() override;
  QString listQuery() const override;
  navobjects::DescriptionResult result;
  // Shows the dialog on the result record; tests replace it to answer without a dialog.
  std::function<void(navobjects::DescriptionResult&)> showDialog;

 protected:
  void setTexts() override;
  void unloadSteps() override;
};

}  // namespace bw::logbook

namespace bw {
using logbook::gpsentr;
}
