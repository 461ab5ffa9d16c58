// Built by the layering test with the game's include paths: it must fail to compile.
#include <SDL2/SDL.h>
