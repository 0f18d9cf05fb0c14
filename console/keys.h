// Key codes as both programs see them: empty (no key waiting), one character, or a
// character 0 followed by the scan code for keys that have no character.
#pragma once
#include <string>

namespace console {

using Key = std::string;

inline constexpr char kBackspace = 8;
inline constexpr char kTab = 9;
inline constexpr char kCtrlK = 11;
inline constexpr char kEnter = 13;
inline constexpr char kCtrlU = 21;
inline constexpr char kEsc = 27;
inline constexpr char kSpace = 32;

// Scan codes of the keys the programs tell apart.
inline constexpr int kScanShiftTab = 15;
inline constexpr int kScanF1 = 59;  // F1..F10 are 59..68
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPageUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPageDown = 81;
inline constexpr int kScanInsert = 82;
inline constexpr int kScanDelete = 83;

inline Key char_key(char c) { return Key(1, c); }
inline Key scan_key(int scan) { return Key{'\0', static_cast<char>(scan)}; }

inline bool is_extended(const Key& k) { return k.size() == 2 && k[0] == '\0'; }
// Scan code of a two-character key, -1 for any other key.
inline int scan_of(const Key& k) { return is_extended(k) ? static_cast<unsigned char>(k[1]) : -1; }

}  // namespace console
