// brandpack: makes the brand pack's per-level pictures from its recipes and source pictures.
//
//   brandpack --recipes DIR --sources DIR --catalogue DIR --out DIR
//
// writes <out>/<Category>/<level>.png (the whole logo) and <level>-question.png (no letter of
// the name readable), 256 x 256 on a transparent ground, and <out>/report.json: per picture
// the level, its source and how much the source's content was scaled.
#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "picture.h"
#include "recipe.h"

namespace {

int usage() {
  std::fprintf(stderr, "usage: brandpack --recipes DIR --sources DIR --catalogue DIR --out DIR\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::string recipes_dir, sources_dir, catalogue_dir, out_dir;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (i + 1 >= argc) return usage();
    const std::string value = argv[++i];
    if (arg == "--recipes") {
      recipes_dir = value;
    } else if (arg == "--sources") {
      sources_dir = value;
    } else if (arg == "--catalogue") {
      catalogue_dir = value;
    } else if (arg == "--out") {
      out_dir = value;
    } else {
      return usage();
    }
  }
  if (recipes_dir.empty() || sources_dir.empty() || catalogue_dir.empty() || out_dir.empty()) {
    return usage();
  }
  if (IMG_Init(IMG_INIT_PNG) == 0) {
    std::fprintf(stderr, "brandpack: no PNG support: %s\n", IMG_GetError());
    return 1;
  }
  try {
    const std::vector<brandpack::Recipe> recipes = brandpack::load_recipes(recipes_dir);
    const brandpack::Catalogue cat = brandpack::load_catalogue(catalogue_dir);
    const std::vector<std::string> problems = brandpack::check_recipes(recipes, cat, sources_dir);
    for (const std::string& p : problems) std::fprintf(stderr, "brandpack: %s\n", p.c_str());
    if (!problems.empty()) return 1;

    namespace fs = std::filesystem;
    // Pictures of levels that lost their recipe must not linger in the pack.
    for (const auto& [file, pic] : cat.picture) fs::remove_all(fs::path(out_dir) / pic);
    nlohmann::json report = nlohmann::json::array();
    for (const brandpack::Recipe& r : recipes) {
      const fs::path dir = fs::path(out_dir) / cat.picture.at(r.category);
      fs::create_directories(dir);
      nlohmann::json entry{{"category", r.category},
                           {"level", r.level},
                           {"name", r.name},
                           {"treatment", r.treatment},
                           {"recipes", r.file}};
      for (const bool question : {false, true}) {
        const brandpack::Picture& spec = question ? r.question : r.answer;
        brandpack::Made made;
        try {
          made = brandpack::make_picture(r, spec, sources_dir);
        } catch (const std::exception& e) {
          std::fprintf(stderr, "brandpack: %s: %s level %d: %s\n", r.file.c_str(),
                       r.category.c_str(), r.level, e.what());
          return 1;
        }
        const std::string file = std::to_string(r.level) + (question ? "-question.png" : ".png");
        assetgen::save_png(made.image, (dir / file).string());
        entry[question ? "question" : "answer"] = {
            {"file", cat.picture.at(r.category) + "/" + file},
            {"source", spec.source},
            {"scale", made.scale},
            {"vector", made.vector}};
      }
      report.push_back(entry);
    }
    std::ofstream out(fs::path(out_dir) / "report.json", std::ios::binary | std::ios::trunc);
    out << report.dump(1) << '\n';
    if (!out) throw std::runtime_error("cannot write the report in " + out_dir);
    std::printf("brandpack: %zu levels\n", recipes.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "brandpack: %s\n", e.what());
    return 1;
  }
  IMG_Quit();
  return 0;
}
