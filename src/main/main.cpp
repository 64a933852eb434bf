#include "main/shell_main.h"

int main(int argc, char** argv) { shell_main(argc, argv); }
