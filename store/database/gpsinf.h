#pragma once
// The information-database window: shows the collection's description and confirms or
// cancels the opening of the chosen information database.
#include <QDialog>

#include "texts/database_texts.h"

class QCheckBox;
class QLabel;

namespace bw {

class gpsinf : public QDialog {
  Q_OBJECT
 public:
  explicit gpsinf(QWidget* parent = nullptr);

  void Load();  // texts; "Show info on chart" ticked

  void Command1_Click();   // Open
  void Command2_Click();   // Cancel: closes the information database
  void reject() override;  // the close box cancels too

 private:
  QCheckBox* showinfo_;
};

}  // namespace bw
