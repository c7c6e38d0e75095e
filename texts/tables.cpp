/*
 * Holds the single text record in a function-local static, built on the first call of Tables(),
 * whichever source file makes it.
 */
#include "texts/tables.h"

namespace bw::texts {

TextTables& Tables() {
  static TextTables tables;
  return tables;
}

}  // namespace bw::texts
