#pragma once
// The toolbar's pictures ("but1" .. "but30"), drawn by the program itself.
#include <QIcon>
#include <QString>

namespace bw {

// The picture of a button key; a null icon for an unknown key.
QIcon ToolbarPicture(const QString& key);

}  // namespace bw
