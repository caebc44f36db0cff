/*
 * Hands the command line to runTintomat and returns its result.
 */
#include "Tintomat.h"

int main(int argc, char** argv) { return runTintomat(argc, argv); }
