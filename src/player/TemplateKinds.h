#pragma once
// Checks that a template named in a field is of the kind the field needs (a dart template carries a
// Projectile, a blast template a Grenade), for the level checker's ICheckedData answers.
#include <string>

#include "engine/object/Template.h"
#include "engine/object/TypeRegistry.h"

/// Whether the root object of `t` (or the template it stands for) carries a T, or a kind built on T.
template <class T>
bool RootCarries(const engine::ObjectTemplate& t) {
  for (const engine::TemplateNode* node = &t.root; node; node = node->nested ? &node->nested->root : nullptr)
    for (const auto& recipe : node->components)
      if (recipe.type && recipe.type->create && dynamic_cast<T*>(recipe.type->create().get())) return true;
  return false;
}

/// "field 'F': template 'P' has no K" when `t` is set and its root lacks a T; empty otherwise.
template <class T>
std::string KindProblem(const char* field, const engine::ObjectTemplate* t, const char* kind) {
  if (!t || RootCarries<T>(*t)) return {};
  return std::string("field '") + field + "': template '" + t->path + "' has no " + kind;
}

/// The first non-empty of `problems`.
inline std::string FirstProblem(std::initializer_list<std::string> problems) {
  for (const std::string& p : problems)
    if (!p.empty()) return p;
  return {};
}
