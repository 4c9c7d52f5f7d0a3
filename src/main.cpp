// meridax19: the program entry; everything happens in SOC().
#include "shell/soc.h"

int main() { return mx::shell::SOC(); }
