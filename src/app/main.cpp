/*
 * Starts the program and returns RunApp's result as the exit code.
 */
#include "app/App.h"

int main(int argc, char** argv) { return hamfall::RunApp(argc, argv); }
