// Text stays readable on a 540x1080 phone: on the 1080x2160 reference canvas no label a player can
// see, on any screen in any of its states, is drawn below 28 units (14 pixels there), counting the
// scale of the rows and panels it sits on and any size markup inside its text.
#include <gtest/gtest.h>

#include <regex>
#include <set>

#include "content/ui/theme.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text_label.h"
#include "tests/content/screen_walk.h"

namespace {

// The label's size as drawn, in canvas units, and whether anything on its way up hides it.
struct Drawn {
  float scale = 1;
  bool hidden = false;
};
Drawn DrawnScale(const engine::TextLabel& label) {
  Drawn d;
  for (const engine::Transform* t = label.transform(); t; t = t->parent()) {
    const engine::GameObject* go = t->gameObject();
    if (const auto* group = go->GetComponent<engine::CanvasGroup>(); group && group->alpha <= 0.01f) d.hidden = true;
    if (go->GetComponent<engine::Canvas>()) break;
    d.scale *= t->localScale.y;
  }
  return d;
}

// The smallest size the text's own markup sets around visible letters (an icon alone is not text).
float SmallestMarkup(const std::string& text, float base) {
  static const std::regex sized("<size=([0-9.]+)>(.*?)</size>");
  static const std::regex icon("<sprite=[^>]*>|\\s");
  float smallest = base;
  for (std::sregex_iterator it(text.begin(), text.end(), sized), end; it != end; ++it)
    if (!std::regex_replace((*it)[2].str(), icon, "").empty()) smallest = std::min(smallest, std::stof((*it)[1].str()));
  return smallest;
}

}  // namespace

TEST(LabelSize, NoVisibleLabelOnAnyScreenIsBelowTheReadableSize) {
  std::set<std::string> small;
  size_t checked = 0;
  tt::test::TempDir data;
  tt::test::WalkEveryScreen(data.path(), {1080, 2160}, [&](tt::test::GameSession& game, const std::string& state) {
    for (const engine::TextLabel* label : game.world().FindObjectsOfType<engine::TextLabel>()) {
      if (label->text.empty() || label->color.a <= 0.01f) continue;
      const Drawn d = DrawnScale(*label);
      if (d.hidden) continue;
      ++checked;
      const float size = SmallestMarkup(label->text, label->fontSize) * d.scale;
      if (size < game::content::ui::kMinTextSize - 0.01f)
        small.insert(state + ": '" + label->text + "' at " + std::to_string(size) + " on " + label->gameObject()->name);
    }
  });
  EXPECT_GT(checked, 200u) << "the walk saw too few labels to mean anything";
  for (const std::string& s : small) ADD_FAILURE() << s;
}
