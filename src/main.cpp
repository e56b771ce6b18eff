/*
 * Hands the command line to the platform layer and returns its result as the exit code.
 */
#include "platform/run_app.hpp"

int main(int argc, char** argv) { return qm::platform::run_app(argc, argv); }
