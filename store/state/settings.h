#pragma once
// Settings mirrors: every setting lives here from start-up to exit. Filled by
// LoadSettings, written back by SaveSettings. Owned by store/ (settings).
#include <QChar>
#include <cstdint>

namespace bw {

struct SettingsMirrors {
  QChar DecimalSeparator = QLatin1Char('.');  // the locale's, fetched once at start-up
  int32_t ReceiverDatum = 0;                  // Datums key of the receiver's datum
};

}  // namespace bw
