#pragma once
// Ending the program with an exit code from deep inside a routine: the entry routine catches
// it, closes everything and returns the code (0 normal end, 2 print the plain-paper batch,
// 6 validate the diskette).
namespace rt {

struct ProgramExit {
  int code = 0;
};

}  // namespace rt
