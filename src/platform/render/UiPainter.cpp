#include "platform/render/UiPainter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ql {

namespace {

// Breaks a text at its spaces so that every line fits `width` pixels; a single word wider than
// the box stays whole. Lines the text already has are kept.
std::string wrapped(const OverlaySink& out, const std::string& text, float px, float width) {
  if (width <= 0 || out.measure(text, px).x <= width) return text;
  std::string result, line;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(start, end - start);
    std::string tryLine = line.empty() ? word : line + " " + word;
    if (!line.empty() && out.measure(tryLine, px).x > width) {
      result += line + "\n";
      line = word;
    } else {
      line = tryLine;
    }
    if (end < text.size() && text[end] == '\n') {
      result += line + "\n";
      line.clear();
    }
    start = end + 1;
  }
  return result + line;
}

Color withAlpha(Color c, float a) { return {c.r, c.g, c.b, c.a * a}; }
Color scaled(Color c, float k) { return {clamp01(c.r * k), clamp01(c.g * k), clamp01(c.b * k), c.a}; }
Color lighter(Color c, float k) {
  return {c.r + (1 - c.r) * k, c.g + (1 - c.g) * k, c.b + (1 - c.b) * k, c.a};
}

// The accent of fills and handles: the warning orange of the game's logo.
constexpr Color kAccent{0.96f, 0.55f, 0.12f, 1};
// The focus ring: a pale yellow that reads on every button colour and background.
constexpr Color kFocus{1.0f, 0.92f, 0.35f, 1};

float cornerRadius(const Rect& r, float scale) { return std::min(18.0f * scale, std::min(r.w, r.h) * 0.22f); }

bool coversScreen(const Rect& r, const CanvasScaler& s) {
  return r.w >= s.windowWidth - 1 && r.h >= s.windowHeight - 1;
}

}  // namespace

Color UiPainter::buttonTint(Color base, bool interactable, bool pressed) {
  if (!interactable) {
    float g = (base.r + base.g + base.b) / 3.0f;
    return {g * 0.6f, g * 0.6f, g * 0.6f, base.a * 0.6f};
  }
  if (pressed) return scaled(base, 0.72f);
  return base;
}

void UiPainter::paint(const UiLayout& layout, OverlaySink& out) {
  for (const UiNode& n : layout.nodes()) {
    if (n.alpha <= 0.001f) continue;
    if (n.clipped) {
      Rect seen = intersect(n.windowRect, n.clip);
      if (seen.w <= 0 || seen.h <= 0) continue;  // scrolled out of its view
      out.setClip(n.clip);
    } else {
      out.clearClip();
    }
    if (coversScreen(n.windowRect, layout.scaler())) {
      // Full-screen backgrounds keep square corners.
      if (const Image* img = n.object->getComponent<Image>(); img && img->isActiveAndEnabled()) {
        Color c = withAlpha(img->color, n.alpha);
        if (img->sprite.empty() || !out.picture(n.windowRect, img->sprite, c, img->fillAmount))
          out.rect(n.windowRect, c);
      }
      if (const Text* t = n.object->getComponent<Text>(); t && t->isActiveAndEnabled()) {
        out.text(n.windowRect, t->text, t->fontSize * layout.scaler().scale, withAlpha(t->color, n.alpha),
                 static_cast<int>(t->alignment));
      }
      continue;
    }
    paintNode(n, layout.scaler().scale, out);
  }
  out.clearClip();
}

