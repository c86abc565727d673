#pragma once
// Running an external program and waiting for it: the text viewer named in the settings, or
// any other command the office configures. The command is a text split on blanks, run
// without a shell; the program's own exit status is kept apart from a program that could not
// be started at all.
//
// The program gets the terminal while it runs: the terminal back end registers two hooks,
// called just before the program starts (leave the full-screen mode) and after it has ended
// (take the screen back and redraw it). While waiting, Ctrl+C and Ctrl+\ belong to the
// program being run, not to this one.
//
// A request to stop (SIGTERM, or SIGHUP when the terminal goes away) that arrives while such
// a program runs is passed on to it; once it has ended (it is killed when it has not after
// three seconds), the scratch folder given for it is removed and the signal is raised again
// in this program, whose own handling of it then takes place as if it had just arrived.
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct CommandResult {
  bool started = false;  // false: the program could not be run, error says why
  int exit_code = -1;    // the program's exit status; 128 + the signal number when a signal ended it
  std::string error;
  bool ok() const { return started && exit_code == 0; }
};

// The words of a command text: split on blanks and tabs, empty words dropped.
std::vector<std::string> split_command(std::string_view command);

// Whether the program named by the first word of command can be run: a path to an executable
// file, or the name of one in a folder of PATH. A program written as another system's path
// (a drive letter and colon, or backslashes) is no program of this system.
bool command_runnable(std::string_view command);

// Runs the program named by the first word of command (searched in PATH when it has no "/"),
// with the other words and then args as its arguments, and waits for it to end. scratch, when
// given, is a folder of files made only for this program (a copy of a listing), removed when
// a stop request ends the run; otherwise it is the caller's to remove.
CommandResult run_command(std::string_view command, const std::vector<std::string>& args = {},
                          const std::filesystem::path& scratch = {});

// Runs a program that does not take the terminal (the print command): its input and output go
// nowhere, the first line of its error output becomes the error text when it fails, and the
// hooks are not called.
CommandResult run_quietly(std::string_view command, const std::vector<std::string>& args = {});

// The hooks called around every attempt to start a program (also when it then cannot be
// started, so the screen always comes back); empty functions do nothing.
void set_command_hooks(std::function<void()> before, std::function<void()> after);

}  // namespace rt
