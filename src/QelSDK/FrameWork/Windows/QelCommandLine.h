#pragma once
// Splitting a command line into arguments by the framework's rules: blanks
// separate, double quotes group (a closing quote must be followed by a
// blank), \" inside quotes is a quote, and an empty pair of quotes is an
// empty argument. Nothing is interpreted.

namespace QelSDK {

// Splits `text` into separately allocated zero-terminated texts in a
// separately allocated array stored in `*arguments`. Answers the number of
// arguments, or -1 (with nothing left allocated) when memory runs out.
int SplitCommandLine(const char* text, char*** arguments);

// Frees what SplitCommandLine made: `count` texts and their array.
void FreeCommandLine(char** arguments, int count);

}  // namespace QelSDK
