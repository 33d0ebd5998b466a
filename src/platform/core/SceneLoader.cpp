/*
 * Turns JSON text into game objects, for a whole scene or a single template. Objects are created
 * depth first into a local list while their fields are filled in, and references given as paths
 * are queued. Once the whole tree exists the queue is resolved, so a path may name an object that
 * comes later in the text. The first error is kept with its location and makes the load fail. The
 * caller's list receives the objects only after every step has succeeded.
 */
#include "platform/core/SceneLoader.h"

#include <climits>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/ObjectCloner.h"
#include "platform/core/TypeRegistry.h"

namespace ql {

using json = nlohmann::json;

// State of one load. Both builders fill it by position in a braced list, so a member added or
// moved here has to be matched there. The engine, label and staged list are held by reference and
// must outlive it.
struct SceneLoader::Impl {
  Engine& engine;
  const std::string& label;
  std::vector<std::unique_ptr<GameObject>>& staged;
  std::vector<GameObject*> roots;
  GameObject* templateRoot = nullptr;
  bool isTemplate = false;
  std::string error;

  // A reference still to be resolved. The address points straight into a component's field or a
  // list element, so that storage must stay in place until resolveRefs() has run.
  struct PendingRef {
    void* address;
    const FieldType* type;
    std::string path;
    std::string where;
  };
  std::vector<PendingRef> refs;

  // Only the first failure is kept, since later ones may just follow from it. It returns false so
  // that callers can return its result directly; those that return a pointer add nullptr after a
  // comma.
  bool fail(const std::string& where, const std::string& what) {
    if (error.empty()) error = label + ": " + where + ": " + what;
    return false;
  }

  static std::string describe(const json& v) {
    std::string s = v.dump();
    // Keeps messages short: a longer dump is cut to 37 characters plus three dots, 40 in all.
    if (s.size() > 40) s = s.substr(0, 37) + "...";
    return s;
  }

  static bool number(const json& v, float& out) {
    if (!v.is_number()) return false;
    double d = v.get<double>();
    if (!std::isfinite(d) && !v.is_number_float()) return false;
    out = static_cast<float>(d);
    return true;
  }

  // The output needs room for maxN values. The count is reported through n, which lets callers
  // tell [r, g, b] from [r, g, b, a]. On failure some values may already have been written.
  bool floats(const json& v, size_t minN, size_t maxN, float* out, size_t& n) {
    if (!v.is_array() || v.size() < minN || v.size() > maxN) return false;
    n = v.size();
    for (size_t i = 0; i < n; ++i)
      if (!number(v[i], out[i])) return false;
    return true;
  }

  // Reads #rrggbb or #rrggbbaa in either letter case. For example, "#ff8000" gives red 1, green
  // 128/255 (about 0.502), blue 0 and alpha 1. A bad digit returns false with the colour partly
  // written, so use it only on success.
  static bool hexColor(const std::string& s, Color& c) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    auto hex = [&](size_t i, float& out) {
      unsigned v = 0;
      for (size_t k = i; k < i + 2; ++k) {
        char ch = s[k];
        v <<= 4;
        if (ch >= '0' && ch <= '9')
          v |= static_cast<unsigned>(ch - '0');
        else if (ch >= 'a' && ch <= 'f')
          v |= static_cast<unsigned>(ch - 'a' + 10);
        else if (ch >= 'A' && ch <= 'F')
          v |= static_cast<unsigned>(ch - 'A' + 10);
        else
          return false;
      }
      out = static_cast<float>(v) / 255.0f;
      return true;
    };
    c.a = 1;
    return hex(1, c.r) && hex(3, c.g) && hex(5, c.b) && (s.size() == 7 || hex(7, c.a));
  }

  // A whole number within 32 bits, for an int or an enum field.
  bool setInteger(void* addr, const FieldType& t, const json& v, const std::string& where) {
    auto wrong = [&](const char* expected) {
      return fail(where, std::string("expected ") + expected + ", got " + describe(v));
    };
    if (!v.is_number_integer()) return wrong("an integer");
    // An unsigned value above INT_MAX is replaced by INT_MAX + 1, which the range check below
    // rejects. A direct cast would turn 18446744073709551615 into -1 and let it pass.
    long long i = v.is_number_unsigned()
                      ? (v.get<unsigned long long>() > static_cast<unsigned long long>(INT_MAX)
                             ? static_cast<long long>(INT_MAX) + 1
                             : static_cast<long long>(v.get<unsigned long long>()))
                      : v.get<long long>();
    if (i < INT_MIN || i > INT_MAX) return wrong("an integer within 32 bits");
    if (t.kind == FieldKind::Int) {
      *static_cast<int*>(addr) = static_cast<int>(i);
    } else {
      // An enum field is written through its own setter rather than through an int pointer.
      t.setInt(addr, static_cast<int>(i));
    }
    return true;
  }

