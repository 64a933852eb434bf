#pragma once

// The process's entry routine: settles the one-shot switches, the web-engine defaults,
// the start address and the display name, then hands the process to the framework.
[[noreturn]] void shell_main(int argc, char** argv);
