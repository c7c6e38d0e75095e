// Placeholder until the exports are written.
extern "C" int bw_placeholder_mtsdk() { return 0; }
