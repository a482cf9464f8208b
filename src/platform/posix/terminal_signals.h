// Signals while the program owns the terminal. The handlers only note what happened and wake the
// program up (a byte into a pipe that every wait and key read watches); the program then acts on it
// at its next wait or key read. Two things cannot wait: a crash and a stop. For those the handler
// restores the terminal itself from a block prepared in advance, with nothing but write and
// tcsetattr, and then lets the signal take its usual course (a core dump, a sanitizer's report, the
// shell's job control).
#pragma once

#include <termios.h>

#include <string_view>

namespace brondel::terminal_signals {

// Installs the handlers (once; signals the program inherited as ignored stay ignored).
void install();
bool installed();

// The read end of the wake-up pipe, for poll; -1 before install().
int wakeFd();
void drainWake();

// The first of SIGTERM, SIGHUP, SIGINT that arrived, or 0.
int endingSignal();
// A hang-up came (SIGHUP, or the terminal reported it): nothing may be written to it any more.
bool hungUp();
void noteHangUp();
// The window changed size since the last call.
bool takeResize();
// The program was stopped and continued, or something else may have changed the terminal under it:
// the modes are set again and the screen has to be redrawn whole.
bool takeRedraw();

// What the handlers need to give the terminal back: its descriptor, the modes it had when the program
// found it, the program's own modes, the descriptor's status flags as found (-1: not known; the
// program's own add O_NONBLOCK), and the bytes that reset its modes, attributes and cursor.
void arm(int fd, const termios& found, const termios& own, int foundFlags, std::string_view resetBytes);
void disarm();
// Writes the reset bytes (giving a terminal that takes none a short while) and restores the found
// modes and flags (what every way out does). Async-signal-safe.
void restoreTerminal();

}  // namespace brondel::terminal_signals
