/*
 * Builds the year digit by digit, so that a non-ASCII digit also gives 0; "80" becomes 1980 and
 * "79" becomes 2079.
 */
#include "store/receiveryear.h"

namespace bw {

namespace {
constexpr int kGpsEraStart = 1980;
}

int ReceiverYear(QStringView digits) {
  if (digits.size() != 2 && digits.size() != 4) return 0;
  int year = 0;
  for (const QChar c : digits) {
    if (c.unicode() < u'0' || c.unicode() > u'9') return 0;
    year = year * 10 + (c.unicode() - u'0');
  }
  if (digits.size() == 2) return year >= kGpsEraStart % 100 ? 1900 + year : 2000 + year;
  return year >= kGpsEraStart ? year : 0;
}

}  // namespace bw