  // A click binding: a target path, a method and an optional argument.
  bool setCall(void* addr, const FieldType& t, const json& v, const std::string& where) {
    auto wrong = [&](const char* expected) {
      return fail(where, std::string("expected ") + expected + ", got " + describe(v));
    };
    if (!v.is_object() || !v.contains("target") || !v.contains("method") || !v["target"].is_string() ||
        !v["method"].is_string())
      return wrong("{\"target\": path, \"method\": name}");
    auto& b = *static_cast<CallBinding*>(addr);
    b.method = v["method"].get<std::string>();
    if (v.contains("arg")) {
      const json& a = v["arg"];
      if (a.is_boolean())
        b.arg = a.get<bool>();
      else if (a.is_number_integer() && a.get<long long>() >= INT_MIN && a.get<long long>() <= INT_MAX)
        b.arg = static_cast<int>(a.get<long long>());
      else if (a.is_number())
        b.arg = static_cast<float>(a.get<double>());
      else if (a.is_string())
        b.arg = a.get<std::string>();
      else
        return fail(where, "a click argument is a boolean, number or text");
    }
    for (auto& [k, _] : v.items())
      if (k != "target" && k != "method" && k != "arg")
        return fail(where, "unknown key \"" + k + "\" in a click binding");
    refs.push_back({addr, &t, v["target"].get<std::string>(), where});
    return true;
  }

  // Writes one JSON value into the field at addr, as its kind demands. False means that fail() has
  // already recorded the reason, so callers just pass it on.
  bool setField(void* addr, const FieldType& t, const json& v, const std::string& where) {
    auto wrong = [&](const char* expected) {
      return fail(where, std::string("expected ") + expected + ", got " + describe(v));
    };
    float f[4];
    size_t n = 0;
    switch (t.kind) {
      case FieldKind::Bool:
        if (!v.is_boolean()) return wrong("true or false");
        *static_cast<bool*>(addr) = v.get<bool>();
        return true;
      case FieldKind::Int:
      case FieldKind::Enum:
        return setInteger(addr, t, v, where);
      case FieldKind::Float:
        if (!number(v, f[0])) return wrong("a number");
        *static_cast<float*>(addr) = f[0];
        return true;
      case FieldKind::Double:
        if (!v.is_number()) return wrong("a number");
        *static_cast<double*>(addr) = v.get<double>();
        return true;
      case FieldKind::String:
        if (!v.is_string()) return wrong("a text");
        *static_cast<std::string*>(addr) = v.get<std::string>();
        return true;
      case FieldKind::Vec2:
        if (!floats(v, 2, 2, f, n)) return wrong("[x, y]");
        *static_cast<Vec2*>(addr) = {f[0], f[1]};
        return true;
      case FieldKind::Vec3:
        if (!floats(v, 3, 3, f, n)) return wrong("[x, y, z]");
        *static_cast<Vec3*>(addr) = {f[0], f[1], f[2]};
        return true;
      case FieldKind::Color: {
        Color c;
        // Text that is not a valid colour falls through to the number list check, which refuses it
        // with the message covering both forms.
        if (v.is_string() && hexColor(v.get<std::string>(), c)) {
          *static_cast<Color*>(addr) = c;
          return true;
        }
        if (!floats(v, 3, 4, f, n)) return wrong("[r, g, b, a] or \"#rrggbb\"");
        *static_cast<Color*>(addr) = {f[0], f[1], f[2], n == 4 ? f[3] : 1.0f};
        return true;
      }
      case FieldKind::Quat:
        // Three numbers are Euler angles in degrees, four are a quaternion. The latter is
        // normalized, so [0, 0, 0, 2] becomes [0, 0, 0, 1], and four zeros become the identity.
        if (!floats(v, 3, 4, f, n)) return wrong("[x, y, z] degrees or [x, y, z, w]");
        *static_cast<Quat*>(addr) =
            n == 3 ? Quat::euler(f[0], f[1], f[2]) : Quat{f[0], f[1], f[2], f[3]}.normalized();
        return true;
      case FieldKind::ObjectRef:
      case FieldKind::ComponentRef:
        if (v.is_null()) return true;
        if (!v.is_string()) return wrong("a reference (an object path, \"@template\" or null)");
        refs.push_back({addr, &t, v.get<std::string>(), where});
        return true;
      case FieldKind::Call:
        return setCall(addr, t, v, where);
      case FieldKind::List: {
        if (!v.is_array()) return wrong("a list");
        // The list gets its final size before any element is set, because queued references keep
        // the addresses of its elements. Each element's index is added to the location, as in
        // field "targets"[2].
        t.resize(addr, v.size());
        for (size_t i = 0; i < v.size(); ++i)
          if (!setField(t.at(addr, i), *t.element, v[i], where + "[" + std::to_string(i) + "]")) return false;
        return true;
      }
    }
    return fail(where, "unsupported field");
  }

