/* The floor of the start-up figure: a program that only writes one character, started by a copy of
   brondel's launcher in brondel's place, so that both pay the same shell. */
#include <unistd.h>

int main(void) {
    return write(1, "x", 1) == 1 ? 0 : 1;
}
