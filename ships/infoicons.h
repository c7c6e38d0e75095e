#pragma once
// How an information database keeps the path of an icon file the user chose: relative to
// the database's own folder when the file lies in that folder or below it, so that the
// database keeps its icons when its folder is copied elsewhere (and the path stays short
// enough for its column); otherwise the absolute path. No widgets.
#include <QString>

namespace bw::infodb {

// `chosen` is the file as the file dialog gave it; `dbFolder` the database's folder, with
// or without a closing separator (empty: unknown, the path is kept as given).
QString StoredIconPath(const QString& chosen, const QString& dbFolder);

}  // namespace bw::infodb
