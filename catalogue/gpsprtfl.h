#pragma once
// Folder printing `gpsprtfl`: the charts of each chosen folder with the corners of their
// areas, through the print spool and its preview.
#include "logbook/printlistwindows.h"

namespace bw {

class gpsprtfl : public PrintListWindow {
  Q_OBJECT
 public:
  explicit gpsprtfl(QWidget* parent = nullptr);
  void Command1_Click() override;
};

}  // namespace bw
