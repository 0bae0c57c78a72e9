#pragma once
// The process's command line as one CP932 text, joined the way Windows hands
// it over: arguments separated by blanks, those holding a blank or a double
// quote (or empty ones) in double quotes, with each inner quote as \".

#include <string>

namespace platform {

// The whole command line, program name first.
std::string GetCommandLine();

// The command line without the program name, as the entry function gets it.
std::string GetCommandArguments();

}  // namespace platform
