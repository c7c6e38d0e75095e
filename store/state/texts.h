#pragma once
// Shared words and the message table, filled at start-up. Owned by texts/.
#include <QString>

namespace bw {

struct TextTables {
  QString WordN = QStringLiteral("N"), WordS = QStringLiteral("S"), WordE = QStringLiteral("E"),
          WordW = QStringLiteral("W");
};

}  // namespace bw
