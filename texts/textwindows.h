#pragma once
// Every window that has a text procedure registers itself here with a way to build it, so
// a test can build each window and check that the controls its text procedure names exist.
// The program itself never reads this list: each window's load calls its own procedure.
//
// Register in tests/support/textwindows/<area>.cpp (built into the tests that walk the
// windows; the texts themselves know no window):
//
//   BW_REGISTER_TEXT_WINDOW(gpszoom);   // builds `new gpszoom`, calls SetTexts_gpszoom
//
// or, for a window that needs arguments to be built:
//
//   static const bool registered = texts::RegisterTextWindow(
//       "gpsewp", [] { return std::unique_ptr<QWidget>(new gpsewp(nullptr)); }, &SetTexts_gpsewp);
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

namespace bw::texts {

using WindowFactory = std::function<std::unique_ptr<QWidget>()>;
using TextProcedure = void (*)(QWidget*);

struct TextWindow {
  QString name;
  WindowFactory make;
  TextProcedure setTexts = nullptr;
};

// Returns true, so it can initialise a static. A second registration of a name replaces
// the first.
bool RegisterTextWindow(const QString& name, WindowFactory make, TextProcedure setTexts);
const std::vector<TextWindow>& TextWindows();

}  // namespace bw::texts

// Use inside namespace bw, where the window class and SetTexts_<Window> are visible.
#define BW_REGISTER_TEXT_WINDOW(Window)                                                                    \
  [[maybe_unused]] static const bool bw_text_window_registered_##Window = ::bw::texts::RegisterTextWindow( \
      QStringLiteral(#Window), [] { return std::unique_ptr<QWidget>(new Window); }, &SetTexts_##Window)
