#pragma once
// The secondary screens' common parts: a titled full-screen page with a back button and a coin
// balance, a clipped vertical scrolling column for its entries, an entry card, and the frame of
// the pages whose entries pay coins.
#include <string>

#include "content/layouts/ui_kit.h"

namespace engine {
class Button;
class GameObject;
}  // namespace engine

namespace game {
class CoinEntryDisplay;
class KivMaskText;
class UICoinList;
}

namespace game::content::ui {

inline constexpr float kEntryWidth = 960;

// The title at the top centre and a round back button (named backName) at the top left.
engine::Button* PageHeader(engine::GameObject* root, const std::string& title, const std::string& backName);
// The coin balance pill at the top right; returns its number.
KivMaskText* CoinPill(engine::GameObject* root);
// A scrolling column filling root below the header (top inset) above bottom: returns the content
// object, which stacks its children top to bottom.
engine::GameObject* ScrollColumn(engine::GameObject* root, float top, float bottom);
// An entry card of the given height, laid out by its column.
engine::GameObject* EntryCard(engine::GameObject* parent, float height);
// A paying entry's texts on its card, both at textSize: the description left-aligned in a window
// at position (of size), scrolling when longer, and the coins it pays at the card's lower left.
void EntryTexts(CoinEntryDisplay* display, engine::GameObject* card, glm::vec2 position, glm::vec2 size,
                float textSize);
// Everything of a coin-paying page on root but its entries: the header titled title, the balance,
// the entries' column, the screen's transition and the banner's room beside the column.
void CoinListFrame(UICoinList* screen, engine::GameObject* root, const std::string& title);

}  // namespace game::content::ui
