// Stands in for <SDL2/SDL.h> in game code and the headless engine layer: drawing and the window
// belong to src/platform/render and src/platform/desktop only.
#error "game code reaches the window and drawing only through src/platform"
