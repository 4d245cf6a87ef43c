// The whole runner `deadholm` as main() runs it, so that tests can run it with arguments.
#pragma once

#include <string>
#include <vector>

// Reads the arguments (without the program name), runs the game with them and forgets every store of it
// afterwards, as a process would end. Returns the exit status: 0 only when the run did what was asked;
// 2 when the options or folders are refused before the game starts; 1 when the game did not start, a road
// stopped before its end, a picture was not written or never reached, or a change of the saved progress
// did not reach the disk. Each non-zero status comes with one line on standard error saying why.
int runDeadholm(const std::vector<std::string>& args);
