#pragma once
// The file exists dialog `gpsmlog`: asks whether to append to an existing file, overwrite
// it or cancel, and leaves the answer in two shared truth values.
#include <QDialog>

#include "texts/printing_texts.h"

namespace bw {

struct ExistingFileAnswer {
  bool ExistingFileCancel = false;  // true after Cancel; cleared each time the dialog loads
  bool ExistingFileAppend = false;  // true after Append, false after Overwrite; Cancel leaves it
};
ExistingFileAnswer& ExistingFile();

class gpsmlog : public QDialog {
  Q_OBJECT
 public:
  explicit gpsmlog(QWidget* parent = nullptr);

  void Command1_Click();  // Cancel
  void Command2_Click();  // Overwrite
  void Command3_Click();  // Append
  void reject() override;
};

}  // namespace bw
