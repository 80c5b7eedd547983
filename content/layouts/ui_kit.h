#pragma once
// What the run's and end-game screens' layouts add to the interface builders (ui_build.h) and the
// theme (theme.h): centred placement, placed themed buttons, bars and the group tweens of panels. Positions and sizes
// are in the 1080x2160 reference canvas; anchors keep elements on the edge they belong to.
#include <string>

#include <glm/vec2.hpp>

#include "content/ui/theme.h"
#include "content/ui/ui_build.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"

namespace engine {
class Button;
class Image;
class ParticleSystem;
class TextLabel;
}  // namespace engine

namespace game {
class KivTweenUIControl;
}

namespace game::content::ui {

// An object centred at anchor (0..1 of the parent), offset by position.
engine::GameObject* Centered(const std::string& name, engine::GameObject* parent, glm::vec2 anchor,
                             glm::vec2 position, glm::vec2 size);
// An opaque image that also stops pointers from reaching what lies below.
engine::Image* Backdrop(engine::GameObject* go, const engine::Color& color);
engine::TextLabel* Label(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size, const std::string& text, float fontSize);
// A themed button centred at anchor, offset by position, with its caption (if any) in its "Label"
// child.
engine::Button* Button(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, const std::string& caption, ButtonStyle style);
// A bar: a track with a filled image on it (horizontal fill from the left); returns the fill.
engine::Image* Bar(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, const engine::Color& color);
// A group tween on target that fades it from transparent to opaque (activating it first) and
// back (deactivating it at the end).
KivTweenUIControl* FadeGroup(engine::GameObject* target, float duration);
// A one-shot fountain of count sprites (an atlas region: "coin", an icon) thrown up from the
// object's centre and falling back, fading; played by its screen.
engine::ParticleSystem* Burst(engine::GameObject* go, const std::string& sprite, int count, float size,
                              const engine::Color& tint = engine::Color::White());
// A group tween on target that scales it from `from` to `to`.
KivTweenUIControl* ScaleGroup(engine::GameObject* target, float from, float to, float duration);

}  // namespace game::content::ui
