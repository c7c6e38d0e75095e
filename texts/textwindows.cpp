/*
 * Keeps the registered windows in a function-local static, so that static initialisers in other
 * source files can register before main in whatever order they run.
 */
#include "texts/textwindows.h"

namespace bw::texts {

namespace {
std::vector<TextWindow>& registry() {
  static std::vector<TextWindow> windows;
  return windows;
}
}  // namespace

bool RegisterTextWindow(const QString& name, WindowFactory make, TextProcedure setTexts) {
  auto& windows = registry();
  for (TextWindow& w : windows) {
    if (w.name == name) {
      // Replaced in place, so the window keeps its position in the list.
      w.make = std::move(make);
      w.setTexts = setTexts;
      return true;
    }
  }
  windows.push_back({name, std::move(make), setTexts});
  return true;
}

const std::vector<TextWindow>& TextWindows() { return registry(); }

}  // namespace bw::texts
