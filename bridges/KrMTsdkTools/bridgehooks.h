#pragma once
// C++ side doors of the bridge library for the parts that would otherwise wait for a user:
// the modal information window (the print dialog's seam is platform print's). The program
// never sets them; tests do, so that nothing blocks.
#include <QString>
#include <functional>

class QDialog;

namespace bw::bridge {

// Replaces the modal run of FormBSBInfo (the dialog is shown to the hook instead).
void setInfoDialogHook(std::function<void(QDialog&)> hook);

// The message of the copy that stopped the last KrInstallPCX (empty when none failed).
QString installPcxMessage();

// Where KrPrintScreen puts the window's picture on a page of `pageWidth` x `pageHeight`
// printer pixels: one scaled pass, centred.
struct PrintPlacement {
  bool landscape = false;
  float scale = 0;
  int x = 0, y = 0;           // top-left corner on the page
  int width = 0, height = 0;  // size on the page
};
PrintPlacement printPlacement(int width, int height, int pageWidth, int pageHeight);

// The locale separators as the bridge reads them at load time.
struct Separators {
  char decimal = '.', thousands = ',', date = '/', time = ':';
};
Separators separatorsOf(const class QLocale& locale);

}  // namespace bw::bridge
