#pragma once
// What loading and saving the settings needs of the main window: three menu check marks
// ("Toolbar", "Rulers", "Crosshairs" are kept as the marks of e_toolbar, e_rulers and
// e_crosshairs, not in mirrors), the captions of the two search-chart menu items, and
// the window's state at exit. The main window implements it and passes itself to
// LoadSettings and SaveSettings.
#include <QString>

namespace bw::settings {

class MainWindowLink {
 public:
  enum class WindowState { Normal = 0, Minimised = 1, Maximised = 2 };

  virtual ~MainWindowLink() = default;
  virtual void setMenuChecked(const QString& item, bool checked) = 0;
  virtual bool menuChecked(const QString& item) const = 0;
  virtual void setMenuCaption(const QString& item, const QString& caption) = 0;
  virtual WindowState windowState() const = 0;
};

}  // namespace bw::settings