  // With allowExisting, used for template instances, an entry changes the first component of the
  // same type and adds one only if there is none. Without it each entry adds a component, so two
  // entries of one type give two components.
  bool applyComponent(GameObject& g, const json& jc, bool allowExisting) {
    std::string where = "object \"" + g.path() + "\"";
    if (!jc.is_object() || !jc.contains("type") || !jc["type"].is_string())
      return fail(where, "a component needs a \"type\"");
    std::string typeName = jc["type"].get<std::string>();
    const TypeInfo* type = TypeRegistry::instance().byName(typeName);
    if (!type) return fail(where, "unknown component type \"" + typeName + "\"");
    where += ", component " + typeName;
    Component* c = nullptr;
    if (allowExisting)
      for (auto& existing : g.components())
        if (existing->typeInfo() == type) {
          c = existing.get();
          break;
        }
    if (!c) {
      c = type->create().release();
      c->owner_ = &g;
      g.components_.push_back(std::unique_ptr<Component>(c));
    }
    for (auto& [key, value] : jc.items()) {
      if (key == "type") continue;
      // The enabled state belongs to the component base, so it is taken before the lookup of
      // registered fields; a registered field with this name could not be set from here.
      if (key == "enabled") {
        if (!value.is_boolean()) return fail(where + ", field \"enabled\"", "expected true or false");
        c->enabled_ = value.get<bool>();
        continue;
      }
      const FieldInfo* f = type->findField(key);
      if (!f) return fail(where, "unknown field \"" + key + "\"");
      if (!setField(f->address(*c), *f->type, value, where + ", field \"" + key + "\"")) return false;
    }
    return true;
  }

