// The floor the game's start is measured against: what any SDL2 program of this kind must do
// before its first frame. SDL starts, the same window (or headless canvas) and renderer are
// made, the two icon sheets of the main menu are decoded and drawn, and one frame is presented.
//
//   logoquiz_floor [--headless] --data DIR
//
// Prints "first frame of floor" when the frame is presented; with LOGOQUIZ_PEAK_MEMORY_FILE
// set it writes its peak resident memory there in kB, as the game does.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

void report_peak_memory() {
  const char* out = std::getenv("LOGOQUIZ_PEAK_MEMORY_FILE");
  if (!out) return;
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmHWM:", 0) == 0) std::ofstream(out) << std::stol(line.substr(6)) << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  bool headless = false;
  std::string data = ".";
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--headless")
      headless = true;
    else if (a == "--data" && i + 1 < argc)
      data = argv[++i];
  }
  const int width = 800, height = 1280;
  if (headless) SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  if (SDL_Init(headless ? 0 : SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  SDL_Window* window = nullptr;
  SDL_Surface* canvas = nullptr;
  SDL_Renderer* r = nullptr;
  if (headless) {
    canvas = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    r = canvas ? SDL_CreateSoftwareRenderer(canvas) : nullptr;
  } else {
    window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                              height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (window)
      r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  }
  if (!r) {
    std::fprintf(stderr, "floor: %s\n", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG | IMG_INIT_WEBP);
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  int x = 0;
  for (const char* sheet : {"LogoGmsIcons", "OtherGamesIcons"}) {
    // The sheet as the game ships it, WebP, or PNG in an older data folder.
    const std::string base = data + "/" + sheet;
    SDL_Surface* s = IMG_Load((base + ".webp").c_str());
    if (!s) s = IMG_Load((base + ".png").c_str());
    if (!s) {
      std::fprintf(stderr, "floor: %s\n", IMG_GetError());
      return 1;
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_Rect dst{x, 0, s->w / 4, s->h / 4};
    SDL_RenderCopy(r, t, nullptr, &dst);
    x += dst.w;
    SDL_FreeSurface(s);
    SDL_DestroyTexture(t);
  }
  SDL_RenderPresent(r);
  std::printf("first frame of floor\n");
  std::fflush(stdout);
  report_peak_memory();
  SDL_DestroyRenderer(r);
  if (canvas) SDL_FreeSurface(canvas);
  if (window) SDL_DestroyWindow(window);
  IMG_Quit();
  SDL_Quit();
  return 0;
}
