// Scenes: an object tree built from a layout file, plus the components the layout attaches.
#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "object.h"

namespace engine {

class App;
class Scene;

// What a component gets when it is created: the app, its scene and the object it sits on.
struct ComponentContext {
  App& app;
  Scene& scene;
  Object& object;
};

// The button operations a component offers, by name: with no argument or with one integer.
template <class T>
class Operations {
 public:
  void add(std::string name, void (T::*op)()) { plain[std::move(name)] = op; }
  void add(std::string name, void (T::*op)(int)) { with_int[std::move(name)] = op; }
  std::map<std::string, void (T::*)()> plain;
  std::map<std::string, void (T::*)(int)> with_int;
};

// A component instance, type-erased so that game classes need no base class.
struct ComponentSlot {
  std::string type;
  Object* object = nullptr;  // the object the layout attached it to
  std::type_index index = typeid(void);
  std::shared_ptr<void> instance;
  std::function<void()> on_start;
  std::function<void()> on_frame;
  std::function<void()> on_layout;
  std::map<std::string, std::function<void()>> plain_ops;
  std::map<std::string, std::function<void(int)>> int_ops;
};

class ComponentRegistry {
 public:
  using Factory = std::function<ComponentSlot(ComponentContext&)>;
  struct TypeInfo {
    Factory make;
    std::set<std::string, std::less<>> plain_ops;  // operation names, for checking layouts
    std::set<std::string, std::less<>> int_ops;
  };

  // T is constructed from a ComponentContext&. Optional members: void on_create(),
  // void on_start(), void on_frame(), void on_layout() (after the scene took another layout
  // for the window's new shape), static void operations(Operations<T>&).
  template <class T>
  void add(std::string name) {
    TypeInfo& info = types_[name];
    if constexpr (requires(Operations<T> & o) { T::operations(o); }) {
      Operations<T> ops;
      T::operations(ops);
      for (auto& [n, f] : ops.plain) info.plain_ops.insert(n);
      for (auto& [n, f] : ops.with_int) info.int_ops.insert(n);
    }
    info.make = [name](ComponentContext& ctx) {
      ComponentSlot slot;
      slot.type = name;
      slot.index = typeid(T);
      auto obj = std::make_shared<T>(ctx);
      T* raw = obj.get();
      if constexpr (requires(T & t) { t.on_start(); }) slot.on_start = [raw] { raw->on_start(); };
      if constexpr (requires(T & t) { t.on_frame(); }) slot.on_frame = [raw] { raw->on_frame(); };
      if constexpr (requires(T & t) { t.on_layout(); })
        slot.on_layout = [raw] { raw->on_layout(); };
      if constexpr (requires(Operations<T> & o) { T::operations(o); }) {
        Operations<T> ops;
        T::operations(ops);
        for (auto& [n, f] : ops.plain) slot.plain_ops[n] = [raw, op = f] { (raw->*op)(); };
        for (auto& [n, f] : ops.with_int) slot.int_ops[n] = [raw, op = f](int a) { (raw->*op)(a); };
      }
      slot.instance = obj;
      if constexpr (requires(T & t) { t.on_create(); }) raw->on_create();
      return slot;
    };
  }
  const TypeInfo* find(std::string_view name) const;

 private:
  std::map<std::string, TypeInfo, std::less<>> types_;
};

class Scene {
 public:
  Scene(std::string name, std::unique_ptr<Object> root);
  ~Scene();

  const std::string& name() const { return name_; }
  Object& root() { return *root_; }

  // Finds an object by exact name among the objects shown at this moment.
  Object* find(std::string_view name) const;
  // Finds an object by name whether shown or not (engine, scripts and tests only).
  Object* find_any(std::string_view name) const;

  template <class T>
  T* component() const {
    for (auto& c : components_)
      if (c.index == typeid(T)) return static_cast<T*>(c.instance.get());
    return nullptr;
  }
  std::vector<ComponentSlot>& components() { return components_; }

  void index_names();  // after the tree is built or changed

 private:
  std::string name_;
  std::unique_ptr<Object> root_;
  std::unordered_map<std::string, Object*> by_name_;
  std::vector<ComponentSlot> components_;
  friend class App;
};

}  // namespace engine
