#pragma once
// The interface's one look: palette, type, panels, buttons, icons and screen transitions. Screens
// build their elements through these helpers so every screen reads as the same game.
//
// Type: a display face (titles, numbers, buttons) and a text face (everything else), both from
// Debian's font packages, DejaVu when they are missing. No label is set below kMinTextSize on
// the 1080×2160 reference canvas, so text stays readable at 540×1080.
#include <string>

#include <glm/vec2.hpp>

#include "content/ui/icons.h"
#include "engine/core/color.h"
#include "engine/core/game_object.h"

namespace engine {
class Button;
class Image;
class TextLabel;
}  // namespace engine

namespace game {
class KivBaseUI;
}

namespace game::content::ui {

struct Palette {
  engine::Color ink;          // screen backgrounds, deepest
  engine::Color panel;        // cards and sheets
  engine::Color panelLight;   // rows and insets on a panel
  engine::Color primary;      // the main action
  engine::Color primaryDeep;  // its rim and pressed colour
  engine::Color secondary;    // other actions
  engine::Color secondaryDeep;
  engine::Color gold;         // coins, stars, rewards
  engine::Color goldDeep;
  engine::Color success;
  engine::Color danger;
  engine::Color locked;       // unavailable things
  engine::Color text;
  engine::Color textDim;
  engine::Color shadow;       // under panels, buttons and text over the scene
  engine::Color scrim;        // dims the screen under a dialog
};
const Palette& Colors();

inline constexpr const char* kDisplayFace = "display";
inline constexpr const char* kTextFace = "text";
inline constexpr float kMinTextSize = 28;

enum class TextStyle { Title, Heading, Number, Button, Body, Caption, Hud };
struct TextLook {
  const char* face;
  float size;
  engine::Color color;
  bool outline;  // for text drawn over the 3-D scene
};
const TextLook& Look(TextStyle style);

enum class PanelStyle { Card, Row, Pill, Scrim };
enum class ButtonStyle { Primary, Secondary, Gold, Quiet, Round };

// Sets the UI atlas's faces and icons; call once before anything is drawn or measured.
void InstallTheme();

// Restyles a label (face, size, colour; outline and shadow for over-scene styles).
void StyleText(engine::TextLabel* label, TextStyle style);
// A label filling its parent, styled.
engine::TextLabel* AddText(engine::GameObject* parent, std::string name, std::string text, TextStyle style);

// Rounds, colours and shadows an image as a panel.
void StylePanel(engine::Image* image, PanelStyle style);
// A panel image filling its parent.
engine::Image* AddPanel(engine::GameObject* parent, std::string name, PanelStyle style);

// An icon image of the given size (canvas units) centred in its parent, tinted.
engine::Image* AddIcon(engine::GameObject* parent, std::string name, Icon icon, float size,
                       const engine::Color& tint = engine::Color::White());

// A themed button of the given size centred in its parent: rounded face with a rim, a label
// and/or an icon (Icon::Coin..; pass no label for an icon-only button), press feedback (a slight
// grow and a darker face). The label is the object's "Label" child, the icon its "Icon" child.
struct ButtonSpec {
  std::string label;
  ButtonStyle style = ButtonStyle::Primary;
  glm::vec2 size{520, 140};
  bool hasIcon = false;
  Icon icon = Icon::Play;
};
engine::Button* AddButton(engine::GameObject* parent, std::string name, const ButtonSpec& spec);

// Screen transitions: the screen's panel fades in and settles from 96 % scale when shown, through
// the screen's own show tween. Hiding stays instant: the screen below is already there.
void AddScreenTransition(KivBaseUI* screen, engine::GameObject* panel);
// Reduced motion keeps the fade and drops the settle, in every transition made so far and later.
void SetTransitionMotion(bool reduced);

}  // namespace game::content::ui
