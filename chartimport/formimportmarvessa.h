#pragma once
// `FormImportMarvessa`: one tiled Marvessa chart into the catalogue. Shows the header's
// values, lets the user edit the description and choose the datum and the folder (or
// none), and optionally copies the chart's files into the chart folder. The window keeps
// its own copy of the header it was opened with.
#include <QDialog>

#include "chartview/wdfformat.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;

namespace bw {

class FormImportMarvessa : public QDialog {
  Q_OBJECT
 public:
  explicit FormImportMarvessa(QWidget* parent = nullptr, const WdfHeader& header = WdfHeader());

  QString filename;                // the header file
  long long MarvessaFolderNr = 0;  // chosen at OK; 0: no folder

  // Writes the chart the window describes; its key, or 0 when it was refused (the user
  // has been told).
  long long ImportChart();

  void ButtonOk_Click();
  void ButtonCancel_Click();

  const WdfHeader& header() const { return header_; }

 private:
  void Form_Load();
  void enableControls(bool on);

  WdfHeader header_;
  QTableWidget* ListInfo_;
  QLineEdit* EditDescription_;
  QComboBox* ComboDatum_;
  QComboBox* ComboFolder_;
  QCheckBox* CheckCopy_;
  QPushButton* ButtonOk_;
  QPushButton* ButtonCancel_;
};

// Reads and checks the header (a refused header has shown its message) and shows the
// window modally.
void OpenMarvessaImport(const QString& path, QWidget* parent = nullptr);

// The main window's command: the open dialog for one ".wdf" or ".mrv" file, then the import.
void MenuMarvessa_Click(QWidget* parent);

// Replaces the open-file dialog (tests): given the initial folder, the chosen file;
// empty means cancelled. An empty function restores the dialog.
using MarvessaFilePicker = std::function<QString(const QString& initialFolder)>;
void setMarvessaFilePicker(MarvessaFilePicker picker);

}  // namespace bw
