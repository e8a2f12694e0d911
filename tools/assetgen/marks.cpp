// Reads the committed mark subset and the reviewed level-to-mark matches.
#include "marks.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace assetgen {

namespace {

bool read(const std::string& path, nlohmann::json& doc, std::string& warning) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    warning = path + ": missing; none of its marks is used";
    return false;
  }
  doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object()) {
    warning = path + ": not valid JSON; none of its marks is used";
    return false;
  }
  return true;
}

std::string str(const nlohmann::json& o, const char* key) {
  auto it = o.find(key);
  return it != o.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

void Marks::load(const std::string& subset_json, const std::string& matches_json,
                 std::string& warning) {
  nlohmann::json subset, matches;
  if (!read(subset_json, subset, warning) || !read(matches_json, matches, warning)) return;
  for (const auto& icon : subset.value("icons", nlohmann::json::array())) {
    if (!icon.is_object()) continue;
    Mark m;
    m.slug = str(icon, "slug");
    m.title = str(icon, "title");
    m.hex = str(icon, "hex");
    m.path = str(icon, "path");
    m.body = str(icon, "body");
    const auto w = icon.find("width"), h = icon.find("height");
    if (w != icon.end() && h != icon.end() && w->is_number_integer() && h->is_number_integer() &&
        *w > 0 && *h > 0 && *w <= 4096 && *h <= 4096) {
      m.view_w = w->get<int>(), m.view_h = h->get<int>();
    }
    for (const auto& b : icon.value("mask", nlohmann::json::array())) {
      if (b.is_array() && b.size() == 4 && b[0].is_number() && b[1].is_number() &&
          b[2].is_number() && b[3].is_number()) {
        m.mask.push_back(
            {b[0].get<double>(), b[1].get<double>(), b[2].get<double>(), b[3].get<double>()});
      }
    }
    m.cover_fill = str(icon, "cover") == "fill";
    const bool drawn = m.path.empty() != m.body.empty();
    if (!m.slug.empty() && drawn && m.hex.size() == 6) marks_[m.slug] = m;
  }
  for (const auto& slug : matches.value("wordmarks", nlohmann::json::array())) {
    if (!slug.is_string()) continue;
    auto it = marks_.find(slug.get<std::string>());
    if (it != marks_.end()) it->second.wordmark = true;
  }
  for (const auto& e : matches.value("entries", nlohmann::json::array())) {
    if (!e.is_object() || !e.contains("level") || !e["level"].is_number_integer()) continue;
    const std::string slug = str(e, "slug");
    if (slug.empty()) continue;
    matches_[{str(e, "category"), e["level"].get<int>()}] = {str(e, "name"), slug};
  }
}

const Mark* Marks::for_level(const std::string& pic, int level, const std::string& name) const {
  auto it = matches_.find({pic, level});
  if (it == matches_.end() || it->second.first != name) return nullptr;
  auto m = marks_.find(it->second.second);
  if (m == marks_.end() || m->second.wordmark) return nullptr;
  return &m->second;
}

std::string spaced_path(const std::string& d) {
  // Numbers each command takes, in order; for arcs, places 3 and 4 are one-character flags.
  auto arity = [](char c) {
    switch (std::tolower(static_cast<unsigned char>(c))) {
      case 'm':
      case 'l':
      case 't':
        return 2;
      case 'h':
      case 'v':
        return 1;
      case 'c':
        return 6;
      case 's':
      case 'q':
        return 4;
      case 'a':
        return 7;
      default:
        return 0;
    }
  };
  std::string out;
  std::size_t i = 0;
  char command = 0;
  int index = 0;  // position of the next number among the command's arguments
  auto skip = [&] {
    while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
  };
  for (skip(); i < d.size(); skip()) {
    const char c = d[i];
    if (std::isalpha(static_cast<unsigned char>(c))) {
      if (!std::strchr("MmLlHhVvCcSsQqTtAaZz", c)) {
        throw std::runtime_error(std::string("unknown path command ") + c);
      }
      command = c;
      index = 0;
      if (!out.empty()) out += ' ';
      out += c;
      ++i;
      continue;
    }
    const int n = arity(command);
    if (n == 0) throw std::runtime_error("number without a command in path data");
    const int place = index % n;
    std::size_t end = i;
    if ((command == 'a' || command == 'A') && (place == 3 || place == 4)) {
      if (c != '0' && c != '1') throw std::runtime_error("bad arc flag in path data");
      end = i + 1;
    } else {
      if (end < d.size() && (d[end] == '-' || d[end] == '+')) ++end;
      bool dot = false, digits = false;
      while (end < d.size()) {
        const char e = d[end];
        if (std::isdigit(static_cast<unsigned char>(e))) {
          digits = true;
        } else if (e == '.' && !dot) {
          dot = true;
        } else {
          break;
        }
        ++end;
      }
      if (digits && end < d.size() && (d[end] == 'e' || d[end] == 'E')) {
        ++end;
        if (end < d.size() && (d[end] == '-' || d[end] == '+')) ++end;
        while (end < d.size() && std::isdigit(static_cast<unsigned char>(d[end]))) ++end;
      }
      if (!digits) throw std::runtime_error("bad number in path data");
    }
    out += ' ';
    out.append(d, i, end - i);
    i = end;
    ++index;
  }
  return out;
}

std::string mark_svg(const Mark& mark, const std::string& hex) {
  if (!mark.body.empty()) {
    // The body is drawn in black; every colour in it becomes the mark's.
    std::string body = mark.body;
    const std::string black = "\"#000\"", colour = "\"#" + hex + "\"";
    for (std::size_t at = 0; (at = body.find(black, at)) != std::string::npos;
         at += colour.size()) {
      body.replace(at, black.size(), colour);
    }
    const std::string w = std::to_string(mark.view_w), h = std::to_string(mark.view_h);
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
           "\" viewBox=\"0 0 " + w + ' ' + h + "\">" + body + "</svg>";
  }
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"24\" height=\"24\" viewBox=\"0 0 24 "
         "24\"><path fill=\"#" +
         hex + "\" d=\"" + spaced_path(mark.path) + "\"/></svg>";
}

}  // namespace assetgen
