#include "platform/log.h"
int main() { plat::Info("brawler"); return 0; }
