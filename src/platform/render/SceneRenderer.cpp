/*
 * Turns the live scene into one frame description and hands it to the renderer. A frame is built
 * in a fixed order: the description is reset, the scene fills in camera, look, items, bodies,
 * lights and effects, then the widgets go into the overlay. Components refer to meshes, textures
 * and pictures by name; each name is resolved through a cache that also remembers failures, so a
 * missing asset costs one attempt instead of one per frame. Materials are shared by the values
 * that make up their look. With a renderer that draws no pixels, generated textures, blood and the
 * font are left out.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>

#include "platform/anim/SkinnedBody.h"
#include "platform/core/AssetPath.h"
#include "platform/core/Camera.h"
#include "platform/core/Engine.h"
#include "platform/render/BloodDecals.h"
#include "platform/render/Effects.h"
#include "platform/render/GunModels.h"
#include "platform/render/GunSkinTextures.h"
#include "platform/render/Light.h"
#include "platform/render/MaterialTextures.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/OverlaySink.h"
#include "platform/render/RenderLog.h"
#include "platform/render/SceneLook.h"
#include "platform/ui/Image.h"

namespace ql {

namespace {

// An object already marked for destruction is left out even while it still counts as live and
// active.
bool usable(const GameObject& o) { return o.live() && !o.destroyPending() && o.activeInHierarchy(); }

// Night maps are tuned dark, and phone screens outdoors (or the two lamps low quality keeps)
// then show little but black: ambient light is lifted to at least this luminance, its hue kept.
constexpr float kMinAmbientLuminance = 0.24f;

// Scales all three channels by one factor, so their ratios stay. For example (0.1, 0.1, 0.2) has
// luminance 0.107, the factor is about 2.24 and the result about (0.22, 0.22, 0.45). Channels stop
// at 1 and alpha is untouched.
Color liftedAmbient(Color c) {
  const float lum = 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b;
  if (lum >= kMinAmbientLuminance) return c;
  // Near black has no hue worth keeping and would make the division below blow up, so it becomes
  // plain grey.
  if (lum <= 1e-4f) return {kMinAmbientLuminance, kMinAmbientLuminance, kMinAmbientLuminance, c.a};
  const float k = kMinAmbientLuminance / lum;
  return {std::min(1.0f, c.r * k), std::min(1.0f, c.g * k), std::min(1.0f, c.b * k), c.a};
}

}  // namespace

SceneRenderer::SceneRenderer(Renderer& renderer, std::string assetsDir)
    : renderer_(renderer), assetsDir_(std::move(assetsDir)) {
  // These names are what components can use without registering anything. "box" has to be there,
  // because meshFor() falls back to it.
  meshes_["box"] = renderer_.primitiveMesh(PrimitiveShape::Box);
  meshes_["sphere"] = renderer_.primitiveMesh(PrimitiveShape::Sphere);
  meshes_["capsule"] = renderer_.primitiveMesh(PrimitiveShape::Capsule);
  meshes_["cylinder"] = renderer_.primitiveMesh(PrimitiveShape::Cylinder);
  meshes_["plane"] = renderer_.primitiveMesh(PrimitiveShape::Plane);
  // Text is only for eyes: a renderer nobody sees (headless) goes without a font.
  if (renderer_.drawsPixels() && !renderer_.hasFont()) renderer_.loadFont(assetsDir_ + "/" + kGameFontFile);
}

// Registering a name again replaces its mesh, and so does registering one that had fallen back to
// the box: names are looked up anew for each frame. A mesh the renderer refuses leaves the entry
// as it was.
void SceneRenderer::registerMesh(const std::string& name, const MeshData& mesh) {
  MeshId id = renderer_.createMesh(mesh);
  if (id != kInvalidId) meshes_[name] = id;
}

void SceneRenderer::setQuality(Quality q) {
  // The same value arrives frame after frame, so only a real change is passed on.
  if (q != renderer_.quality()) renderer_.setQuality(q);
}

MeshId SceneRenderer::meshFor(const std::string& name, Engine& engine) {
  // The guns are built by code on first sight, a cheaper model at low quality.
  const bool gun = name.compare(0, 4, "gun/") == 0;
  // Both gun models can stay cached side by side, so switching quality back and forth does not
  // build them again. Other names share one cache at every quality.
  auto& cache = gun && renderer_.quality() == Quality::Low ? lowGunMeshes_ : meshes_;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  if (gun) {
    // A model's parts come out of one build: register them all at once.
    const std::size_t slash = name.find('/', 4);
    // For "gun/rifle/barrel" the second slash is at 9, so 5 characters from 4 on give "rifle".
    // Without a second slash the model name is empty.
    const std::string model = name.substr(4, slash == std::string::npos ? 0 : slash - 4);
    for (GunModelPart& p : GunModels::build(model, &cache == &lowGunMeshes_)) {
      const MeshId id = renderer_.createMesh(p.mesh);
      if (id != kInvalidId) cache["gun/" + model + "/" + p.name] = id;
    }
    // The build may not have produced the part that was asked for, so look again before falling
    // back to the box.
    if (auto it = cache.find(name); it != cache.end()) return it->second;
  }
  engine.log().write("MeshRenderer: no mesh named \"" + name + "\"; drawing a box");
  MeshId box = meshes_["box"];
  cache[name] = box;  // once per name
  return box;
}

// One build yields both the colour and the normal map, so a request for either fills both caches.
// Invalid ids are stored as well, which keeps an unknown name or a headless run from trying again.
TextureId SceneRenderer::generatedTexture(const std::string& name, bool normal) {
  auto& cache = normal ? generatedNormals_ : textures_;
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  TextureId colorId = kInvalidId, normalId = kInvalidId;
  // Nobody sees the null renderer's frames: the textures are not worth their time there.
  if (renderer_.drawsPixels()) {
    if (auto t = MaterialTextures::make(name)) {
      colorId = renderer_.createTexture(t->color);
      normalId = renderer_.createTexture(t->normal);
    }
  }
  textures_[name] = colorId;
  generatedNormals_[name] = normalId;
  return normal ? normalId : colorId;
}

// Looks in the cache first, then among the generated materials, then for a file, so a generated
// name wins over a picture of the same name. An empty name means untextured and is not logged.
TextureId SceneRenderer::textureFor(const std::string& name, Engine& engine) {
  if (name.empty()) return kInvalidId;
  if (auto it = textures_.find(name); it != textures_.end()) return it->second;
  if (MaterialTextures::known(name)) return generatedTexture(name, false);
  std::string path = isSafeAssetPath(name) ? assetsDir_ + "/textures/" + name : std::string();
  // The extension is optional: "brick" and "brick.png" lead to the same file, though each spelling
  // has its own cache entry.
  if (!path.empty() && (path.size() < 4 || path.compare(path.size() - 4, 4, ".png") != 0)) path += ".png";
  TextureId id = kInvalidId;
  std::error_code ec;
  // An unsafe name left the path empty, so it fails here and takes the logging branch. The
  // error_code form reports trouble as false instead of throwing.
  if (std::filesystem::is_regular_file(path, ec)) {
    id = renderer_.loadTexture(path);
  } else {
    engine.log().write("MeshRenderer: no texture " + path + "; drawing the colour only");
  }
  textures_[name] = id;
  return id;
}

// Unlike textureFor(), the name comes without an extension. The result is cached even when there
// is no picture, so one added while running is not picked up under a name already asked for.
SpritePicture SceneRenderer::sprite(const std::string& name) {
  if (name.empty()) return {};
  if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
  SpritePicture p;
  std::string path = isSafeAssetPath(name) ? assetsDir_ + "/ui/" + name + ".png" : std::string();
  std::error_code ec;
  // Widgets without their picture draw in their flat colour, which is how the menus look until
  // artwork lands; no message for each one.
  if (name.find("..") == std::string::npos && std::filesystem::is_regular_file(path, ec)) {
    std::string err;
    if (auto bmp = Bitmap::load(path, err)) {
      p.texture = renderer_.createTexture(*bmp);
      p.width = bmp->width();
      p.height = bmp->height();
    } else {
      // A file that exists but cannot be read is worth a message, unlike one that is simply
      // absent.
      renderLog(err + "; the widget draws in its flat colour");
    }
  }
  sprites_[name] = p;
  return p;
}

// Returns the default, no occlusion, unless the picture has a texture and the cell size is usable.
// The picture is cached by name; placement is taken from the look on each call.
GroundOcclusion SceneRenderer::occlusionFor(const SceneLook& look, Engine& engine) {
  GroundOcclusion g;
  if (look.occlusion.empty()) return g;
  auto it = occlusions_.find(look.occlusion);
  if (it == occlusions_.end()) {
    SpritePicture p;
    std::string path =
        isSafeAssetPath(look.occlusion) ? assetsDir_ + "/textures/" + look.occlusion + ".png" : std::string();
    std::string err = "not a path under the assets";
    std::optional<Bitmap> bmp;
    if (!path.empty()) bmp = Bitmap::load(path, err);
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (bmp && !(look.occlusionCell > 0 && look.occlusionCell < 1e3f)) {
      err = "its cells are not a size above 0";
      bmp.reset();
    }
    if (bmp) {
      // Nobody sees the null renderer's frames: it keeps the size only.
      p.texture = renderer_.drawsPixels() ? renderer_.createTexture(*bmp) : kInvalidId;
      p.width = bmp->width();
      p.height = bmp->height();
    } else {
      engine.log().write("SceneLook: no ground occlusion \"" + look.occlusion + "\" (" + err +
                         "); the map draws without it");
    }
    it = occlusions_.emplace(look.occlusion, p).first;
  }
  const float cell = look.occlusionCell;
  // Checked again on each call because the cell size belongs to the look, not to the cached
  // picture. A headless run also ends here, having no texture.
  if (it->second.texture == kInvalidId || !(cell > 0 && cell < 1e3f)) return g;
  g.texture = it->second.texture;
  g.origin = {look.occlusionOrigin.x, look.occlusionOrigin.z};
  // Pixels times metres per pixel: 256 columns of 0.25 m cover 64 m.
  g.size = {static_cast<float>(it->second.width) * cell, static_cast<float>(it->second.height) * cell};
  g.floorY = look.occlusionOrigin.y;
  return g;
}

// A normal map named by the component wins over the one generated with its texture. An
// unrecognised mapping name counts as Uv.
MaterialId SceneRenderer::materialFor(const MeshRenderer& m, Engine& engine) {
  TextureId tex = textureFor(m.texture, engine);
  TextureId normals = !m.normalMap.empty()                 ? textureFor(m.normalMap, engine)
                      : MaterialTextures::known(m.texture) ? generatedTexture(m.texture, true)
                                                           : kInvalidId;
  TextureMapping mapping = m.mapping == "box"         ? TextureMapping::Box
                           : m.mapping == "triplanar" ? TextureMapping::Triplanar
                                                      : TextureMapping::Uv;
  // Components whose values here are equal share one material, so a new property that changes the
  // look has to join the key as well as the description below. The tint is not part of it: it
  // travels with each item, so tinting makes no new materials.
  MaterialKey key{
      m.color.r,   m.color.g,   m.color.b, m.color.a,    tex,          normals,     static_cast<int>(mapping),
      m.uvScale.x, m.uvScale.y, m.unlit,   m.emissive.r, m.emissive.g, m.emissive.b};
  if (auto it = materials_.find(key); it != materials_.end()) return it->second;
  MaterialDesc d;
  d.color = m.color;
  d.texture = tex;
  d.normalTexture = normals;
  d.mapping = mapping;
  d.uvScale = m.uvScale;
  d.unlit = m.unlit;
  d.emissive = m.emissive;
  MaterialId id = renderer_.createMaterial(d);
  materials_.emplace(key, id);
  stats_.materials = static_cast<int>(materials_.size());
  return id;
}

// Bodies that report the same key share one mesh. A refused mesh is stored as invalid and not
// built again.
SkinnedMeshId SceneRenderer::bodyMesh(SkinnedBody& body, int detail) {
  // Each shape is built and handed over once.
  const std::string key = body.meshKey(detail);
  auto it = bodies_.find(key);
  if (it == bodies_.end())
    it = bodies_.emplace(key, renderer_.createSkinnedMesh(body.buildMesh(detail))).first;
  return it->second;
}

void SceneRenderer::addBody(SkinnedBody& body, FrameDesc& out) {
  SkinnedItem item;
  const std::array<Mat4, kBodyBones> bones = body.boneMatrices();
  body.bounds(bones, item.boundsMin, item.boundsMax);
  // The full body near the camera, the cheaper one further off (and always for the shadow).
  const Vec3 centre = (item.boundsMin + item.boundsMax) * 0.5f;
  // Relies on the frame's camera having been set before the components are walked.
  const bool near = distance(centre, out.camera.position) < renderer_.qualitySettings().fullBodyDistance;
  item.shadowMesh = bodyMesh(body, 0);
  item.mesh = near ? bodyMesh(body, 1) : item.shadowMesh;
  // Leaving before the bones are appended keeps the shared bone list free of entries no item
  // refers to.
  if (item.mesh == kInvalidId) return;
  // Taken before the insert, so it points at this body's first matrix: 0 for the first body,
  // kBodyBones for the second.
  item.firstBone = static_cast<std::uint32_t>(out.bones.size());
  item.boneCount = kBodyBones;
  out.bones.insert(out.bones.end(), bones.begin(), bones.end());
  const BodyLooks& l = body.looks();
  item.skin = l.skin;
  item.shirt = l.shirt;
  item.trousers = l.trousers;
  item.eyes = l.eyes;
  item.seed = l.seed;
  item.tear = l.tear;
  out.skinned.push_back(item);
}

void SceneRenderer::addScene(Engine& engine, FrameDesc& out) {
  // A window of zero size counts as one pixel each way, which avoids dividing by zero.
  const float aspect = static_cast<float>(std::max(1, renderer_.width())) / std::max(1, renderer_.height());
  Camera* cam = Camera::main(engine);
  if (cam) {
    cam->aspect = aspect;
    const Transform& t = cam->transform();
    out.camera.position = t.position();
    out.camera.rotation = t.rotation();
    // The limits keep the projection valid: an angle strictly between 0 and 180, a near plane
    // above 0 and a far plane beyond it. Clip values of 0 and 0 become 0.01 and 0.11.
    out.camera.fovYDeg = std::clamp(cam->fieldOfView, 1.0f, 179.0f);
    out.camera.nearClip = std::max(0.01f, cam->nearClipPlane);
    out.camera.farClip = std::max(out.camera.nearClip + 0.1f, cam->farClipPlane);
  }

  bool sunFromLight = false;
  if (SceneLook* look = engine.findObjectOfType<SceneLook>(); look && look->isActiveAndEnabled()) {
    out.ambient = liftedAmbient(look->ambient);
    out.fog.enabled = look->fog;
    out.fog.color = look->fogColor;
    out.fog.start = look->fogStart;
    // The end stays beyond the start, so the fog range is never empty or reversed.
    out.fog.end = std::max(look->fogStart + 0.01f, look->fogEnd);
    out.sky.top = look->skyTop;
    out.sky.horizon = look->skyHorizon;
    // A zero vector has no direction to normalize; the frame then keeps the one it had.
    if (look->sunDirection.sqrLength() > 1e-8f) out.sun.direction = look->sunDirection.normalized();
    out.sun.color = look->sunColor;
    out.sun.intensity = std::max(0.0f, look->sunIntensity);
    out.occlusion = occlusionFor(*look, engine);
  }

  stats_.meshRenderers = 0;
  for (const auto& o : engine.objects()) {
    if (!usable(*o)) continue;
    for (const auto& c : o->components()) {
      if (!c->enabled()) continue;
      if (auto* m = ComponentClass::cast<MeshRenderer>(c.get())) {
        out.items.push_back(
            {meshFor(m->mesh, engine), materialFor(*m, engine), m->worldMatrix(), m->tint, m->castShadows});
        ++stats_.meshRenderers;
      } else if (auto* b = ComponentClass::cast<SkinnedBody>(c.get())) {
        addBody(*b, out);
      } else if (auto* l = ComponentClass::cast<Light>(c.get())) {
        Color col = l->color;
        if (l->directional()) {
          // The first enabled directional light replaces the look's sun, and further ones are
          // ignored. This works because the look was applied before this loop.
          if (sunFromLight) continue;
          sunFromLight = true;
          out.sun.direction = o->transform().forward();
          out.sun.color = col;
          out.sun.intensity = std::max(0.0f, l->intensity);
        } else {
          out.pointLights.push_back(
              {o->transform().position(), col, std::max(0.0f, l->intensity), std::max(0.01f, l->range)});
        }
      }
    }
  }

  // Without a camera (the menus) the 3D part is only a backdrop: a night sky over a red glow.
  if (!cam) {
    // Comes after the look and the lights so that it overrides the sky they may have set.
    out.camera = CameraDesc{};
    out.camera.rotation = Quat::euler(-12, 0, 0);
    out.sky.top = {0.02f, 0.025f, 0.035f, 1};
    out.sky.horizon = {0.20f, 0.07f, 0.05f, 1};
  }

  // Blood on the ground and walls, made on the first drawn frame like the effects below.
  if (BloodDecals* bd = renderer_.drawsPixels() ? &BloodDecals::of(engine) : nullptr)
    bd->emit(out, renderer_, engine.time().time);

  // Effects exist where someone sees them: made here on the first drawn frame, never headless.
  Effects* fx = renderer_.drawsPixels() ? &Effects::of(engine) : engine.service<Effects>();
  if (fx) {
    // Done once per Effects object. This material goes straight to the renderer, so the materials
    // count does not include it.
    if (!fx->hasCaseLook() && renderer_.drawsPixels()) {
      // Brass, polished enough to catch the light as it tumbles.
      MaterialDesc brass;
      brass.color = {0.86f, 0.64f, 0.28f, 1};
      brass.texture = textureFor(GunSkinTextures::name("steel", "paint", {1, 1, 1, 1}, {1, 1, 1, 1}), engine);
      fx->setCaseLook(meshes_["cylinder"], renderer_.createMaterial(brass));
    }
    float share =
        renderer_.quality() == Quality::Low ? 0.4f : (renderer_.quality() == Quality::Medium ? 0.7f : 1.0f);
    fx->advance(engine.time().time, share);
    // Flashes light the scene only where a lamp may give up its place for a frame or two.
    fx->emit(out, renderer_.qualitySettings().maxPointLights >= 4);
  }
}

void SceneRenderer::addUi(Engine& engine, FrameDesc& out) {
  ui_.build(engine, CanvasScaler::forWindow(renderer_.width(), renderer_.height()));
  stats_.widgets = static_cast<int>(ui_.nodes().size());
  // Pictures asked to take their own size do so before they are drawn.
  for (const UiNode& n : ui_.nodes()) {
    Image* img = n.object->getComponent<Image>();
    // The request is cleared before the picture is looked up, so it is handled once even if there
    // is no picture; the rectangle then keeps its size.
    if (!img || !img->nativeSizeRequested) continue;
    img->nativeSizeRequested = false;
    SpritePicture p = sprite(img->sprite);
    if (auto* rt = n.object->getComponent<RectTransform>(); rt && p.texture != kInvalidId)
      rt->sizeDelta = {static_cast<float>(p.width), static_cast<float>(p.height)};
  }
  // The sink writes into this frame's overlay and calls back into this object for pictures and
  // text sizes, so it is used only within this call.
  OverlaySink sink(
      out.overlay, [this](const std::string& s) { return sprite(s); },
      [this](std::string_view t, float px) { return renderer_.measureText(t, px); });
  painter_.paint(ui_, sink);
}

void SceneRenderer::build(Engine& engine, FrameDesc& out) {
  // The steps below append to the frame's lists, so without the reset the previous frame's items
  // would be drawn again.
  out.reset();
  addScene(engine, out);
  addUi(engine, out);
}

void SceneRenderer::draw(Engine& engine) {
  // The frame is a member, so frame() still gives the last one drawn after this returns.
  build(engine, frame_);
  renderer_.render(frame_);
}

}  // namespace ql
