#pragma once
// The building blocks of the screens' layouts, and their look in one place (colours, type sizes)
// so the screens can be re-skinned without touching their layouts. Positions and sizes are in the
// 1080x2160 reference canvas; anchors keep elements on the edge they belong to at other aspects.
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/color.h"
#include "engine/core/game_object.h"

namespace engine {
class Button;
class Image;
class TextLabel;
}  // namespace engine

namespace game::content::ui {

struct Palette {
  engine::Color backdrop{0.07f, 0.06f, 0.16f, 1};
  engine::Color panel{0.16f, 0.13f, 0.32f, 0.96f};
  engine::Color text{1, 1, 1, 1};
  engine::Color dimText{0.78f, 0.76f, 0.9f, 1};
  engine::Color accent{1.0f, 0.78f, 0.25f, 1};  // coins, stars, the bar
  engine::Color primary{0.2f, 0.72f, 0.45f, 1};  // play, revive
  engine::Color secondary{0.32f, 0.36f, 0.62f, 1};  // other buttons
  engine::Color track{1, 1, 1, 0.15f};
};
const Palette& Colors();

// A full-screen object under parent (a screen or a backdrop).
engine::GameObject* Stretch(const std::string& name, engine::GameObject* parent);
// An object anchored at anchor (0..1 of the parent) with its centre offset by position.
engine::GameObject* Place(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size);
engine::Image* AddImage(engine::GameObject* go, const engine::Color& color, bool raycastTarget = false);
engine::TextLabel* AddLabel(engine::GameObject* go, const std::string& text, float fontSize,
                            const engine::Color& color);
engine::TextLabel* Label(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                         glm::vec2 size, const std::string& text, float fontSize);
// A button with a coloured face and a caption in its "Label" child.
engine::Button* Button(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                       glm::vec2 size, const std::string& caption, const engine::Color& face);
// A bar: a track with a filled image on it (horizontal fill from the left); returns the fill.
engine::Image* Bar(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                   glm::vec2 size, const engine::Color& color);

}  // namespace game::content::ui

namespace game {
class KivTweenUIControl;
}

namespace game::content::ui {

// A group tween on target that fades it from transparent to opaque (activating it first) and
// back (deactivating it at the end).
KivTweenUIControl* FadeGroup(engine::GameObject* target, float duration);
// A group tween on target that scales it from `from` to `to`.
KivTweenUIControl* ScaleGroup(engine::GameObject* target, float from, float to, float duration);

}  // namespace game::content::ui
