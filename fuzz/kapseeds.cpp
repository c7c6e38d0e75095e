// Cuts a real BSB/KAP chart into small fuzzing seeds, so that each input the fuzzer
// mutates is short and still holds what the parser needs:
//
//   kapseeds header <chart> <folder>   the records that make a chart (BSB/, KNP/, ...)
//                                      with, in turn, small groups of the others
//   kapseeds rows <chart> <folder>     a chart of a few rows: its size, one palette entry,
//                                      rows taken from the top and the middle of the
//                                      chart, and a row index (the georeferencing is the
//                                      header target's part)
//
// A file it cannot read as a chart gives no seed; the exit code is 0 all the same.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr size_t kHeaderSeedBytes = 1000;
constexpr size_t kRowsSeedBytes = 8000;
constexpr int kRowsPerSeed = 64;

struct Record {
  std::string key;   // text before "/", upper case
  std::string text;  // the whole record with its continuation lines, each ending CR LF
};

std::vector<Record> records(const std::vector<uint8_t>& d, size_t end) {
  std::vector<Record> out;
  size_t i = 0;
  while (i < end) {
    size_t j = i;
    while (j < end && d[j] != '\r' && d[j] != '\n') ++j;
    std::string line(d.begin() + long(i), d.begin() + long(j));
    while (j < end && (d[j] == '\r' || d[j] == '\n')) ++j;
    i = j;
    if (line.empty()) continue;
    if ((line[0] == ' ' || line[0] == '\t') && !out.empty()) {
      out.back().text += line + "\r\n";
      continue;
    }
    Record r;
    size_t slash = line.find('/');
    if (slash != std::string::npos) r.key = line.substr(0, slash);
    for (char& c : r.key) c = char(std::toupper(static_cast<unsigned char>(c)));
    r.text = line + "\r\n";
    out.push_back(std::move(r));
  }
  return out;
}

// The records every header seed carries.
bool isCore(const std::string& key) {
  static const char* core[] = {"BSB", "NOS", "KNP", "KNQ", "CED", "NTM", "VER",
                               "OST", "IFM", "DTM", "WPX", "WPY", "PWX", "PWY"};
  for (const char* k : core)
    if (key == k) return true;
  return false;
}

void write(const std::string& folder, const std::string& name, const std::string& bytes) {
  std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
}

std::string baseName(const std::string& path) {
  size_t s = path.find_last_of('/');
  return s == std::string::npos ? path : path.substr(s + 1);
}

void headerSeeds(const std::vector<Record>& recs, const std::string& folder, const std::string& name) {
  std::string core;
  for (const Record& r : recs)
    if (isCore(r.key)) core += r.text;
  std::string group;
  int n = 0;
  for (const Record& r : recs) {
    if (isCore(r.key)) continue;
    if (!group.empty() && core.size() + group.size() + r.text.size() > kHeaderSeedBytes) {
      write(folder, name + ".h" + std::to_string(n++), core + group);
      group.clear();
    }
    group += r.text;
  }
  write(folder, name + ".h" + std::to_string(n), core + group);
}

// The row's bytes from its first run to its closing 0, as the chart reader walks them.
bool rowBody(const std::vector<uint8_t>& d, size_t& pos, int y, size_t& bodyStart) {
  uint8_t b;
  uint64_t marker = 0;
  do {
    if (pos >= d.size()) return false;
    b = d[pos++];
    while (y != 0 && marker == 0 && b == 0) {
      if (pos >= d.size()) return false;
      b = d[pos++];
    }
    marker = marker * 128 + (b & 0x7f);
    if (marker > (uint64_t(1) << 32)) return false;
  } while (b & 0x80);
  bodyStart = pos;
  for (;;) {
    if (pos >= d.size()) return false;
    b = d[pos++];
    if (b == 0) return true;
    while (b & 0x80) {
      if (pos >= d.size()) return false;
      b = d[pos++];
    }
  }
}

void putU32(std::string& s, uint32_t v) {
  for (int k = 3; k >= 0; --k) s += char((v >> (8 * k)) & 0xff);
}

std::string rowNumber(int n) {
  std::string out;
  std::vector<uint8_t> groups;
  do {
    groups.push_back(uint8_t(n & 0x7f));
    n >>= 7;
  } while (n > 0);
  for (size_t k = groups.size(); k-- > 0;) out += char(groups[k] | (k ? 0x80 : 0));
  return out;
}

