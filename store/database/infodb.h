#pragma once
// Information databases: opening one chosen by the user (menu item m_info), bringing
// versions 1 and 2 to 3, and showing it in gpsinf.
namespace bw::jet {
class Database;
}

namespace bw {

// The whole opening, from the file dialog to InfoRs and the menu items. Any failure after
// the choice shows "Database not found or wrong format" and leaves none open.
void OpenInfoDatabase();

// Version 1 to 2 and 2 to 3 of an information database; neither writes dbVersion.
void convertto2(jet::Database& db);
void convertto3(jet::Database& db);

}  // namespace bw
