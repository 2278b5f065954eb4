// Receive (File > Receive, command 1110): an exchange with the communication program that
// sends nothing chosen, only the 997 answers waiting in the Batch directory, and fetches what
// the network holds for the user.
//
// The exchange files of the last exchange are deleted, the busy cursor is shown and the
// exchange runs with an empty list (ExchangeFiles, efile/transmission/transmit.h: the waiting
// answers are added, XMIT.INI is written for Receive, the answers prepared, "ravot.exe" run and
// what it sent booked). When the communication program ran, the files it fetched are processed
// (ProcessReceivedFiles, efile/received/process.h) and message 30004 ends the command; otherwise
// the exchange has shown why it stopped.
#pragma once

// 1 when the communication program ran and its files were processed, else 0.
int ReceiveFiles();
