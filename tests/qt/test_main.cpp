/*
 * Passes the command line to RunOffscreenTests and returns its result as the exit code.
 */
#include "support/qt/offscreen_tests.h"

int main(int argc, char** argv) {
    return kvf::test::RunOffscreenTests(argc, argv);
}
