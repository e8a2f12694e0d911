// The data the game installs and the decoding of its sheets: lossless WebP, against the same
// pixels as PNG (what the sheets were before).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <future>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/bench_app.h"
#include "engine/media.h"
#include "engine/resources.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

double megabytes(std::uintmax_t bytes) {
  return static_cast<double>(bytes) / 1e6;
}

// A whole sheet, one picture or its bands put together, decoded from its files as the game
// reads them; null when it cannot be.
SDL_Surface* decode_sheet(const std::string& base) {
  std::string error;
  const std::optional<engine::SheetPicture> sheet = engine::read_sheet_picture(base, &error);
  if (!sheet) return nullptr;
  if (!sheet->banded) return engine::decode_picture(sheet->bands.front().bytes, &error);
  return engine::decode_sheet_region(*sheet, 0, 0, sheet->width, sheet->height, &error);
}

// The size of the same sheet written as one PNG by SDL_image, in bytes; 0 when it cannot be.
std::uintmax_t png_size(const std::string& base, const std::string& scratch) {
  SDL_Surface* s = decode_sheet(base);
  if (!s) return 0;
  const int rc = IMG_SavePNG(s, scratch.c_str());
  SDL_FreeSurface(s);
  std::error_code ec;
  const std::uintmax_t n = rc == 0 ? fs::file_size(scratch, ec) : 0;
  fs::remove(scratch, ec);
  return ec ? 0 : n;
}

// The data folder as installed, without the brand pack (installed apart), and its sheets;
// beside them the same sheets as PNG. Goal: 16 MB at most, no pixel lost.
void BM_DataInstalled(benchmark::State& state) {
  const fs::path data = LOGOQUIZ_DATA_DIR;
  std::uintmax_t total = 0, sheets = 0, pack = 0;
  std::set<std::string> sheet_set;  // each sheet's files without the extension
  for (const auto& e : fs::recursive_directory_iterator(data)) {
    if (!e.is_regular_file()) continue;
    const fs::path rel = fs::relative(e.path(), data);
    const std::uintmax_t n = e.file_size();
    if (*rel.begin() == "packs") {
      pack += n;
      continue;
    }
    total += n;
    if (rel.parent_path().empty() && rel.extension() == ".webp") {
      sheets += n;
      // X.webp, or a band X.band3.webp
      fs::path base = e.path().parent_path() / e.path().stem();
      if (base.extension().string().starts_with(".band")) base.replace_extension();
      sheet_set.insert(base.string());
    }
  }
  const std::vector<std::string> sheet_files(sheet_set.begin(), sheet_set.end());
  std::uintmax_t as_png = 0;
  for (auto _ : state) {
    std::vector<std::future<std::uintmax_t>> sizes;
    const unsigned threads = std::max(1u, std::thread::hardware_concurrency() / 2);
    for (unsigned t = 0; t < threads; ++t)
      sizes.push_back(std::async(std::launch::async, [&, t] {
        std::uintmax_t sum = 0;
        const std::string scratch = bench::temp_path("sheet" + std::to_string(t) + ".png");
        for (std::size_t i = t; i < sheet_files.size(); i += threads)
          sum += png_size(sheet_files[i], scratch);
        return sum;
      }));
    for (auto& f : sizes) as_png += f.get();
  }
  state.counters["data_MB"] = megabytes(total);
  state.counters["sheets_MB"] = megabytes(sheets);
  state.counters["sheets_as_png_MB"] = megabytes(as_png);
  state.counters["ratio"] =
      as_png > 0 ? static_cast<double>(sheets) / static_cast<double>(as_png) : 0;
  state.counters["pack_MB"] = megabytes(pack);
}
BENCHMARK(BM_DataInstalled)->Iterations(1)->Unit(benchmark::kMillisecond);

// Milliseconds to decode a whole sheet as the game does (its files read, checked, decoded and,
// for bands, put together), median.
double decode_ms(const std::string& base, int runs) {
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    SDL_Surface* s = decode_sheet(base);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (!s) return -1;
    SDL_FreeSurface(s);
  }
  return median(ms);
}

// Milliseconds to decode a rectangle of a sheet kept in memory, as the game decodes one
// level's picture or one grid's thumbnails, median.
double part_ms(const std::string& base, int x, int y, int w, int h, int runs) {
  std::string error;
  const std::optional<engine::SheetPicture> sheet = engine::read_sheet_picture(base, &error);
  if (!sheet) return -1;
  std::vector<double> ms;
  for (int i = 0; i < runs; ++i) {
    const auto t0 = Clock::now();
    SDL_Surface* s = engine::decode_sheet_region(*sheet, x, y, w, h, &error);
    ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    if (!s) return -1;
    SDL_FreeSurface(s);
  }
  return median(ms);
}

// A full sheet, 60 pictures of 256 x 256, decoded: the shipped WebP bands against the same
// pixels as one PNG. Goal: 15 ms at most.
// Beside it, what a player waits for: one picture decoded alone, the sheet's first (top left)
// and its last (bottom right: a lossless decoder runs through every row of its band above the
// picture), and a level grid's thumbnails (the second set of a thumbnail sheet, its lower half).
void BM_FullSheetDecode(benchmark::State& state) {
  const std::string webp = std::string(LOGOQUIZ_DATA_DIR) + "/CarsLogoQstn1";
  const std::string png = bench::temp_path("sheet");
  SDL_Surface* s = decode_sheet(webp);
  if (!s || IMG_SavePNG(s, (png + ".png").c_str()) != 0) {
    if (s) SDL_FreeSurface(s);
    state.SkipWithError("cannot read the cars sheet");
    return;
  }
  SDL_FreeSurface(s);
  double w = 0, p = 0, first = 0, last = 0, grid = 0;
  const std::string thumbs = std::string(LOGOQUIZ_DATA_DIR) + "/CarsLogoQstn1_Thumb";
  for (auto _ : state) {
    w = decode_ms(webp, 15);
    p = decode_ms(png, 15);
    first = part_ms(webp, 0, 0, 256, 256, 15);
    last = part_ms(webp, 2304, 1280, 256, 256, 15);
    grid = part_ms(thumbs, 0, 384, 1280, 384, 15);
  }
  fs::remove(png + ".png");
  state.counters["picture_first_ms"] = first;
  state.counters["picture_last_ms"] = last;
  state.counters["grid_thumbnails_ms"] = grid;
  state.counters["webp_ms"] = w;
  state.counters["png_ms"] = p;
  state.counters["ratio"] = p > 0 ? w / p : 0;
}
BENCHMARK(BM_FullSheetDecode)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
