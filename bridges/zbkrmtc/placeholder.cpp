// Placeholder until the exports are written.
extern "C" int bw_placeholder_zbkrmtc() { return 0; }
