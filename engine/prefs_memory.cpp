// The headless preference store: values live in memory for one run only.
#include <algorithm>
#include <map>
#include <string>

#include "services.h"

namespace engine {

std::string pref_key_problem(std::string_view key) {
  if (key.empty()) return "a key cannot be empty";
  if (key.size() > kMaxPrefKeyBytes)
    return "the key holds " + std::to_string(key.size()) + " bytes, more than the " +
           std::to_string(kMaxPrefKeyBytes) + " a key may";
  for (unsigned char c : key)
    if (c < 0x20 || c == 0x7F) return "a key cannot hold control characters such as NUL";
  return {};
}

namespace {

class MemoryPrefs final : public Prefs {
 public:
  explicit MemoryPrefs(std::string problem) : problem_(std::move(problem)) {}
  std::string save_problem() const override { return problem_; }
  int get(std::string_view key) override {
    auto it = values_.find(key);
    return it == values_.end() ? 0 : it->second;
  }
  void set(std::string_view key, int value) override {
    auto it = values_.find(key);
    if (it == values_.end()) {
      values_.emplace(std::string(key), value);
    } else {
      it->second = value;
    }
  }
  void set_many(const std::vector<std::pair<std::string, int>>& values) override {
    for (const auto& [key, value] : values) set(key, value);
  }
  void set_bits(std::string_view key, int bits) override { set(key, get(key) | bits); }
  void raise_to(std::string_view key, int value) override { set(key, std::max(get(key), value)); }
  std::vector<std::pair<std::string, int>> all() override {
    return {values_.begin(), values_.end()};
  }

 private:
  std::map<std::string, int, std::less<>> values_;
  std::string problem_;
};

}  // namespace

std::unique_ptr<Prefs> make_memory_prefs(std::string problem) {
  return std::make_unique<MemoryPrefs>(std::move(problem));
}

}  // namespace engine
