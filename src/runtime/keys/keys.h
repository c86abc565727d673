#pragma once
// Key codes of the system. Printable characters are their own CP850 byte; the editing and
// movement keys have the control codes the screens are written against.
namespace rt::key {

inline constexpr int kHome = 1;
inline constexpr int kPgDn = 3;
inline constexpr int kRight = 4;
inline constexpr int kUp = 5;
inline constexpr int kEnd = 6;
inline constexpr int kDel = 7;
inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kPgUp = 18;
inline constexpr int kLeft = 19;
inline constexpr int kIns = 22;
inline constexpr int kDown = 24;
inline constexpr int kEsc = 27;

// Not a key: what a read reports when the keyboard is exhausted in a headless run.
inline constexpr int kNone = -1;

}  // namespace rt::key