// Replaces the chart height in "RA=width,height" (or the four numbers of NOS files).
bool setHeight(std::string& bsb, int rows, int& height) {
  size_t ra = bsb.find("RA=");
  if (ra == std::string::npos) return false;
  std::vector<std::pair<size_t, size_t>> nums;  // start, length
  size_t p = ra + 3;
  while (p < bsb.size()) {
    size_t e = bsb.find_first_of(",\r\n", p);
    if (e == std::string::npos) e = bsb.size();
    std::string t = bsb.substr(p, e - p);
    if (t.find('=') != std::string::npos) break;
    nums.emplace_back(p, e - p);
    if (e >= bsb.size() || bsb[e] != ',') break;
    p = e + 1;
  }
  if (nums.size() < 2) return false;
  auto [start, len] = nums[nums.size() >= 4 ? 3 : 1];
  height = std::atoi(bsb.substr(start, len).c_str());
  bsb.replace(start, len, std::to_string(rows));
  return height > 0;
}

void rowSeeds(const std::vector<uint8_t>& d, size_t headerEnd, const std::vector<Record>& recs,
              const std::string& folder, const std::string& name) {
  if (headerEnd + 3 >= d.size() || d[headerEnd + 1] != 0) return;
  const uint8_t bits = d[headerEnd + 2];
  // The size record, and of the palette only its highest entry: the reader sizes the
  // palette by it, and no row may use a colour beyond it.
  std::string bsb, rgb;
  int chartHeight = 0, highest = 0;
  for (const Record& r : recs) {
    if ((r.key == "BSB" || r.key == "NOS") && bsb.empty()) {
      bsb = r.text;
      std::string t = r.text;
      if (!setHeight(t, 0, chartHeight)) return;
    } else if (r.key == "RGB" && std::atoi(r.text.c_str() + 4) > highest) {
      highest = std::atoi(r.text.c_str() + 4);
      rgb = r.text;
    }
  }
  if (bsb.empty() || rgb.empty()) return;
  // Row starts of the whole chart, read in order.
  std::vector<std::pair<size_t, size_t>> rows;  // body start, end after the closing 0
  size_t pos = headerEnd + 3;
  for (int y = 0; y < std::min(chartHeight, 1 << 20); ++y) {
    size_t body;
    if (!rowBody(d, pos, y, body)) break;
    rows.emplace_back(body, pos);
  }
  if (rows.empty()) return;
  for (size_t first : {size_t(0), rows.size() / 2}) {
    size_t bytes = bsb.size() + rgb.size() + 16;
    std::vector<std::pair<size_t, size_t>> take;
    for (size_t y = first; y < rows.size() && take.size() < size_t(kRowsPerSeed); ++y) {
      size_t n = rows[y].second - rows[y].first + 8;
      if (!take.empty() && bytes + n > kRowsSeedBytes) break;
      take.push_back(rows[y]);
      bytes += n;
    }
    std::string out = bsb;
    int height = 0;
    setHeight(out, int(take.size()), height);
    out += rgb;
    out += '\x1a';
    out += '\0';
    out += char(bits);
    std::vector<uint32_t> starts;
    for (size_t k = 0; k < take.size(); ++k) {
      starts.push_back(uint32_t(out.size()));
      out += rowNumber(int(k) + 1);
      out.append(d.begin() + long(take[k].first), d.begin() + long(take[k].second));
    }
    const uint32_t table = uint32_t(out.size());
    for (uint32_t s : starts) putU32(out, s);
    putU32(out, table);
    write(folder, name + ".r" + std::to_string(first), out);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: kapseeds header|rows <chart> <folder>\n");
    return 2;
  }
  const std::string mode = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  size_t end = size_t(std::find(d.begin(), d.end(), uint8_t(0x1a)) - d.begin());
  const std::vector<Record> recs = records(d, end);
  const std::string name = baseName(argv[2]);
  if (mode == "header")
    headerSeeds(recs, argv[3], name);
  else if (mode == "rows")
    rowSeeds(d, end, recs, argv[3], name);
  else
    return 2;
  return 0;
}
