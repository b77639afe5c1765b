#include "trace.h"

#ifndef BRAMBLEWARD_DATA_DIR
#define BRAMBLEWARD_DATA_DIR "data"
#endif

int main(int argc, char** argv) {
    return bw::traceMain(argc, argv, BRAMBLEWARD_DATA_DIR);
}
