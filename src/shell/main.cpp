#include "Startup.h"

int main(int argc, char** argv) { return tarvisco::TarviscoMain(argc, argv); }
