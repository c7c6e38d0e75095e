#pragma once
// Chart deletion `gpsdelch`: removes the chosen charts' catalogue rows and their folder
// memberships (each chart in one transaction, by key); chart files stay on disk.
#include <QDialog>

namespace bw {

namespace catalogue {
class SortedList;
}

class gpsdelch : public QDialog {
  Q_OBJECT
 public:
  explicit gpsdelch(QWidget* parent = nullptr);
  ~gpsdelch() override;
  void Command1_Click();
  catalogue::SortedList* List1 = nullptr;
};

}  // namespace bw
