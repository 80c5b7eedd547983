/*
 * Fills a house-ad look with copies of the palette's colours, plus the font faces and the ad
 * icon's sprite name.
 */
#include "content/ui/ad_look.h"

#include "content/ui/icons.h"
#include "content/ui/theme.h"

namespace game::content::ui {

engine::HouseAdLook AdLook() {
  const Palette& c = Colors();
  engine::HouseAdLook look;
  look.scrim = c.ink;
  // Changes only the look's copy; the palette's ink keeps its own alpha.
  look.scrim.a = 0.94f;
  look.card = c.panel;
  look.art = c.panelLight;
  look.badge = c.gold;
  look.badgeText = c.ink;
  look.text = c.text;
  look.textDim = c.textDim;
  look.button = c.secondary;
  look.progress = c.success;
  look.titleFace = kDisplayFace;
  look.textFace = kTextFace;
  look.artSprite = IconSprite(Icon::Ad);
  return look;
}

}  // namespace game::content::ui
