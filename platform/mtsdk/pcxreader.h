#pragma once
// PCX pictures (ZSoft, run-length coded): the tiles of BSB-PCX chart sets. Reads 1, 2, 4
// and 8 bits per pixel in one plane, 1 bit in 3 or 4 planes (EGA), and 8 bits in 3 planes
// (true colour). Pure: the caller hands over the bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/mtsdk/bsbheader.h"

namespace bw::mtsdk {

struct PcxImage {
  int width = 0, height = 0;
  bool indexed = true;
  std::vector<uint8_t> pixels;  // indexed: one byte per pixel; else red, green, blue per pixel
  std::vector<Rgb> palette;     // indexed pictures only
};

// The picture's size from its 128-byte header. Returns an error text, empty on success.
std::string readPcxSize(std::span<const uint8_t> data, int& width, int& height);

// Decodes the whole picture. Returns an error text, empty on success.
std::string decodePcx(std::span<const uint8_t> data, PcxImage& out);

}  // namespace bw::mtsdk