  // Applies only the keys that are present, so an instance keeps its template's values for the
  // rest. Unknown keys are errors, which catches misspelt names.
  bool applyObjectKeys(GameObject& g, const json& j, bool instance) {
    std::string where = "object \"" + g.path() + "\"";
    float f[4];
    size_t n = 0;
    for (auto& [key, v] : j.items()) {
      // buildObject() deals with the name, children and template, and the components follow after
      // this loop.
      if (key == "name" || key == "children" || key == "components" || key == "template") continue;
      if (key == "tag") {
        if (!v.is_string()) return fail(where + ", field \"tag\"", "expected a text");
        g.tag = v.get<std::string>();
      } else if (key == "layer") {
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 31)
          return fail(where + ", field \"layer\"", "expected an integer 0 to 31");
        g.layer = v.get<int>();
      } else if (key == "active") {
        if (!v.is_boolean()) return fail(where + ", field \"active\"", "expected true or false");
        g.activeSelf_ = v.get<bool>();
      } else if (key == "position") {
        if (!floats(v, 3, 3, f, n)) return fail(where + ", field \"position\"", "expected [x, y, z]");
        g.transform().localPosition = {f[0], f[1], f[2]};
      } else if (key == "rotation") {
        if (!floats(v, 3, 4, f, n))
          return fail(where + ", field \"rotation\"", "expected [x, y, z] degrees or [x, y, z, w]");
        g.transform().localRotation =
            n == 3 ? Quat::euler(f[0], f[1], f[2]) : Quat{f[0], f[1], f[2], f[3]}.normalized();
      } else if (key == "scale") {
        if (!floats(v, 3, 3, f, n)) return fail(where + ", field \"scale\"", "expected [x, y, z]");
        g.transform().localScale = {f[0], f[1], f[2]};
      } else {
        return fail(where, "unknown field \"" + key + "\"");
      }
    }
    if (j.contains("components")) {
      const json& cs = j["components"];
      if (!cs.is_array()) return fail(where + ", field \"components\"", "expected a list");
      for (auto& jc : cs)
        if (!applyComponent(g, jc, instance)) return false;
    }
    return true;
  }

  // Builds one object with everything below it and returns it, or nullptr once an error is
  // recorded. The staged list owns the objects, so the returned pointer is only a view.
  GameObject* buildObject(const json& j, GameObject* parent, int depth) {
    std::string parentPath = parent ? parent->path() + "/" : "";
    // Bounds the recursion. Roots have depth 0, so 65 levels are accepted and the next one fails.
    if (depth > 64) return fail("object \"" + parentPath + "\"", "objects nest too deeply"), nullptr;
    if (!j.is_object()) return fail("object under \"" + parentPath + "\"", "expected an object"), nullptr;
    if (j.contains("name") && !j["name"].is_string())
      return fail("object under \"" + parentPath + "\"", "field \"name\": expected a text"), nullptr;
    std::string name = j.value("name", std::string("GameObject"));
    GameObject* g = nullptr;
    bool instance = j.contains("template");
    if (instance) {
      if (!j["template"].is_string())
        return fail("object \"" + parentPath + name + "\"", "field \"template\": expected a name"), nullptr;
      std::string tname = j["template"].get<std::string>();
      std::string terr;
      const GameObject* proto = engine.templateObject(tname, &terr);
      if (!proto) return fail("object \"" + parentPath + name + "\"", terr), nullptr;
      // A new cloner for each instance keeps its maps limited to this copy, so references from one
      // instance cannot be redirected into another.
      ObjectCloner cloner(engine);
      g = cloner.cloneTree(*proto, staged);
      // Without a name of its own, an instance takes the name of the template's root.
      if (!j.contains("name")) name = proto->name;
      g->name = name;
    } else {
      auto o = std::make_unique<GameObject>(engine, name);
      g = o.get();
      staged.push_back(std::move(o));
    }
    // Attached before its keys are applied, so the paths in error messages include the parents.
    if (parent) g->transform().setParent(&parent->transform(), false);
    if (!applyObjectKeys(*g, j, instance)) return nullptr;
    if (j.contains("children")) {
      const json& ch = j["children"];
      if (!ch.is_array())
        return fail("object \"" + g->path() + "\", field \"children\"", "expected a list"), nullptr;
      // For an instance these children are added beside the ones copied from the template; they do
      // not replace or modify them.
      for (auto& c : ch)
        if (!buildObject(c, g, depth + 1)) return nullptr;
    }
    return g;
  }

  // In a template a path is relative to the root, and "." is the root itself. In a scene the first
  // part names a root: "Level/Door" looks for "Door" under a root called "Level". When several
  // roots share that name they are tried in order until one contains the rest of the path.
  GameObject* resolvePath(const std::string& path, const std::string& where) {
    if (isTemplate) {
      if (path == ".") return templateRoot;
      Transform* t = templateRoot->transform().find(path);
      if (!t) return fail(where, "no object \"" + path + "\" in this template"), nullptr;
      return &t->gameObject();
    }
    size_t slash = path.find('/');
    std::string first = path.substr(0, slash);
    for (GameObject* r : roots) {
      if (r->name != first) continue;
      if (slash == std::string::npos) return r;
      if (Transform* t = r->transform().find(path.substr(slash + 1))) return &t->gameObject();
    }
    return fail(where, "no object \"" + path + "\" in this scene"), nullptr;
  }

  // Must run after all objects are built. An entry with empty text is skipped, leaving the field
  // as it is.
  bool resolveRefs() {
    for (auto& r : refs) {
      if (r.path.empty()) continue;
      GameObject* target = nullptr;
      // A leading @ names a template instead of an object in the tree, so "@Enemy" refers to the
      // object that the engine holds for the template "Enemy".
      if (r.path[0] == '@') {
        std::string terr;
        target = const_cast<GameObject*>(engine.templateObject(r.path.substr(1), &terr));
        if (!target) return fail(r.where, terr);
      } else {
        target = resolvePath(r.path, r.where);
        if (!target) return false;
      }
      switch (r.type->kind) {
        case FieldKind::ObjectRef:
          *static_cast<Ref<GameObject>*>(r.address) = Ref<GameObject>(target);
          break;
        case FieldKind::ComponentRef: {
          bool found = false;
          // The first component that the field's type accepts is taken, so component order matters
          // when several would fit.
          for (auto& c : target->components())
            if (r.type->setRef(r.address, c.get())) {
              found = true;
              break;
            }
          if (!found) return fail(r.where, "\"" + r.path + "\" has no component of the field's type");
          break;
        }
        case FieldKind::Call: {
          auto& b = *static_cast<CallBinding*>(r.address);
          bool found = false;
          // A binding to a method that none of the target's components has fails here, at load
          // time, rather than when it is used.
          for (auto& c : target->components()) {
            const TypeInfo* t = c->typeInfo();
            if (t && t->findMethod(b.method)) found = true;
          }
          if (!found) return fail(r.where, "\"" + r.path + "\" has no handler \"" + b.method + "\"");
          b.target = Ref<GameObject>(target);
          break;
        }
        default:
          break;
      }
    }
    return true;
  }

  // Turns the parser's exceptions into a recorded error, so malformed text is reported the same
  // way as a wrong field.
  bool parse(std::string_view text, json& out) {
    try {
      out = json::parse(text.begin(), text.end());
    } catch (const json::exception& e) {
      return fail("file", std::string("not valid JSON (") + e.what() + ")");
    }
    return true;
  }
};

