// A library loaded by its name at run time rather than linked, and the functions the engine
// takes from it.
#pragma once

#include <SDL.h>

#include <string>

namespace engine {

// The functions taken from a library, or why they could not be had.
template <typename Api>
struct LoadedLibrary {
  Api api{};
  std::string problem;  // empty when the library and every function were found

  // The functions; null, with the reason in `why`, when they cannot be had.
  const Api* get(std::string* why) const {
    if (problem.empty()) return &api;
    if (why) *why = problem;
    return nullptr;
  }
};

// Loads a library by its name, then finds its functions one by one; the first that is missing
// is the problem. A library that lacks one is let go at the end; a whole one stays loaded for
// the rest of the run.
class LibraryLoader {
 public:
  LibraryLoader(const char* library, std::string& problem)
      : name_(library), problem_(problem), handle_(SDL_LoadObject(library)) {
    if (!handle_) problem_ = SDL_GetError();
  }
  LibraryLoader(const LibraryLoader&) = delete;
  LibraryLoader& operator=(const LibraryLoader&) = delete;
  ~LibraryLoader() {
    if (handle_ && !ok()) SDL_UnloadObject(handle_);
  }

  bool ok() const { return problem_.empty(); }
  template <typename Fn>
  void operator()(Fn& fn, const char* symbol) {
    if (!handle_) return;
    fn = reinterpret_cast<Fn>(SDL_LoadFunction(handle_, symbol));
    if (!fn && ok()) problem_ = std::string(name_) + " has no " + symbol;
  }

 private:
  const char* name_;
  std::string& problem_;
  void* handle_;
};

}  // namespace engine
