#pragma once
// PromotionManager: the cross-promotion badge — a downloaded image drawn as a button in a screen
// corner that opens another game's page. The front end's immediate-mode pass draws BadgeRect.
#include <memory>
#include <optional>
#include <string>

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/input/input_event.h"

namespace game {

enum class CrossPromotionPosition { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3 };

class PromotionManager : public engine::Behaviour {
 public:
  static constexpr float kMargin = 10;

  std::string CrossPromotionUrl;
  std::string ImageUrl;
  std::shared_ptr<const std::string> TextureLoaded;  // the image's encoded bytes
  bool canShow = false;
  glm::vec2 size{0};
  CrossPromotionPosition position = CrossPromotionPosition::TopLeft;

  // Stores the values and, when imageUrl is not empty, downloads the image.
  void SetData(std::string url, std::string imageUrl, float width, float height);
  // The badge's rectangle in screen pixels (origin top-left, as the drawing pass measures), or
  // nullopt when it is not drawn (hidden, or no image).
  std::optional<engine::Rect> BadgeRect(float screenWidth, float screenHeight) const;
  // The badge's button: opens the promoted page and logs the click.
  void OnBadgeClick();
};

}  // namespace game
