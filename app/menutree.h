#pragma once
// The main window's menu tree: every item in display order with its parent, kind,
// shortcut and design state. The captions come from SetMenuTexts (texts/).
#include <QString>
#include <vector>

namespace bw {

enum class MenuKind { Top, Submenu, Item, Check, Separator };

struct MenuNode {
  const char* parent;  // the top menu or submenu it hangs in; empty for a top menu
  const char* name;    // objectName of the item ("e_graph(0)" for element 0 of e_graph)
  MenuKind kind;
  const char* shortcut;  // QKeySequence text, empty for none
  bool hidden;           // never visible (or shown only by the chart window)
  bool disabled;         // disabled at design
  bool checked;          // check mark at design
};

// The whole tree, the chart pop-up "w_popup" last.
const std::vector<MenuNode>& MenuTree();

// The twelve top menus of the menu bar, in order.
const std::vector<QString>& MenuBarMenus();

}  // namespace bw