void UiPainter::paintNode(const UiNode& n, float scale, OverlaySink& out) {
  const GameObject& o = *n.object;
  const Rect& r = n.windowRect;
  const Image* img = o.getComponent<Image>();
  if (img && !img->isActiveAndEnabled()) img = nullptr;
  const Button* button = o.getComponent<Button>();
  if (button && !button->isActiveAndEnabled()) button = nullptr;
  const Slider* slider = o.getComponent<Slider>();
  if (slider && !slider->isActiveAndEnabled()) slider = nullptr;

  if (button && button->focused) {
    // The keyboard's and controller's focus: a bright ring around the button, drawn under it.
    const float ring = 6 * scale;
    out.roundedRect({r.x - ring, r.y - ring, r.w + 2 * ring, r.h + 2 * ring + 5 * scale},
                    cornerRadius(r, scale) + ring, withAlpha(kFocus, n.alpha));
  }
  if (img) {
    Color c = img->color;
    if (button) c = buttonTint(c, button->interactable && n.interactable, button->pressed);
    c = withAlpha(c, n.alpha);
    Rect body = r;
    if (button && button->pressed) body.y += 3 * scale;  // the button sinks onto its shadow
    if (!img->sprite.empty() && out.picture(body, img->sprite, c, img->fillAmount)) {
      // A picture brings its own shape.
    } else if (!img->sprite.empty() && !button && c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) {
      // An untinted picture whose artwork is missing (gun icons until they are drawn): a framed
      // slot in the panel colours instead of a glaring white block.
      float rad = cornerRadius(r, scale);
      float a = n.alpha * c.a;
      out.roundedRect(body, rad, {0.30f, 0.33f, 0.36f, 0.9f * a});
      Rect inner{body.x + 3 * scale, body.y + 3 * scale, body.w - 6 * scale, body.h - 6 * scale};
      out.roundedRect(inner, rad * 0.8f, {0.12f, 0.14f, 0.16f, 0.95f * a});
    } else {
      float rad = cornerRadius(r, scale);
      Rect filled = body;
      filled.w *= clamp01(img->fillAmount);
      if (button) {
        out.roundedRect({r.x, r.y + 5 * scale, r.w, r.h}, rad, {0, 0, 0, 0.35f * n.alpha});
        out.roundedRect(filled, rad, c);
        // A lighter upper face and a bright rim along the top give the button some depth.
        out.roundedRect({body.x + 2 * scale, body.y + 2 * scale, body.w - 4 * scale, body.h * 0.5f},
                        rad * 0.9f, withAlpha(lighter(c, 0.07f), 0.8f));
        out.rect({body.x + rad, body.y + 2 * scale, body.w - 2 * rad, 2 * scale},
                 withAlpha(lighter(c, 0.35f), 0.7f));
        out.rect({body.x + rad, body.y + body.h - 4 * scale, body.w - 2 * rad, 2 * scale},
                 {0, 0, 0, 0.22f * n.alpha});
      } else {
        out.roundedRect(filled, rad, c);
      }
    }
  }

  if (slider) {
    const bool live = slider->interactable && n.interactable;
    float t = clamp01(slider->normalizedValue());
    float trackH = live ? std::max(6 * scale, r.h * 0.34f) : r.h * 0.6f;
    float pad = live ? r.h * 0.5f : r.h * 0.2f;
    Rect track{r.x + pad, r.y + (r.h - trackH) * 0.5f, std::max(0.0f, r.w - 2 * pad), trackH};
    out.roundedRect(track, trackH * 0.5f, {0, 0, 0, 0.55f * n.alpha});
    Rect fill = track;
    fill.w = track.w * t;
    if (fill.w > 0) out.roundedRect(fill, trackH * 0.5f, withAlpha(kAccent, n.alpha));
    if (live) {
      float hs = r.h * 0.95f;
      Rect handle{track.x + track.w * t - hs * 0.5f, r.y + (r.h - hs) * 0.5f, hs, hs};
      out.roundedRect({handle.x, handle.y + 3 * scale, hs, hs}, hs * 0.5f, {0, 0, 0, 0.35f * n.alpha});
      out.roundedRect(handle, hs * 0.5f, withAlpha({0.95f, 0.95f, 0.92f, 1}, n.alpha));
      out.roundedRect({handle.x + hs * 0.28f, handle.y + hs * 0.28f, hs * 0.44f, hs * 0.44f}, hs * 0.22f,
                      withAlpha(kAccent, n.alpha));
    }
  }

  if (const Text* t = o.getComponent<Text>(); t && t->isActiveAndEnabled() && !t->text.empty()) {
    float px = std::max(1, t->fontSize) * scale;
    Rect box = r;
    // A caption inside a pressed button sinks with it.
    if (const GameObject* p = o.parent()) {
      if (const Button* b = p->getComponent<Button>(); b && b->pressed) box.y += 3 * scale;
    }
    Color c = withAlpha(t->color, n.alpha);
    float off = std::max(1.0f, px * 0.05f);
    const std::string shown = wrapped(out, t->text, px, box.w);
    out.text({box.x + off, box.y + off, box.w, box.h}, shown, px, {0, 0, 0, 0.45f * c.a},
             static_cast<int>(t->alignment));
    out.text(box, shown, px, c, static_cast<int>(t->alignment));
  }
}

}  // namespace ql
