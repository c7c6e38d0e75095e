// The PCX tiles of BSB-PCX chart sets: the header's size and the whole decoding, on any
// bytes. A header that claims more pixels than its data can fill must be refused before
// the pixels are made (pcx.options limits a single allocation).
#include <cstddef>
#include <cstdint>

#include "platform/mtsdk/pcxreader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int width = 0, height = 0;
  bw::mtsdk::readPcxSize({data, size}, width, height);
  bw::mtsdk::PcxImage image;
  bw::mtsdk::decodePcx({data, size}, image);
  return 0;
}