// On success the objects are appended to staged, while roots is replaced. On failure both are left
// untouched and only the error text is set, if the caller asked for it.
bool SceneLoader::buildScene(std::string_view text, std::vector<std::unique_ptr<GameObject>>& staged,
                             std::vector<GameObject*>& roots, std::string* error) {
  std::vector<std::unique_ptr<GameObject>> local;
  Impl im{engine_, label_, local, {}, nullptr, false, {}, {}};
  json doc;
  bool ok = im.parse(text, doc);
  if (ok && (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()))
    ok = im.fail("file", "a scene is {\"objects\": [...]}");
  if (ok) {
    for (auto& [k, _] : doc.items())
      if (k != "objects") ok = im.fail("file", "unknown key \"" + k + "\"");
  }
  if (ok) {
    for (auto& j : doc["objects"]) {
      GameObject* g = im.buildObject(j, nullptr, 0);
      if (!g) {
        ok = false;
        break;
      }
      // Roots are listed separately because the owning list also holds every descendant;
      // resolvePath() searches them by name.
      im.roots.push_back(g);
    }
  }
  ok = ok && im.resolveRefs();
  if (!ok) {
    if (error) *error = im.error;
    return false;  // `local` goes with everything built so far: nothing half-loaded
  }
  // Only the owning pointers move, not the objects, so the root pointers and resolved references
  // stay valid.
  for (auto& o : local) staged.push_back(std::move(o));
  roots = im.roots;
  return true;
}

// Works like buildScene() for a single object, with paths resolved from that object instead of
// from scene roots.
GameObject* SceneLoader::buildTemplate(std::string_view text,
                                       std::vector<std::unique_ptr<GameObject>>& staged, std::string* error) {
  std::vector<std::unique_ptr<GameObject>> local;
  Impl im{engine_, label_, local, {}, nullptr, true, {}, {}};
  json doc;
  bool ok = im.parse(text, doc);
  if (ok && (!doc.is_object() || !doc.contains("object")))
    ok = im.fail("file", "a template is {\"object\": {...}}");
  if (ok) {
    // The root has to be set before references are resolved, since resolvePath() starts from it.
    im.templateRoot = im.buildObject(doc["object"], nullptr, 0);
    ok = im.templateRoot != nullptr;
  }
  ok = ok && im.resolveRefs();
  if (!ok) {
    if (error) *error = im.error;
    return nullptr;
  }
  for (auto& o : local) staged.push_back(std::move(o));
  return im.templateRoot;
}

}  // namespace ql
