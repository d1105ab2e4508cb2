#include "tbCommandLine.h"

int main(int argc, char** argv) {
    tbCommandLine::Set(argc, argv);
    return 0;
}
