// The "answer" command of the netpeer tool (answer_cli.cpp): 0 done, 1 a file or folder could
// not be read or written.
#pragma once

int AnswerCommand(const char* network);
