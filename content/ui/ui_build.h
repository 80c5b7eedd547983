#pragma once
// Small builders of interface objects for the screen layouts: rectangles placed by anchors,
// panels, labels, buttons with a caption, scrolling mask texts.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "content/ui/icons.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"
#include "engine/ui/text_label.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

namespace game {
class KivMaskText;
class KivTweenUIScale;
}

namespace game::content::ui {

// A UI object under parent anchored at anchor (its pivot there too, unless given), offset by
// position, of the given size.
engine::GameObject* Place(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size);
engine::GameObject* Place(const std::string& name, engine::GameObject* parent, glm::vec2 anchor, glm::vec2 pivot,
                          glm::vec2 position, glm::vec2 size);
// A UI object filling parent, inset by the given margins (left, bottom, right, top).
engine::GameObject* Fill(const std::string& name, engine::GameObject* parent, glm::vec4 insets = glm::vec4(0));
engine::Image* AddImage(engine::GameObject* go, const engine::Color& color, const std::string& sprite = "");
engine::TextLabel* AddLabel(engine::GameObject* go, const std::string& text, float size, const engine::Color& color,
                            engine::TextAlignment alignment = engine::TextAlignment::Center);
// A filled label child (its name is the label's object's) over the whole of parent.
engine::TextLabel* Caption(engine::GameObject* parent, const std::string& text, float size,
                           const engine::Color& color = engine::Color::White(),
                           engine::TextAlignment alignment = engine::TextAlignment::Center);
// A button object: a coloured plate that tints when pressed, with an optional wrapped caption.
engine::Button* AddButton(engine::GameObject* go, const engine::Color& color, const std::string& caption = "",
                          float captionSize = 0, const engine::Color& captionColor = engine::Color::White());
// The themed icon as the object's own image, tinted.
engine::Image* AddIconTo(engine::GameObject* go, Icon icon, const engine::Color& tint = engine::Color::White());
// Rounds a picture's square corners (a texture, which rounded images cannot be) by covering them
// with the colour of the flat panel it sits on.
engine::Image* RoundPictureCorners(engine::GameObject* picture, float radius, const engine::Color& surround);
// The atlas sprite of those covers: opaque outside the unit disc, painted at start-up.
inline constexpr const char* kCornerCoverSprite = "corner_cover";
glm::vec4 CornerCoverPainter(glm::vec2 p);
// A one-line text in a clipped window that scrolls when the text is wider (its label is the
// object's first child).
KivMaskText* AddMaskText(engine::GameObject* go, float size, const engine::Color& color);
// The coin balance's pulse on go (played when a purchase is short of coins): two quick swells.
KivTweenUIScale* AddCoinPulse(engine::GameObject* go);

}  // namespace game::content::ui
